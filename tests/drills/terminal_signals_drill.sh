#!/usr/bin/env bash
# Fault drill: the game in a terminal (tmux) told to end by SIGTERM, SIGHUP and the
# interrupt key at every state where it can stand. Each must end with exit code 0, the
# terminal's modes exactly as before, the alternate screen left and no process left.
# The introduction's wait is left out: tests/terminal/tmux_test.sh ends the real game
# there in all three ways.
#   terminal_signals_drill.sh DUNMARROW
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"

to_first_prompt() {
  wait_for "$1" "Will you continue...." || return 1
  t send-keys -t "$1" Space
  wait_for "$1" "Dunmarrow" && wait_for_prompt "$1"
}
reach_line_read() {  # a half-typed line
  to_first_prompt "$1" || return 1
  t send-keys -t "$1" -l "nor"
  wait_for "$1" "> nor"
}
reach_help_wait() {
  to_first_prompt "$1" || return 1
  type_line "$1" "help"
  wait_for "$1" "PRESS ANY KEY..."
}
reach_end_prompt() {
  to_first_prompt "$1" || return 1
  type_line "$1" "quit"
  wait_for "$1" "Press any key to continue"
}
reach_bell() {  # Ctrl+G at the prompt; the end follows at once, inside its quarter second
  to_first_prompt "$1" || return 1
  t send-keys -t "$1" C-g
}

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
    n=$((n + 1))
    session="s$n"
    what="$state, $ending"
    start_game "$session"
    if ! "$reach" "$session"; then
      fail "$what: the state was never reached"
      continue
    fi
    if ! note_game "$session"; then
      fail "$what: no game process"
      continue
    fi
    "end_by_$ending" "$session"
    ended_cleanly "$session" "$what"
    t kill-session -t "$session" 2>/dev/null
  done
done

finish
