#!/usr/bin/env bash
# Fault drill: the game stopped by job control in an interactive shell in tmux. While
# it is stopped the shell has its terminal as it was (alternate screen left, cursor
# shown, autowrap on, colours reset, stty -a unchanged); fg takes it back with the whole screen
# drawn again; a stopped game sent kill %1 (SIGTERM, then SIGCONT in the background)
# ends at once with exit code 0 and stops nowhere on the way.
#   job_control_drill.sh DUNMARROW
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"

# An interactive shell with job control in a pane of 80 x 25, its prompt "$ ".
start_shell() {
  local session=$1
  mkdir -p "$work/$session"
  t new-session -d -x 80 -y 25 -s "$session" \
    "env -i HOME=$work HISTFILE=/dev/null PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 $(sanitizer_exports | tr -d ';' | sed 's/export //g') PS1='$ ' bash --norc --noprofile -i"
  wait_for "$session" '$'
}
run() {  # session, a command line for the shell
  t send-keys -t "$1" -l -- "$2"
  t send-keys -t "$1" Enter
}
# The pane's flags as tmux keeps them: alternate screen, cursor shown, autowrap.
flags_are() {
  local got
  got=$(t display-message -p -t "$1" 'alternate #{alternate_on} cursor #{cursor_flag} wrap #{wrap_flag}')
  [ "$got" = "$2" ] || { echo "--- $1: $got"; return 1; }
}
given_back() { flags_are "$1" "alternate 0 cursor 1 wrap 1"; }
taken() { flags_are "$1" "alternate 1 cursor 0 wrap 0"; }
same_modes() { cmp -s "$work/$1/before" "$work/$1/$2" || { diff "$work/$1/before" "$work/$1/$2"; return 1; }; }
stopped_in_shell() { wait_for "$1" "Stopped"; }
colours_reset() { ! t capture-pane -p -e -t "$1" | grep "Stopped" | grep -q $'\e\\['; }

# The game started from the shell and seen at its introduction.
start_game_in_shell() {
  local session=$1 dir="$work/$1"
  start_shell "$session" || return 1
  run "$session" "stty -a > $dir/before; $(printf %q "$program") 2> $dir/stderr"
  wait_for "$session" "Will you continue...." && note_game "$session"
}

suspended_cleanly() {  # session, what stopped it
  local session=$1 what=$2 dir="$work/$1"
  check "$what: the shell reports the game stopped" stopped_in_shell "$session"
  check "$what: terminal given back while stopped" poll_until_ok 5 given_back "$session"
  check "$what: the shell's lines in the terminal's own colours" colours_reset "$session"
  run "$session" "stty -a > $dir/during; echo modes-read"
  wait_for "$session" "modes-read" >/dev/null
  check "$what: stty -a while stopped as before" same_modes "$session" during
}

poll_until_ok() {  # seconds, command...: retried every 50 ms
  local tries=$(($1 * 20))
  shift
  until "$@" >/dev/null; do
    ((tries-- > 0)) || { "$@"; return 1; }
    sleep 0.05
  done
}

# 1. kill -TSTP, then fg: the game comes back whole and still ends cleanly.
session="fg"
dir="$work/$session"
if start_game_in_shell "$session"; then
  kill -TSTP "$noted_pid"
  suspended_cleanly "$session" "kill -TSTP"
  run "$session" "fg; echo \$? > $dir/code"
  check "fg: the terminal taken back" poll_until_ok 5 taken "$session"
  check "fg: the whole screen drawn again" wait_for "$session" "Will you continue...."
  t send-keys -t "$session" C-c
  code=$(exit_code "$session" 5)
  check "fg, then Ctrl+C: exit code 0 (got $code)" test "$code" = 0
  run "$session" "stty -a > $dir/after; echo modes-read"
  wait_for "$session" "modes-read" >/dev/null
  check "fg, then Ctrl+C: stty -a as before" same_modes "$session" after
  check "fg, then Ctrl+C: terminal given back" given_back "$session"
  check "fg, then Ctrl+C: no process left" nothing_left "$session"
  check "fg, then Ctrl+C: no sanitizer report" no_sanitizer_report "$session"
else
  fail "kill -TSTP, then fg: the game never started"
fi

# 2. The terminal's suspend key, then kill %1: the game ends at once.
session="kill"
dir="$work/$session"
if start_game_in_shell "$session"; then
  t send-keys -t "$session" C-z
  suspended_cleanly "$session" "the suspend key"
  run "$session" "kill %1"
  check "kill %1: gone within a second" poll_until_ok 1 test ! -e "/proc/$noted_pid"
  # The shell tells how its job ended: "Done" is exit code 0.
  run "$session" "jobs"
  check "kill %1: the shell reports exit code 0" wait_for "$session" "Done"
  run "$session" "stty -a > $dir/after; echo modes-read"
  wait_for "$session" "modes-read" >/dev/null
  check "kill %1: stty -a as before" same_modes "$session" after
  check "kill %1: terminal given back" given_back "$session"
  check "kill %1: no process left" nothing_left "$session"
  check "kill %1: no sanitizer report" no_sanitizer_report "$session"
else
  fail "the suspend key, then kill %1: the game never started"
fi

finish
