#!/usr/bin/env bash
# Fault drill: the game's window loses its display (the X server killed under it, or
# its connection killed by xdotool windowkill): the game ends as a close request
# would, with exit code 0, no process left and not a word from the X library. And
# while a message box is up (the demo game's run-time error), SIGTERM and a close
# request of the window still end the program within a second, box and all; the
# error was not answered Yes, so it ends as No does, with exit code 1.
#   window_lost_display_drill.sh DUNMARROW WINDOW_REFERENCE WINDOW_DEMO
set -u
program=$1
reference=$2
demo=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=window_drill_lib.sh
source "$here/window_drill_lib.sh"

gone_within() {  # seconds
  local tries=$(($1 * 20))
  while kill -0 "$game_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.05; done
  ! kill -0 "$game_pid" 2>/dev/null
}

lose_by_server_killed() {
  kill -KILL "$x_server_pid"
  wait "$x_server_pid" 2>/dev/null
  x_server_pid=""
}
lose_by_window_killed() { xdotool windowkill "$window"; }

for loss in server_killed window_killed; do
  what="display lost, ${loss/_/ }"
  start_x_session || { fail "$what: no X session"; continue; }
  if start_game_window && shows ""; then
    note_game
    "lose_by_$loss"
    check "$what: gone within a second" gone_within 1
    ended_cleanly "$what"
    check "$what: nothing said on the terminal" test ! -s "$work/game.log"
  else
    fail "$what: the game never showed"
  fi
  stop_x_session
done

# The demo's "error" raises the run-time error's message box.
program=$demo
end_by_sigterm() { kill -TERM "$game_pid"; }
end_by_close() { wmctrl -i -c "$window"; }
ended_as_no() {
  local what=$1 code pid
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "$what: the game did not end"
    end_process "$game_pid"
  else
    wait "$game_pid"
    code=$?
    check "$what: exit code 1, as No (got $code)" test "$code" = 1
    for pid in $noted_descendants; do
      check "$what: its child $pid gone" test ! -e "/proc/$pid"
    done
    check "$what: no sanitizer report" bash -c "! grep -qE 'Sanitizer|runtime error' '$work/game.log'"
  fi
  game_pid=""
}
start_x_session || exit 1
for ending in sigterm close; do
  what="message box up, $ending"
  start_game_window || continue
  xdotool type --delay 20 "error"
  xdotool key Return
  if [ -z "$(find_managed_window "Unhandled Error #5" 10)" ]; then
    fail "$what: no message box"
    end_process "$game_pid"
    game_pid=""
    continue
  fi
  note_game
  "end_by_$ending"
  check "$what: gone within a second" gone_within 1
  ended_as_no "$what"
done

finish
