#!/usr/bin/env bash
# Fault drill: the player's place in a terminal (tmux). A story cut off by SIGTERM or by
# the terminal itself going away (a closed window, a dropped connection) goes on where
# it stood at the next start; Ctrl+C and QUIT are the player's own endings, and the
# next start tells the story anew.
#   kept_place_terminal_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

place="$XDG_STATE_HOME/dunmarrow/place"
scene_two="The air turns cold. The fog closes in around you like a wet hand."

# The game started anew, one step walked: location 2, kept.
walked_one_step() {
  local session=$1
  rm -f "$place"
  start "$session"
  reach_first_prompt "$session" || return 1
  type_line "$session" north
  wait_for "$session" "$scene_two" && poll_until 10 grep -qx "dunmarrow place 1 2" "$place"
}

# The next start, and what it shows first: the scene of location 2 at the prompt, or the
# introduction.
goes_on_at_scene_two() {
  start "$1"
  wait_for "$1" "$scene_two" && wait_for_prompt "$1" && ! shows_text "$1" "Will you continue"
}
tells_the_story_anew() {
  start "$1"
  reach_introduction "$1"
}

cut_off_by_sigterm() {
  note_program "$1" || return 1
  kill -TERM "$noted_pid"
  ended_cleanly "$1" "SIGTERM"
}
cut_off_by_the_terminal() {
  note_program "$1" || return 1
  t kill-session -t "$1"
  poll_until 10 test ! -e "/proc/$noted_pid"
}
ended_by_ctrl_c() {
  t send-keys -t "$1" C-c
  ended_cleanly "$1" "Ctrl+C"
}
ended_by_quit() {
  type_line "$1" quit
  wait_for "$1" "Press any key to continue" || return 1
  t send-keys -t "$1" Space
  ended_cleanly "$1" "QUIT"
}

for case in "cut_off_by_sigterm goes_on_at_scene_two" "cut_off_by_the_terminal goes_on_at_scene_two" \
            "ended_by_ctrl_c tells_the_story_anew" "ended_by_quit tells_the_story_anew"; do
  read -r ending next <<<"$case"
  if ! check "$ending: the game walked a step and kept it" walked_one_step "$ending"; then
    screen "$ending"
    continue
  fi
  "$ending" "$ending"
  t kill-session -t "$ending" 2>/dev/null
  check "$ending: the next start $next" "$next" "$ending-again"
  t send-keys -t "$ending-again" C-c
  ended_cleanly "$ending-again" "$ending, the next start"
done

finish
