#!/usr/bin/env bash
# Fault drill: the game in a terminal (tmux) under resource limits. Where it cannot have
# what it needs (memory or a thread under ulimit -v, a file descriptor under ulimit -n)
# it says the real cause in one line, gives the terminal back as it was and exits with
# code 1; with a small stack (ulimit -s) it plays, since nothing large lives on a
# thread's stack, and ends as ever. The sanitizers need more memory and stack than
# these limits leave: under them, only the file descriptors are drilled.
#   limits_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

sanitized=false
grep -qaE '__(a|t)san_init' "$program" && sanitized=true

failed_with_message() {  # session, what, the causes that may be named
  local session=$1 what=$2 causes=$3 code
  code=$(exit_code "$session")
  check "$what: exit code 1 (got $code)" test "$code" = 1
  [ "$code" = none ] && { screen "$session"; return; }
  check "$what: one line naming the cause" \
    bash -c '[ "$(wc -l <"$1")" = 1 ] && grep -qE "^dunmarrow: .*($2)\$" "$1" || { cat "$1"; false; }' _ \
    "$work/$session/stderr" "$causes"
  check "$what: stty -a as before" modes_restored "$session"
  check "$what: alternate screen left, screen and cursor given back" screen_given_back "$session"
  check "$what: no process left" nothing_left "$session"
}

# The limit is set in a subshell around the program alone, so that the pane's shell
# still records the modes afterwards. The subshell keeps only what a player's terminal
# passes on: a process's first stack holds its environment as well, and a test runner's
# large one would leave too little of 16 KB for the dynamic loader, before the game's
# own code ever ran.
start_limited() {  # session, ulimit's arguments
  local player_environment='for name in $(compgen -e); do
    case $name in TERM | LANG | LC_* | PATH | HOME | XDG_STATE_HOME | *SAN_OPTIONS) ;; *) unset "$name" ;; esac
  done 2>/dev/null;'
  start "$1" before="($player_environment ulimit $2; exec" input=")"
}

session=descriptors
start_limited "$session" "-n 5"
failed_with_message "$session" "ulimit -n 5" "Too many open files"

if [ "$sanitized" = false ]; then
  session=memory
  start_limited "$session" "-v 20000"
  failed_with_message "$session" "ulimit -v 20000" "Resource temporarily unavailable|Cannot allocate memory"

  session=stack
  start_limited "$session" "-s 16"
  if reach_first_prompt "$session" && note_program "$session"; then
    t send-keys -t "$session" C-c
    ended_cleanly "$session" "ulimit -s 16, then Ctrl+C"
  else
    fail "ulimit -s 16: no first prompt"
  fi
fi

finish
