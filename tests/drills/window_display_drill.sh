#!/usr/bin/env bash
# Fault drill: the game started in a terminal (tmux) with a display that never answers:
# a socket that accepts and stays silent (X and Wayland), one that hangs up at once
# (X and Wayland), an X server stopped before the game starts, and one that refuses the
# game's authorization. Each time the game takes the terminal within a few seconds,
# says nothing on it, and ends cleanly with Ctrl+C; and SIGINT or SIGTERM sent while
# it waits for the silent display ends it at once with exit code 0.
#   window_display_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"
# shellcheck source=../shell/x_session.sh
source "$(dirname "$0")/../shell/x_session.sh"
trap 'stop_x_session; tmux_cleanup' EXIT

# The game in the terminal with the environment BEFORE gives; it must show there within
# the display's second and a little, and have said nothing.
takes_the_terminal() {
  local session=$1 what=$2 before=$3 started
  started=$(now_ms)
  start "$session" before="$before"
  if reach_introduction "$session" && note_program "$session"; then
    check "$what: the terminal taken within 3 s (took $(($(now_ms) - started)) ms)" \
      test $(($(now_ms) - started)) -lt 3000
    check "$what: nothing said on the terminal" test ! -s "$work/$session/stderr"
    t send-keys -t "$session" C-c
    ended_cleanly "$session" "$what"
  else
    fail "$what: the game never showed in the terminal"
  fi
  t kill-session -t "$session" 2>/dev/null
}

display_tried() { [ "$(fake_display_connections)" -gt 0 ]; }

runtime="$work/runtime"
mkdir -p "$runtime"
chmod 700 "$runtime"
wayland="env XDG_RUNTIME_DIR=$runtime"

for mode in silent hangup; do
  n=$(free_display_number) || { fail "no free display number"; break; }
  if check "X socket that is $mode: started" start_fake_display "/tmp/.X11-unix/X$n" "$mode"; then
    takes_the_terminal "x$mode" "X socket that is $mode" "env DISPLAY=:$n"
  fi
  if check "Wayland socket that is $mode: started" start_fake_display "$runtime/wayland-$mode" "$mode"; then
    takes_the_terminal "wayland$mode" "Wayland socket that is $mode" "$wayland WAYLAND_DISPLAY=wayland-$mode"
  fi
  stop_x_session
done

# Both at once, as a desktop session names them: still the terminal, within the one
# second both are given together.
n=$(free_display_number)
start_fake_display "/tmp/.X11-unix/X$n" silent && start_fake_display "$runtime/wayland-both" silent &&
  takes_the_terminal "both" "X and Wayland sockets both silent" "$wayland DISPLAY=:$n WAYLAND_DISPLAY=wayland-both"
stop_x_session

# SIGINT and SIGTERM while the game waits for a silent display: the console's own
# handling ends it at once, as it would anywhere else.
for signal in INT TERM; do
  what="SIG$signal while a silent X display is tried"
  session="wait$signal"
  n=$(free_display_number)
  start_fake_display "/tmp/.X11-unix/X$n" silent || { fail "$what: no socket"; continue; }
  start "$session" before="env DISPLAY=:$n"
  if note_program "$session" && poll_until 5 display_tried; then
    kill "-$signal" "$noted_pid"
    check "$what: gone within a second" poll_until 1 gone "$noted_pid"
    check "$what: nothing said on the terminal" test ! -s "$work/$session/stderr"
    ended_cleanly "$session" "$what"
  else
    fail "$what: the game never tried the display"
  fi
  t kill-session -t "$session" 2>/dev/null
  stop_x_session
done

# An X server stopped before the game starts: it takes the connection and never answers.
if check "stopped X server: started" start_x_session; then
  stop_x_server
  takes_the_terminal "stopped" "X server stopped" "env DISPLAY=$DISPLAY"
fi
stop_x_session

# An X server that refuses the game: Xlib's "Authorization required" stays unsaid.
if check "refusing X server: started" start_refusing_x_server; then
  takes_the_terminal "refused" "X server refusing authorization" "env DISPLAY=$DISPLAY XAUTHORITY=$work/none"
fi
stop_x_session

finish
