# shellcheck shell=bash
# The game's states, reached in a tmux pane started with tests/shell/tmux_panes.sh: each
# function takes the pane's session and succeeds once the game stands there. Source it.

# shellcheck source=../shell/tmux_panes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../shell/tmux_panes.sh"

reach_introduction() { wait_for "$1" "Will you continue...."; }
reach_first_prompt() {
  reach_introduction "$1" || return 1
  t send-keys -t "$1" Space
  wait_for "$1" "Dunmarrow" && wait_for_prompt "$1"
}
reach_line_read() {  # a half-typed line
  reach_first_prompt "$1" || return 1
  t send-keys -t "$1" -l "nor"
  wait_for "$1" "> nor"
}
reach_help_wait() {
  reach_first_prompt "$1" || return 1
  type_line "$1" "help"
  wait_for "$1" "PRESS ANY KEY..."
}
reach_end_prompt() {
  reach_first_prompt "$1" || return 1
  type_line "$1" "quit"
  wait_for "$1" "Press any key to continue"
}
reach_bell() {  # Ctrl+G at the prompt; what follows comes inside its quarter second
  reach_first_prompt "$1" || return 1
  t send-keys -t "$1" C-g
}

# QUIT at the prompt and a key at the end prompt.
quit_game() {
  type_line "$1" "quit"
  wait_for "$1" "Press any key to continue" >/dev/null
  t send-keys -t "$1" Space
}
