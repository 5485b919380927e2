#!/usr/bin/env bash
# Fault drill: the game in a terminal (tmux) told to end by SIGTERM, SIGHUP and the
# interrupt key at every state where it can stand. Each must end with exit code 0, the
# terminal's modes exactly as before, the alternate screen left and no process left.
# The introduction's wait is left out: tests/terminal/tmux_test.sh ends the real game
# there in all three ways.
#   terminal_signals_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

end_by_sigterm() { kill -TERM "$noted_pid"; }
end_by_sighup() { kill -HUP "$noted_pid"; }
end_by_ctrl_c() { t send-keys -t "$1" C-c; }

# state, and the function that brings the game there
states=(
  "line read|reach_line_read"
  "help screen's wait|reach_help_wait"
  "end prompt|reach_end_prompt"
  "bell|reach_bell"
)
endings=(sigterm sighup ctrl_c)

n=0
for row in "${states[@]}"; do
  IFS='|' read -r state reach <<<"$row"
  for ending in "${endings[@]}"; do
    session="s$((n += 1))"
    what="$state, $ending"
    start "$session"
    "$reach" "$session" || { fail "$what: the state was never reached"; continue; }
    note_program "$session" || { fail "$what: no game process"; continue; }
    "end_by_$ending" "$session"
    ended_cleanly "$session" "$what"
    t kill-session -t "$session" 2>/dev/null
  done
done

finish
