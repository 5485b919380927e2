#!/usr/bin/env bash
# Fault drill: the game's window loses its display (the X server killed under it, or
# its connection killed by xdotool windowkill): the game ends as a close request
# would, with exit code 0, no process left and not a word from the X library; so does
# its window destroyed by another X client. With the X server stopped under it, SIGTERM
# and SIGINT still end it within a second, with exit code 0. An X error about another
# window than the game's (a drop offered from a window that is gone) is a real
# failure: described on standard error, exit code 1. And
# while a message box is up (the demo game's run-time error), SIGTERM and a close
# request of the window still end the program within a second, box and all; the
# error was not answered Yes, so it ends as No does, with exit code 1.
#   window_lost_display_drill.sh DUNMARROW WINDOW_REFERENCE WINDOW_DEMO X_FAULT
set -u
program=$1
reference=$2
demo=$3
x_fault=$4
# shellcheck source=../shell/x_session.sh
source "$(dirname "$0")/../shell/x_session.sh"
trap stop_x_session EXIT

lose_by_server_killed() {
  kill -KILL "$x_server_pid"
  wait "$x_server_pid" 2>/dev/null
  x_server_pid=""
}
lose_by_window_killed() { xdotool windowkill "$window"; }
lose_by_window_destroyed() { "$x_fault" destroy "$window"; }
signal_with_server_stopped() {
  stop_x_server
  kill "-$1" "$program_pid"
}
error_about_another_window() { "$x_fault" drop-offer "$window"; }
said_nothing() { test ! -s "$x_session_dir/program.log"; }
described_x_error() { grep -q "^Dunmarrow: X error: BadWindow" "$x_session_dir/program.log"; }

# Each case in an X session of its own: the game shown, then ended as the case has it;
# gone within a second, it says on the terminal what the case expects and ends cleanly
# with its exit code.
# label; how it is ended; what it says, and the check of it; exit code
endings=(
  "display lost, server killed|lose_by_server_killed|nothing said on the terminal|said_nothing|0"
  "display lost, window killed|lose_by_window_killed|nothing said on the terminal|said_nothing|0"
  "display lost, window destroyed|lose_by_window_destroyed|nothing said on the terminal|said_nothing|0"
  "X server stopped, SIGTERM|signal_with_server_stopped TERM|nothing said on the terminal|said_nothing|0"
  "X server stopped, SIGINT|signal_with_server_stopped INT|nothing said on the terminal|said_nothing|0"
  "X error about another window|error_about_another_window|the error described on standard error|described_x_error|1"
)
for row in "${endings[@]}"; do
  IFS='|' read -r what ending said said_check code <<<"$row"
  start_x_session || { fail "$what: no X session"; continue; }
  if check "$what: a window titled Untitled" start_window_program && shows ""; then
    note_window_program
    # shellcheck disable=SC2086  # the ending's name and its argument
    $ending
    check "$what: gone within a second" poll_until 1 gone "$program_pid"
    check "$what: $said" "$said_check"
    window_ended_cleanly "$what" "$code"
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
