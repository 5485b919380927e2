#!/usr/bin/env bash
# The Windows console presentation under Wine in a tmux pane (Wine's console on a Unix
# terminal, which takes the classic console calls): the introduction in black on green,
# a walk, the help screen, Backspace, the end by END and a key and by Ctrl+C, each
# with exit status 0; a console under 80 x 25 shown the request to make it larger; and
# --terminal refused where standard input is no console. Wine in tmux gives no resize
# events and cannot show the player's buffer coming back: a real console host can.
#   console_test.sh WINE_RUN PREFIX DUNMARROW_EXE    (cmake/wine_run and the Wine prefix)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/checks.sh
source "$here/../shell/checks.sh"
wine=("$1" "$2")
exe=$3
work=$(mktemp -d)
socket="dunmarrow-windows-$$"

t() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  t kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
t start-server \; set-option -s exit-empty off

screen() { t capture-pane -p -t "$1"; }
shows() { screen "$1" | grep -qF -- "$2"; }
wait_for() {  # session, text, seconds
  poll_until "${3:-20}" shows "$1" "$2" && return 0
  echo "--- $1 never showed: $2"
  screen "$1"
  return 1
}
# (Words are typed with -l: tmux reads "end" as the End key.)
# The game in a pane of COLUMNS x ROWS; its exit status lands in $work/SESSION.code.
start() {  # session, columns, rows, arguments...
  local session=$1 columns=$2 rows=$3
  shift 3
  t new-session -d -s "$session" -x "$columns" -y "$rows" \
    "$(printf '%q ' "${wine[@]}" "$exe" "$@") ; echo \$? >$work/$session.code; sleep 600"
}
exit_status() {  # session, status
  poll_until 20 test -s "$work/$1.code" || { echo "--- $1 did not end"; screen "$1"; return 1; }
  [ "$(cat "$work/$1.code")" = "$2" ] || { echo "--- exit status $(cat "$work/$1.code")"; return 1; }
}

start play 90 30 --terminal
check "the introduction shows" wait_for play "Will you continue"
green_on_black_ink() { t capture-pane -p -e -t play | head -1 | grep -qF $'\e[30m\e[42m'; }
check "the screen is black on green" green_on_black_ink
t send-keys -t play Enter
check "a key leads to the first location's prompt" wait_for play "You stand on a road"
t send-keys -t play 'nortx' BSpace 'h' Enter
check "a walk north, typed with Backspace, leads to the second location" wait_for play "The air turns cold"
t send-keys -t play -l help && t send-keys -t play Enter
check "HELP shows the help screen" wait_for play "LOOK - Check for available exits"
t send-keys -t play Enter
check "a key goes back to the location" wait_for play "The air turns cold"
t send-keys -t play -l end && t send-keys -t play Enter
check "END asks for a key" wait_for play "Press any key to continue"
t send-keys -t play x
check "a key ends the game with exit status 0" exit_status play 0

start interrupt 90 30 --terminal
wait_for interrupt "Will you continue" >/dev/null
t send-keys -t interrupt C-c
check "Ctrl+C ends the game with exit status 0" exit_status interrupt 0

start small 60 20 --terminal
check "a console under 80 x 25 is asked to be larger" wait_for small "Please make this console at least 80 x 25."
t send-keys -t small C-c
check "Ctrl+C ends the game in a small console too" exit_status small 0

"${wine[@]}" "$exe" --terminal </dev/null >"$work/out" 2>"$work/err"
code=$?
check "--terminal with no console for input gives exit status 1" [ "$code" = 1 ]
says_why() { grep -q "must both be a console" "$work/err"; }
check "and says why" says_why
finish
