#!/usr/bin/env bash
# Drives a program on the terminal presentation in real terminals (tmux panes of 80 x 25):
# typing, echo, glyphs, colours, resizing, dialogs, and every way out, each ending with
# its exit code, the terminal's modes as they were (stty -a), its screen given back and
# nothing left running.
# Usage: tmux_test.sh PROGRAM [kind]; kind "echo" (default) is tests/terminal's echoing
# game, kind "game" is the adventure, for which only what fits any game is checked.
set -u
program=$1
kind=${2:-echo}
# shellcheck source=../shell/tmux_panes.sh
source "$(dirname "$0")/../shell/tmux_panes.sh"

not_shown() { ! screen "$1" | grep -qF -- "$2"; }
shows_colours() { grep -qF -- "$2" <(screen_colours "$1"); }

# Neither a terminal nor a display: the echoing game says so on standard error; the
# game plays as plain text, which the end of the input ends. Exit code 0 both.
no_terminal() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" </dev/null >"$work/stdout" 2>"$work/stderr"
  local code=$?
  if [ "$kind" = echo ]; then
    [ "$code" -eq 0 ] && [ -s "$work/stderr" ]
  else
    [ "$code" -eq 0 ] && [ ! -s "$work/stderr" ] && grep -qx 'Will you continue\.\.\.\.' "$work/stdout"
  fi
}
check "no terminal and no display: exit code 0" no_terminal

