#!/usr/bin/env bash
# Fault drill: the game in a window (Xvfb with openbox) ended by the close request
# (wmctrl -c), Ctrl+Break and SIGTERM at the introduction, a line read with a
# half-typed line, and the end prompt. Each must end with exit code 0 and no process
# left. Ctrl+Break at the introduction is left out: tests/window/window_end_to_end
# does that one. Then a step walked and the window closed, or the game sent SIGTERM:
# the first forgets the player's place, the second keeps it.
#   window_close_drill.sh DUNMARROW WINDOW_REFERENCE
set -u
program=$1
reference=$2
# shellcheck source=../shell/x_session.sh
source "$(dirname "$0")/../shell/x_session.sh"
trap stop_x_session EXIT

reach_introduction() { shows ""; }
reach_line_read() {
  shows "" || return 1
  xdotool key space
  shows " " || return 1
  xdotool type --delay 20 "nor"
  shows " nor"
}
reach_end_prompt() {
  shows "" || return 1
  xdotool key space
  shows " " || return 1
  xdotool type --delay 20 "quit"
  xdotool key Return
  shows $' quit\r'
}

end_by_close() { wmctrl -c Untitled; }
end_by_ctrl_break() { xdotool key ctrl+Pause; }
end_by_sigterm() { kill -TERM "$program_pid"; }

# state, the function that brings the game there, and the ways to end it there
cases=(
  "introduction|reach_introduction|close sigterm"
  "line read|reach_line_read|close ctrl_break sigterm"
  "end prompt|reach_end_prompt|close ctrl_break sigterm"
)

# The game started in its window, brought to a state and ended there; false where the
# state was never reached.
drill_case() {  # what, the function that brings the game there, the ending
  local what=$1 reach=$2 ending=$3
  check "$what: a window titled Untitled" start_window_program || return 1
  if ! "$reach"; then
    fail "$what: the state was never reached"
    end_process "$program_pid"
    program_pid=""
    return 1
  fi
  note_window_program
  "end_by_$ending"
  window_ended_cleanly "$what"
}

start_x_session || exit 1
for row in "${cases[@]}"; do
  IFS='|' read -r state reach endings <<<"$row"
  for ending in $endings; do drill_case "$state, $ending" "$reach" "$ending"; done
done

# The player's place: a step walked in the window is kept; the close button is the
# player's own ending and forgets it, SIGTERM cuts the story off and keeps it.
place="$XDG_STATE_HOME/dunmarrow/place"
reach_a_step() {
  shows "" || return 1
  xdotool key space
  shows " " || return 1
  xdotool type --delay 20 "n"
  xdotool key Return
  shows $' n\r' && poll_until 10 grep -qx "dunmarrow place 1 2" "$place"
}
rm -f "$place"
drill_case "a step walked, close" reach_a_step close &&
  check "a step walked, close: the place is forgotten" test ! -e "$place"
rm -f "$place"
drill_case "a step walked, sigterm" reach_a_step sigterm &&
  check "a step walked, sigterm: the place is kept" grep -qx "dunmarrow place 1 2" "$place"

finish
