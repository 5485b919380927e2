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
# shellcheck source=../shell/x_session.sh
source "$(dirname "$0")/../shell/x_session.sh"
trap stop_x_session EXIT

lose_by_server_killed() {
  kill -KILL "$x_server_pid"
  wait "$x_server_pid" 2>/dev/null
  x_server_pid=""
}
lose_by_window_killed() { xdotool windowkill "$window"; }

for loss in server_killed window_killed; do
  what="display lost, ${loss/_/ }"
  start_x_session || { fail "$what: no X session"; continue; }
  if check "$what: a window titled Untitled" start_window_program && shows ""; then
    note_window_program
    "lose_by_$loss"
    check "$what: gone within a second" poll_until 1 gone "$program_pid"
    check "$what: nothing said on the terminal" test ! -s "$x_session_dir/program.log"
    window_ended_cleanly "$what"
  else
    fail "$what: the game never showed"
  fi
  stop_x_session
done

# The demo's "error" raises the run-time error's message box.
program=$demo
end_by_sigterm() { kill -TERM "$program_pid"; }
end_by_close() { wmctrl -i -c "$window"; }
start_x_session || exit 1
for ending in sigterm close; do
  what="message box up, $ending"
  if ! check "$what: a window titled Untitled" start_window_program; then
    # Ended here, so that the next case does not find this program's window.
    end_process "$program_pid"
    program_pid=""
    continue
  fi
  xdotool type --delay 20 "error"
  xdotool key Return
  if ! find_managed_window "Unhandled Error #5" 10 >/dev/null; then
    fail "$what: no message box"
    end_process "$program_pid"
    program_pid=""
    continue
  fi
  note_window_program
  "end_by_$ending"
  check "$what: gone within a second" poll_until 1 gone "$program_pid"
  window_ended_cleanly "$what" 1
done

finish
