#!/usr/bin/env bash
# Fault drill: the game in a terminal (tmux) sent each signal whose default action ends
# a program. It may die of it, but never with the terminal still in its modes: the
# alternate screen left, the cursor shown, autowrap on, the colours reset and stty -a
# as before. SIGPIPE is no reason to end at all: the game goes on, and Ctrl+C then
# ends it cleanly.
#   ending_signals_drill.sh DUNMARROW
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"

given_back_with_autowrap() {
  screen_given_back "$1" || return 1
  local wrap
  wrap=$(t display-message -p -t "$1" '#{wrap_flag}')
  [ "$wrap" = 1 ] || { echo "--- $1: autowrap off"; return 1; }
  # The shell's line after the game, in the terminal's own colours.
  t capture-pane -p -e -t "$1" | grep -qx shell-after || { echo "--- $1: colours not reset"; return 1; }
}

n=0
for signal in QUIT USR1 USR2 ALRM VTALRM XCPU XFSZ TRAP SYS; do
  n=$((n + 1))
  session="g$n"
  # No core files from the signals that dump one.
  start_game "$session" 80 25 "" "ulimit -c 0;"
  if ! wait_for "$session" "Will you continue...." || ! note_game "$session"; then
    fail "SIG$signal: the game never started"
    continue
  fi
  kill "-$signal" "$noted_pid"
  code=$(exit_code "$session" 5)
  expected=$((128 + $(kill -l "$signal")))
  check "SIG$signal: ended by the signal (exit code $code)" test "$code" = "$expected"
  [ "$code" = none ] && continue
  check "SIG$signal: stty -a as before" modes_restored "$session"
  check "SIG$signal: alternate screen left, cursor shown, autowrap on, colours reset" given_back_with_autowrap "$session"
  check "SIG$signal: no process left" nothing_left "$session"
done

session=pipe
start_game "$session"
if wait_for "$session" "Will you continue...." && note_game "$session"; then
  kill -PIPE "$noted_pid"
  t send-keys -t "$session" Space
  check "SIGPIPE: the game goes on" wait_for_prompt "$session"
  t send-keys -t "$session" C-c
  ended_cleanly "$session" "SIGPIPE, then Ctrl+C"
else
  fail "SIGPIPE: the game never started"
fi

finish
