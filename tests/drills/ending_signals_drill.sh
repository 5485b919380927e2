#!/usr/bin/env bash
# Fault drill: the game in a terminal (tmux) sent each signal whose default action ends
# a program. It may die of it, but never with the terminal still in its modes: the
# alternate screen left, the cursor shown, autowrap on, the colours reset and stty -a
# as before. SIGPIPE is no reason to end at all: the game goes on, and Ctrl+C then
# ends it cleanly.
#   ending_signals_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

# The shell's line after the game, in the terminal's own colours.
colours_reset() { screen_colours "$1" | grep -qx shell-after; }

for signal in QUIT USR1 USR2 ALRM VTALRM XCPU XFSZ TRAP SYS; do
  session="sig$signal"
  # No core files from the signals that dump one.
  start "$session" before="ulimit -c 0;"
  if ! reach_introduction "$session" || ! note_program "$session"; then
    fail "SIG$signal: the game never started"
    continue
  fi
  kill "-$signal" "$noted_pid"
  ended_cleanly "$session" "SIG$signal" $((128 + $(kill -l "$signal")))
  check "SIG$signal: colours reset" colours_reset "$session"
  t kill-session -t "$session" 2>/dev/null
done

session="sigPIPE"
start "$session"
if reach_introduction "$session" && note_program "$session"; then
  kill -PIPE "$noted_pid"
  t send-keys -t "$session" Space
  check "SIGPIPE: the game goes on" wait_for_prompt "$session"
  t send-keys -t "$session" C-c
  ended_cleanly "$session" "SIGPIPE, then Ctrl+C"
else
  fail "SIGPIPE: the game never started"
fi

finish
