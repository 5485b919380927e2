#!/usr/bin/env bash
# The Win32 window under Wine on a private X server with a window manager, as the Linux
# window is tested (tests/window/window_end_to_end, whose X session it shares): each
# screen pixel for pixel against what a native window_reference renders, keys by
# XTEST, Alt+Enter ignored, the client area 640 x 400, and the close button, Ctrl+Break
# and the end prompt, each ending with exit status 0; the GUI program started as
# Explorer starts it (no console, no standard handles) opens its window, not plain
# text; the close button forgets the
# place a walk kept (in this test's own XDG_STATE_HOME). Wine's first window on a new X
# display waits for Wine's own desktop process: the first start is given 60 s, and a
# second try where the desktop came too late for it.
#   window_test.sh WINDOWED_GAME REFERENCE    (a program that starts the game with --window,
#                                              or with `start` as Explorer does)
set -u
program=$1
reference=$2
game=adventure
# shellcheck source=../shell/x_session.sh
source "$(dirname "$0")/../shell/x_session.sh"
trap stop_x_session EXIT

first_wait=60
# The window, within SECONDS, unless the program ends first.
window_of_the_game() {  # seconds
  local second
  for ((second = 0; second < $1; second++)); do
    window=$(find_window Untitled 1)
    [ -n "$window" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || return 1
  done
  return 1
}
start_game() {  # "start": as Explorer starts the program, else with --window
  "$program" "$@" >"$x_session_dir/program.log" 2>&1 &
  program_pid=$!
  window_of_the_game "$first_wait"
  # Wine's desktop for a new display, made by the first window, may come too late for
  # it under load: the window is then refused, once.
  if [ -z "$window" ] && [ "$first_wait" = 60 ] && grep -q "cannot open its window" "$x_session_dir/program.log"; then
    wait "$program_pid"
    "$program" "$@" >"$x_session_dir/program.log" 2>&1 &
    program_pid=$!
    window_of_the_game 20
  fi
  first_wait=20
  if [ -z "$window" ]; then
    echo "--- no window titled Untitled appeared"
    cat "$x_session_dir/program.log"
    return 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
}
start_and_show() {
  check "$1: a window titled Untitled" start_game &&
    check "$1: the window shows the expected picture" shows ""
}

start_x_session || exit 1

if start_and_show "introduction"; then
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  check "the client area is 640x400 (got $geometry)" test "$geometry" = 640x400
  xdotool key alt+Return
  xdotool key space
  check "first scene, Alt+Enter ignored: the window shows the expected picture" shows " "
  xdotool type --delay 30 "look"
  xdotool key Return
  check "LOOK: the window shows the expected picture" shows $' look\r'
  wmctrl -c Untitled
  window_ended_cleanly "the close button"
fi
if start_and_show "introduction"; then
  xdotool key ctrl+Pause
  window_ended_cleanly "Ctrl+Break"
fi
if start_and_show "introduction"; then
  xdotool key space
  xdotool type --delay 30 "quit"
  xdotool key Return
  check "the end prompt: the window shows the expected picture" shows $' quit\r'
  xdotool key Return
  window_ended_cleanly "the end prompt"
fi
if check "as from Explorer: a window titled Untitled" start_game start; then
  check "as from Explorer: the window shows the expected picture" shows ""
  wmctrl -c Untitled
  window_ended_cleanly "as from Explorer, the close button"
fi
place="$XDG_STATE_HOME/Dunmarrow/place"
if check "a window for a walk" start_game; then
  xdotool key space
  xdotool type --delay 30 "north"
  xdotool key Return
  check "a walk north keeps the place" poll_until 20 grep -qx "dunmarrow place 1 2" "$place"
  wmctrl -c Untitled
  window_ended_cleanly "the close button after a walk"
  check "the close button forgets the place" test ! -e "$place"
fi
finish
