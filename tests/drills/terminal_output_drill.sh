#!/usr/bin/env bash
# Fault drill: what the game writes to its terminal, recorded as tmux reads it. The first
# screen written is the game's own (black on green), not the console's blank grey one;
# the cursor is asked to be a blinking underline (DECSCUSR 3) while it shows, and the
# terminal's own shape (DECSCUSR 0) is given back at the end and on suspend; a terminal
# that would print the request (TERM=linux) is never sent it.
#   terminal_output_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

# The pane's output from now on, in the session's file "output".
record_output() { t pipe-pane -O -t "$1" "cat >> $work/$1/output"; }
# The DECSCUSR requests in the output, in order, their numbers on one line.
cursor_shapes() { grep -aoE $'\e\\[[0-9] q' "$work/$1/output" | tr -dc '0-9\n' | tr '\n' ' '; }
last_shape_is() { [ "$(cursor_shapes "$1" | awk '{ print $NF }')" = "$2" ]; }
# The first pen set after the game cleared the screen: black on green, in 256 colours.
first_pen_is_the_games() {
  local pen
  pen=$(grep -aoE $'\e\\[0;[0-9;]*m' "$work/$1/output" | head -1)
  [ "$pen" = $'\e[0;38;5;16;48;5;34m' ] || { printf 'first pen: %q\n' "$pen"; return 1; }
}

session=start
start "$session" before="sleep 0.5;"
record_output "$session"
if reach_first_prompt "$session" && note_program "$session"; then
  check "start: the first screen written is the game's, black on green" first_pen_is_the_games "$session"
  check "at the prompt: the cursor a blinking underline" poll_until 2 last_shape_is "$session" 3
  t send-keys -t "$session" C-c
  ended_cleanly "$session" "Ctrl+C at the prompt"
  check "Ctrl+C at the prompt: the terminal's own cursor shape given back" poll_until 2 last_shape_is "$session" 0
else
  fail "start: no first prompt"
fi

session=suspend
if start_shell "$session"; then
  record_output "$session"
  run "$session" "$(game_command "$session")"
  if ! reach_first_prompt "$session" || ! note_program "$session"; then
    fail "suspend: no first prompt"
  else
    t send-keys -t "$session" C-z
    # A game that ended instead of stopping gives the cursor's shape back as well.
    if check "suspended: the shell reports the game stopped" wait_for "$session" "Stopped"; then
      check "suspended: the terminal's own cursor shape given back" last_shape_is "$session" 0
      run "$session" "fg"
      check "fg: the cursor a blinking underline again" poll_until 5 last_shape_is "$session" 3
      t send-keys -t "$session" C-c
      check "fg, then Ctrl+C: the terminal's own cursor shape given back" poll_until 5 last_shape_is "$session" 0
    fi
  fi
else
  fail "suspend: no shell"
fi

session=linux
start "$session" term=linux before="sleep 0.5;"
record_output "$session"
if reach_first_prompt "$session" && note_program "$session"; then
  t send-keys -t "$session" C-c
  ended_cleanly "$session" "TERM=linux, Ctrl+C"
  check "TERM=linux: no cursor shape asked" test -z "$(cursor_shapes "$session")"
else
  fail "TERM=linux: no first prompt"
fi

finish
