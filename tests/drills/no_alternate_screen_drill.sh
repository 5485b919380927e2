#!/usr/bin/env bash
# Fault drill: a terminal without an alternate screen (tmux with alternate-screen off,
# as GNU screen by default, the Linux console, xterm with titeInhibit). The game then
# draws on the one screen there is, and must leave it clean: after Ctrl+C, after quit
# and its key, and while Ctrl+Z has it stopped, no cell in the game's colours and none
# of its text is left, and the shell goes on from the top-left corner.
#   no_alternate_screen_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

t set-option -wg alternate-screen off

no_game_colours() { ! screen_colours "$1" | grep -q $'\e\\[[0-9;]*4[0-8][;m]'; }
no_game_text() { ! screen "$1" | grep -qE 'Dunmarrow|=====|Press any key|Will you continue'; }
left_clean() {  # session, what, the line the shell writes first after the game
  local session=$1 what=$2 first=$3
  check "$what: no cell in the game's colours" no_game_colours "$session"
  check "$what: none of the game's text" no_game_text "$session"
  check "$what: the shell goes on at the top-left" bash -c '[ "$(head -1)" = "$0" ]' "$first" < <(screen "$session")
  check "$what: cursor shown, autowrap on" flags_are "$session" "alternate 0 cursor 1 wrap 1"
}
ended_without_alternate_screen() {  # session, what
  local session=$1 what=$2 code
  code=$(exit_code "$session")
  check "$what: exit code 0 (got $code)" test "$code" = 0
  check "$what: the shell's line after the game" wait_for "$session" shell-after 5 || return
  check "$what: stty -a as before" modes_restored "$session"
  left_clean "$session" "$what" shell-after
  check "$what: no process left" nothing_left "$session"
  check "$what: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
}

session=interrupt
start "$session"
if reach_first_prompt "$session" && note_program "$session"; then
  t send-keys -t "$session" C-c
  ended_without_alternate_screen "$session" "Ctrl+C"
else
  fail "Ctrl+C: no first prompt"
fi

session=quit
start "$session"
if reach_first_prompt "$session" && note_program "$session"; then
  quit_game "$session"
  ended_without_alternate_screen "$session" "quit and its key"
else
  fail "quit: no first prompt"
fi

# The suspend key needs a shell that can continue the game.
stopped_and_continued() {  # session
  local session=$1
  t send-keys -t "$session" C-z
  # A game that ended instead of stopping would leave the screen clean as well.
  check "the suspend key: the shell reports the game stopped" wait_for "$session" "Stopped" || return
  left_clean "$session" "stopped by the suspend key" ""
  run "$session" "fg"
  check "fg: the game drawn again" wait_for "$session" "Dunmarrow"
  t send-keys -t "$session" C-c
  # The shell's next prompt, "$ ", which left_clean then wants at the top-left.
  check "fg, then Ctrl+C: the shell's prompt again" wait_for "$session" '$'
  left_clean "$session" "fg, then Ctrl+C" '$'
  check "fg, then Ctrl+C: no process left" nothing_left "$session"
  check "fg, then Ctrl+C: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
}
session=suspend
if start_shell "$session"; then
  run_game_in_shell "$session"
  if reach_first_prompt "$session" && note_program "$session"; then
    stopped_and_continued "$session"
  else
    fail "the suspend key: no first prompt"
  fi
else
  fail "the suspend key: no shell"
fi

finish
