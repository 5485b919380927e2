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

# QUIT at the prompt and a key at the end prompt; fails where the end prompt never came.
quit_game() {
  type_line "$1" "quit"
  wait_for "$1" "Press any key to continue" || return 1
  t send-keys -t "$1" Space
}

# ---- The game started from an interactive shell, with job control ----

# An interactive shell in a pane of 80 x 25, its prompt "$ ", its history nowhere.
start_shell() {
  local session=$1
  mkdir -p "$work/$session"
  t new-session -d -x 80 -y 25 -s "$session" \
    "env -i HOME=$work HISTFILE=/dev/null PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 $(sanitizer_exports | tr -d ';' | sed 's/export //g') PS1='$ ' bash --norc --noprofile -i"
  wait_for "$session" '$' >/dev/null
}
run() {  # session, a command line for the shell
  type_line "$1" "$2"
}
# The game as a word of a command line, its standard error to the session's file.
game_command() { echo "$(printf %q "$program") 2> $work/$1/stderr"; }
# The shell's modes noted into the session's `before`, then the game run by the shell;
# with `&` in the background.
run_game_in_shell() {  # session, [&]
  run "$1" "stty -a > $work/$1/before; $(game_command "$1")${2:+ $2}"
}
# stty -a as the shell's, read by the shell into FILE. The marker the shell prints is
# quoted apart on the typed line, so that the line's own echo is not taken for it, and
# names FILE, so that an earlier read's marker, still on the shell's screen once the
# game gives it back, is not taken for this one's while the file is being written.
read_modes() {
  run "$1" "stty -a > $work/$1/$2; echo modes-\"read\"-$2"
  wait_for "$1" "modes-read-$2" >/dev/null
}
same_modes() { cmp -s "$work/$1/before" "$work/$1/$2" || { diff "$work/$1/before" "$work/$1/$2"; return 1; }; }
# The pane's flags as tmux keeps them: alternate screen, cursor shown, autowrap.
flags_are() {
  [ "$(t display-message -p -t "$1" 'alternate #{alternate_on} cursor #{cursor_flag} wrap #{wrap_flag}')" = "$2" ]
}
given_back() { flags_are "$1" "alternate 0 cursor 1 wrap 1"; }
taken() { flags_are "$1" "alternate 1 cursor 0 wrap 0"; }
# The checks of an end in the shell: its modes, its screen and no process left.
ended_in_shell() {  # session, what
  local session=$1 what=$2
  read_modes "$session" after
  check "$what: stty -a as before" same_modes "$session" after
  check "$what: terminal given back" given_back "$session"
  check "$what: no process left" nothing_left "$session"
  check "$what: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
}
# Ctrl+C to the game in the shell's foreground, the shell writing its exit code into the
# session's `code`: exit code 0, and the shell has everything back.
ctrl_c_ends_in_shell() {  # session, what came before
  local session=$1 what="$2, then Ctrl+C" code
  t send-keys -t "$session" C-c
  code=$(exit_code "$session" 5)
  check "$what: exit code 0 (got $code)" test "$code" = 0
  ended_in_shell "$session" "$what"
}