if [ "$kind" = echo ]; then
  ready="Echo ready"

  # Start, echo, Backspace, glyphs, keys that do nothing in a line, the end prompt.
  start typing
  check "start: first screen" wait_for typing "$ready"
  check "start: black on green in 256 colours" shows_colours typing $'\e[38;5;16m\e[48;5;34mEcho ready'
  t send-keys -t typing -l "abcx"
  t send-keys -t typing BSpace
  t send-keys -t typing -l "d"
  t send-keys -t typing Enter
  check "backspace" wait_for typing "echo: abcd"
  t send-keys -t typing C-a
  t send-keys -t typing Escape
  # A lone Esc: nothing follows it until it is echoed.
  wait_for typing "> ☺←" >/dev/null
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
  ended_cleanly typing "quit"

  # The keys of the list, as tmux sends them, reach the game as the PC would give them.
  # Keys typed after the Enter of "keys" wait for its key loop; none reaches the line.
  start keys
  wait_for keys "$ready" >/dev/null
  type_line keys "keys"
  key_names=(F1 F12 C-F1 Home End PPage NPage IC DC Up C-Up M-Left BTab M-x M-7 C-a)
  expected="key: 0 59|key: 0 134|key: 0 94|key: 0 71|key: 0 79|key: 0 73|key: 0 81|key: 0 82"
  expected+="|key: 0 83|key: 0 72|key: 0 141|key: 0 155|key: 0 15|key: 0 45|key: 0 126|key: 1"
  for name in "${key_names[@]}"; do t send-keys -t keys "$name"; done
  t send-keys -t keys Escape
  wait_for keys "key: 27" >/dev/null  # a lone Esc: nothing follows it until it is read
  t send-keys -t keys BSpace Tab C-h C-j
  t send-keys -t keys Enter
  expected+="|key: 27|key: 8|key: 9|key: 8|key: 10|key: 13"
  wait_for keys "key: 13" >/dev/null
  got=$(screen keys | grep '^key:' | paste -sd'|')
  check "keys: F1 to F12, Home to Delete, arrows, modifiers, Alt, Esc (got $got)" test "$got" = "$expected"

  # Colour depths from the terminal's description: TERM, COLORTERM, the escape expected.
  colour_cases=(
    "direct colour: exact RGB|xterm-256color|truecolor|"$'\e[38;2;0;0;0m\e[48;2;0;170;0mEcho ready'
    "16 colours: ANSI black on green|xterm||"$'\e[30m\e[42mEcho ready'
  )
  shows_its_colours() {  # session, what, term, colorterm, escape
    start "$1" term="$3" colorterm="$4"
    wait_for "$1" "$ready" >/dev/null
    check "$2" shows_colours "$1" "$5"
  }
  for_each_case colour '|' shows_its_colours "${colour_cases[@]}"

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
  resize_pane resize 60 20
  check "too small: the request for a larger terminal" wait_for resize "Please make this terminal at least 80 x 25."
  type_line resize "while small"
  resize_pane resize 80 25
  check "large again: the whole screen back" wait_for resize "echo: before resize"
  check "large again: typing went on meanwhile" wait_for resize "echo: while small"
  check "large again: the request is gone" not_shown resize "Please make"
  resize_pane resize 100 30
  type_line resize "grown"  # its echo is drawn at the larger size
  wait_for resize "echo: grown" >/dev/null
  check "larger still: the screen stays at the top-left" test "$(screen resize | head -n1)" = "$ready"
  check "larger still: all of it" wait_for resize "echo: while small"
  type_line resize "q"
  wait_for resize "Press any key" >/dev/null
  t send-keys -t resize Enter
  ended_cleanly resize "quit after resizing"

  # Started in a terminal too small from the first.
  start small size=79x25
  check "started too small: the request for a larger terminal" wait_for small "Please make this terminal at least 80 x 25."
  resize_pane small 80 25
  check "started too small, then large enough: the screen" wait_for small "$ready"

  # Dialogs: the run-time error answered Yes, then No; the critical error.
  start dialog
  wait_for dialog "$ready" >/dev/null
  type_line dialog "error"
  check "run-time error dialog" wait_for dialog "Unhandled Error #5"
  check "run-time error dialog: its text" wait_for dialog "Illegal function call"
  t send-keys -t dialog -l "y"
  check "Yes goes on" wait_for dialog "echo: error"
  check "the box is gone" not_shown dialog "Unhandled"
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
  # a paste of 400 characters waits, all but fifteen keys of it in the presentation,
  # which takes everything the terminal holds so that Ctrl+C is never behind it. Ctrl+C
  # ends the program as soon as the game thread is back; were it read only after the
  # paste, at the key buffer's 100 keys a second, that would take four seconds more.
  # Keys typed after the Enter of "sleep" are the sleep's to wait with.
  start full
  wait_for full "$ready" >/dev/null
  type_line full "sleep"
  t send-keys -t full -l "$(printf 'abcdefghij%.0s' $(seq 40))"
  check "Ctrl+C with the key buffer full: the paste taken from the terminal all the same" \
    poll_until 1.5 nothing_typed_ahead full
  note_program full
  interrupted=$(now_ms)
  t send-keys -t full C-c
  ended_cleanly full "Ctrl+C with the key buffer full"
  took=$(($(now_ms) - interrupted))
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
  check "game: black on green" shows_colours game $'\e[38;5;16m\e[48;5;34m'
  type_line game "quit"
  check "game: the end prompt" wait_for game "Press any key to continue"
  t send-keys -t game Enter
  ended_cleanly game "quit"
fi

# The ways out that every program on the presentation has, at its first screen:
# the way, how it is taken (a key tmux sends, or a signal), and the exit code.
ways_out=(
  "Ctrl+C|key C-c|0"
  "SIGTERM|signal TERM|0"
  "SIGHUP|signal HUP|0"
  "SIGINT from outside|signal INT|0"
  "SIGSEGV: the terminal given back before the process dies|signal SEGV|139"
)
ends_by_way_out() {  # session, what, how, exit code
  local session=$1 what=$2 how=$3 code=$4
  start "$session"
  wait_for "$session" "$ready" >/dev/null
  note_program "$session" || { fail "$what: no process"; return; }
  case $how in
    key\ *) t send-keys -t "$session" "${how#key }" ;;
    signal\ *) kill -"${how#signal }" "$noted_pid" ;;
  esac
  ended_cleanly "$session" "$what" "$code"
}
for_each_case out '|' ends_by_way_out "${ways_out[@]}"

# Closing the pane hangs the terminal up under the program.
start closing
wait_for closing "$ready" >/dev/null
t kill-pane -t closing
code=$(exit_code closing)
check "closing the pane: exit code 0 (got $code)" test "$code" = 0

finish
