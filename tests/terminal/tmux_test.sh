#!/usr/bin/env bash
# Drives a program on the terminal presentation in real terminals (tmux panes of 80 x 25):
# typing, echo, glyphs, colours, resizing, dialogs, and every way out, each ending with
# exit code 0 (SIGABRT aside) and the terminal's modes as they were (stty -a).
# Usage: tmux_test.sh PROGRAM [kind]; kind "echo" (default) is tests/terminal's echoing
# game, kind "game" is the adventure, for which only what fits any game is checked.
set -u
# shellcheck source=../check_lib.sh
source "$(dirname "$0")/../check_lib.sh"
program=$1
kind=${2:-echo}
work=$(mktemp -d)
socket="dunmarrow-test-$$"

t() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  t kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT


screen() { t capture-pane -p -t "$1"; }
screen_colours() { t capture-pane -p -e -t "$1"; }

# Waits until the pane shows `text` (a fixed string), for up to 10 s.
wait_for() {
  local session=$1 text=$2
  for _ in $(seq 100); do
    screen "$session" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "--- $session never showed: $text"
  screen "$session"
  return 1
}

# Starts the program in a new pane with the given TERM and COLORTERM. Around it a
# shell records stty -a before and after, and the exit code last, so that all is
# written once the code is; the shell ignores the hang-up so that the code is still
# written when the pane is closed.
start() {
  local session=$1 term=${2:-tmux-256color} colorterm=${3:-} width=${4:-80} height=${5:-25}
  local dir="$work/$session"
  mkdir -p "$dir"
  t new-session -d -x "$width" -y "$height" -s "$session" \
    "bash -c 'trap \"\" HUP; unset DISPLAY WAYLAND_DISPLAY; export TERM=$term COLORTERM=$colorterm; stty -a > $dir/before; echo shell-before; $program; code=\$?; stty -a > $dir/after 2>/dev/null; echo shell-after; echo \$code > $dir/code; read -r _'"
}

# Waits for the program's exit code, for up to 10 s.
exit_code() {
  local file="$work/$1/code"
  for _ in $(seq 100); do
    [ -s "$file" ] && { cat "$file"; return 0; }
    sleep 0.1
  done
  echo "none"
}

# The program's process: the child of the pane's shell that runs it.
program_pid() {
  local shell_pid name stat pid
  shell_pid=$(t display-message -p -t "$1" '#{pane_pid}')
  name=$(basename "$program" | cut -c1-15)
  for stat in /proc/[0-9]*/stat; do
    read -r pid comm _ ppid _ <"$stat" 2>/dev/null || continue
    [ "$ppid" = "$shell_pid" ] && [ "$comm" = "($name)" ] && { echo "$pid"; return; }
  done
}

# The modes; the size may differ after a resize.
modes_restored() {
  cmp -s <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/$1/before") \
         <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/$1/after")
}
# The main screen back with what the shell wrote before, the shell's next line in
# the default colours, the cursor shown and autowrap on.
screen_restored() {
  local text flags
  wait_for "$1" shell-after >/dev/null  # tmux may draw the shell's line a moment later
  text=$(screen_colours "$1")
  flags=$(t display-message -p -t "$1" 'alternate #{alternate_on} cursor #{cursor_flag} wrap #{wrap_flag}')
  [ "$flags" = "alternate 0 cursor 1 wrap 1" ] || { echo "--- $1: $flags"; return 1; }
  grep -qxF shell-before <<<"$text" && grep -qxF shell-after <<<"$text"
}

ended_cleanly() {  # session, how, expected exit code
  local code
  code=$(exit_code "$1")
  check "$2: exit code $3 (got $code)" test "$code" = "$3"
  check "$2: stty -a as before" modes_restored "$1"
  check "$2: screen and cursor given back" screen_restored "$1"
}

type_line() {  # session, text: typed, then Enter
  t send-keys -t "$1" -l -- "$2"
  t send-keys -t "$1" Enter
}

# Neither a terminal nor a display: a word on standard error, exit code 0.
no_terminal() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" </dev/null >/dev/null 2>"$work/stderr"
  local code=$?
  [ "$code" -eq 0 ] && [ -s "$work/stderr" ]
}
check "no terminal and no display: said on stderr, exit code 0" no_terminal

