#!/usr/bin/env bash
# Fault drill: the game stopped by job control in an interactive shell in tmux. While
# it is stopped the shell has its terminal as it was (alternate screen left, cursor
# shown, autowrap on, colours reset, stty -a unchanged); fg takes it back with the whole
# screen drawn again; a stopped game sent kill %1 (SIGTERM, then SIGCONT in the
# background) ends at once with exit code 0 and stops nowhere on the way.
#   job_control_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

# An interactive shell with job control in a pane of 80 x 25, its prompt "$ ", and the
# game started from it, seen at its introduction.
start_game_in_shell() {
  local session=$1 dir="$work/$1"
  mkdir -p "$dir"
  t new-session -d -x 80 -y 25 -s "$session" \
    "env -i HOME=$work HISTFILE=/dev/null PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 $(sanitizer_exports | tr -d ';' | sed 's/export //g') PS1='$ ' bash --norc --noprofile -i"
  wait_for "$session" '$' >/dev/null || return 1
  run "$session" "stty -a > $dir/before; $(printf %q "$program") 2> $dir/stderr"
  reach_introduction "$session" && note_program "$session"
}
run() {  # session, a command line for the shell
  type_line "$1" "$2"
}
# stty -a as the shell's, read by the shell into FILE. The marker the shell prints is
# quoted apart on the typed line, so that the line's own echo is not taken for it.
read_modes() {
  run "$1" "stty -a > $work/$1/$2; echo modes-\"read\""
  wait_for "$1" "modes-read" >/dev/null
}
same_modes() { cmp -s "$work/$1/before" "$work/$1/$2" || { diff "$work/$1/before" "$work/$1/$2"; return 1; }; }
# The pane's flags as tmux keeps them: alternate screen, cursor shown, autowrap.
flags_are() {
  [ "$(t display-message -p -t "$1" 'alternate #{alternate_on} cursor #{cursor_flag} wrap #{wrap_flag}')" = "$2" ]
}
given_back() { flags_are "$1" "alternate 0 cursor 1 wrap 1"; }
taken() { flags_are "$1" "alternate 1 cursor 0 wrap 0"; }
colours_reset() { ! screen_colours "$1" | grep "Stopped" | grep -q $'\e\\['; }

suspended_cleanly() {  # session, what stopped it
  local session=$1 what=$2
  check "$what: the shell reports the game stopped" wait_for "$session" "Stopped"
  check "$what: terminal given back while stopped" poll_until 5 given_back "$session"
  check "$what: the shell's lines in the terminal's own colours" colours_reset "$session"
  read_modes "$session" during
  check "$what: stty -a while stopped as before" same_modes "$session" during
}
ended_in_shell() {  # session, what
  local session=$1 what=$2
  read_modes "$session" after
  check "$what: stty -a as before" same_modes "$session" after
  check "$what: terminal given back" given_back "$session"
  check "$what: no process left" nothing_left "$session"
  check "$what: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
}

# 1. kill -TSTP, then fg: the game comes back whole and still ends cleanly.
session="fg"
if start_game_in_shell "$session"; then
  kill -TSTP "$noted_pid"
  suspended_cleanly "$session" "kill -TSTP"
  run "$session" "fg; echo \$? > $work/$session/code"
  check "fg: the terminal taken back" poll_until 5 taken "$session"
  check "fg: the whole screen drawn again" reach_introduction "$session"
  t send-keys -t "$session" C-c
  code=$(exit_code "$session" 5)
  check "fg, then Ctrl+C: exit code 0 (got $code)" test "$code" = 0
  ended_in_shell "$session" "fg, then Ctrl+C"
else
  fail "kill -TSTP, then fg: the game never started"
fi

# 2. The terminal's suspend key, then kill %1: the game ends at once.
session="kill"
if start_game_in_shell "$session"; then
  t send-keys -t "$session" C-z
  suspended_cleanly "$session" "the suspend key"
  run "$session" "kill %1"
  check "kill %1: gone within a second" poll_until 1 test ! -e "/proc/$noted_pid"
  # The shell tells how its job ended: "Done" is exit code 0.
  run "$session" "jobs"
  check "kill %1: the shell reports exit code 0" wait_for "$session" "Done"
  ended_in_shell "$session" "kill %1"
else
  fail "the suspend key, then kill %1: the game never started"
fi

finish