if [ "$kind" = echo ]; then
  ready="Echo ready"

  # Start, echo, Backspace, glyphs, keys that do nothing in a line, the end prompt.
  start typing
  check "start: first screen" wait_for typing "$ready"
  check "start: black on green in 256 colours" grep -qF $'\e[38;5;16m\e[48;5;34mEcho ready' <(screen_colours typing)
  t send-keys -t typing -l "abcx"
  t send-keys -t typing BSpace
  t send-keys -t typing -l "d"
  t send-keys -t typing Enter
  check "backspace" wait_for typing "echo: abcd"
  t send-keys -t typing C-a
  t send-keys -t typing Escape   # a lone Esc, in a send of its own
  sleep 0.2
  t send-keys -t typing Up Left F1 PageDown
  t send-keys -t typing -l "x"
  t send-keys -t typing Enter
  check "glyphs: Ctrl+A as a smiling face, Esc as a left arrow; arrows do nothing" wait_for typing "echo: ☺←x"
  type_line typing "café ½ ░ €!"
  check "UTF-8 typed: code page 437 characters kept, others dropped" wait_for typing "echo: café ½ ░ !"
  type_line typing "wait"
  wait_for typing "waiting for a key" >/dev/null
  t send-keys -t typing F5
  check "a key wait ends with a function key" wait_for typing "echo: wait"
  type_line typing "q"
  check "quit: the end prompt" wait_for typing "Press any key to continue"
  t send-keys -t typing -l "z"
  ended_cleanly typing "quit" 0

  # The keys of the list, as tmux sends them, reach the game as the PC would give them.
  start keys
  wait_for keys "$ready" >/dev/null
  type_line keys "keys"
  sleep 0.2
  key_names=(F1 F12 C-F1 Home End PPage NPage IC DC Up C-Up M-Left BTab M-x M-7 C-a)
  expected="key: 0 59|key: 0 134|key: 0 94|key: 0 71|key: 0 79|key: 0 73|key: 0 81|key: 0 82"
  expected+="|key: 0 83|key: 0 72|key: 0 141|key: 0 155|key: 0 15|key: 0 45|key: 0 126|key: 1"
  for name in "${key_names[@]}"; do t send-keys -t keys "$name"; done
  t send-keys -t keys Escape  # a lone Esc, in a send of its own
  sleep 0.2
  t send-keys -t keys BSpace Tab C-h C-j
  t send-keys -t keys Enter
  expected+="|key: 27|key: 8|key: 9|key: 8|key: 10|key: 13"
  wait_for keys "key: 13" >/dev/null
  got=$(screen keys | grep '^key:' | paste -sd'|')
  check "keys: F1 to F12, Home to Delete, arrows, modifiers, Alt, Esc (got $got)" test "$got" = "$expected"

  # Colour depths from the terminal's description.
  start direct xterm-256color truecolor
  wait_for direct "$ready" >/dev/null
  check "direct colour: exact RGB" grep -qF $'\e[38;2;0;0;0m\e[48;2;0;170;0mEcho ready' <(screen_colours direct)
  start ansi xterm
  wait_for ansi "$ready" >/dev/null
  check "16 colours: ANSI black on green" grep -qF $'\e[30m\e[42mEcho ready' <(screen_colours ansi)

  # A paste longer than the key buffer loses nothing.
  start paste
  wait_for paste "$ready" >/dev/null
  pasted="The quick brown fox jumps over the lazy dog, 0123456789 times; twice!"
  type_line paste "$pasted"
  check "paste of ${#pasted} characters arrives whole" wait_for paste "echo: $pasted"

  # Resizing below 80 x 25 and back.
  start resize
  wait_for resize "$ready" >/dev/null
  type_line resize "before resize"
  wait_for resize "echo: before resize" >/dev/null
  t resize-window -t resize -x 60 -y 20
  check "too small: the request for a larger terminal" wait_for resize "Please make this terminal at least 80 x 25."
  type_line resize "while small"
  t resize-window -t resize -x 80 -y 25
  check "large again: the whole screen back" wait_for resize "echo: before resize"
  check "large again: typing went on meanwhile" wait_for resize "echo: while small"
  check "large again: the request is gone" bash -c "! tmux -u -L $socket capture-pane -p -t resize | grep -qF 'Please make'"
  t resize-window -t resize -x 100 -y 30
  sleep 0.3
  check "larger still: the screen stays at the top-left" wait_for resize "echo: while small"
  type_line resize "q"
  wait_for resize "Press any key" >/dev/null
  t send-keys -t resize Enter
  ended_cleanly resize "quit after resizing" 0

  # Started in a terminal too small from the first.
  start small tmux-256color "" 79 25
  check "started too small: the request for a larger terminal" wait_for small "Please make this terminal at least 80 x 25."
  t resize-window -t small -x 80 -y 25
  check "started too small, then large enough: the screen" wait_for small "$ready"

  # Dialogs: the run-time error answered Yes, then No; the critical error.
  start dialog
  wait_for dialog "$ready" >/dev/null
  type_line dialog "error"
  check "run-time error dialog" wait_for dialog "Unhandled Error #5"
  check "run-time error dialog: its text" wait_for dialog "Illegal function call"
  t send-keys -t dialog -l "y"
  check "Yes goes on" wait_for dialog "echo: error"
  check "the box is gone" bash -c "! tmux -u -L $socket capture-pane -p -t dialog | grep -qF 'Unhandled'"
  type_line dialog "error"
  wait_for dialog "Unhandled Error #5" >/dev/null
  t send-keys -t dialog -l "n"
  ended_cleanly dialog "No ends the program" 1
  start critical
  wait_for critical "$ready" >/dev/null
  type_line critical "critical"
  check "critical error dialog" wait_for critical "Critical Error #16"
  t send-keys -t critical Enter
  ended_cleanly critical "critical error" 1

  # Ctrl+C while the key buffer is full: the game reads nothing for two seconds while
  # a paste of 400 characters waits, most of it in the terminal. Ctrl+C ends the program
  # as soon as the game thread is back; were it read only after the paste, at the key
  # buffer's 100 keys a second, that would take four seconds more.
  start full
  wait_for full "$ready" >/dev/null
  type_line full "sleep"
  sleep 0.3
  t send-keys -t full -l "$(printf 'abcdefghij%.0s' $(seq 40))"
  sleep 0.3
  interrupted=$(date +%s%N)
  t send-keys -t full C-c
  ended_cleanly full "Ctrl+C with the key buffer full" 0
  took=$(( ($(date +%s%N) - interrupted) / 1000000 ))
  check "Ctrl+C with the key buffer full: ends at once, not after the paste (${took} ms)" test "$took" -lt 4000

  # A fatal signal still gives the terminal back.
  start crash
  wait_for crash "$ready" >/dev/null
  type_line crash "abort"
  ended_cleanly crash "SIGABRT" 134
else
  # The game: its first screens and its own way out; the screens are the game's to test.
  ready="Will you continue...."
  start game
  check "game: the introduction" wait_for game "$ready"
  t send-keys -t game Space
  check "game: the title box" wait_for game "Dunmarrow"
  check "game: black on green" grep -qF $'\e[38;5;16m\e[48;5;34m' <(screen_colours game)
  type_line game "quit"
  check "game: the end prompt" wait_for game "Press any key to continue"
  t send-keys -t game Enter
  ended_cleanly game "quit" 0
fi

# The ways out that every program on the presentation has.
close_paths() {
  start ctrlc
  wait_for ctrlc "$ready" >/dev/null
  t send-keys -t ctrlc C-c
  ended_cleanly ctrlc "Ctrl+C" 0

  start term
  wait_for term "$ready" >/dev/null
  kill -TERM "$(program_pid term)"
  ended_cleanly term "SIGTERM" 0

  start hup
  wait_for hup "$ready" >/dev/null
  kill -HUP "$(program_pid hup)"
  ended_cleanly hup "SIGHUP" 0

  start int
  wait_for int "$ready" >/dev/null
  kill -INT "$(program_pid int)"
  ended_cleanly int "SIGINT from outside" 0

  start segv
  wait_for segv "$ready" >/dev/null
  kill -SEGV "$(program_pid segv)"
  ended_cleanly segv "SIGSEGV: the terminal given back before the process dies" 139

  start closing
  wait_for closing "$ready" >/dev/null
  t kill-pane -t closing
  local code
  code=$(exit_code closing)
  check "closing the pane: exit code 0 (got $code)" test "$code" = 0
}
close_paths

finish
