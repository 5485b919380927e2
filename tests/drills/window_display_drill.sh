#!/usr/bin/env bash
# Fault drill: the game started in a terminal (tmux) with a display that never answers:
# a socket that accepts and stays silent (X and Wayland), one that hangs up at once
# (X and Wayland), an X server stopped before the game starts, and one that refuses the
# game's authorization; and displays that answer and then stall SDL's own start. Each time the game takes the terminal within a few seconds,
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
# LIMIT ms (the display's second and a little), and have said nothing.
takes_the_terminal() {
  local session=$1 what=$2 before=$3 limit=${4:-3000} started pid
  started=$(now_ms)
  start "$session" before="$before"
  if wait_for "$session" "Will you continue...." $((limit / 1000 + 10)) && note_program "$session"; then
    check "$what: the terminal taken within $((limit / 1000)) s (took $(($(now_ms) - started)) ms)" \
      test $(($(now_ms) - started)) -lt "$limit"
    check "$what: nothing said on the terminal" test ! -s "$work/$session/stderr"
    t send-keys -t "$session" C-c
    ended_cleanly "$session" "$what"
  else
    fail "$what: the game never showed in the terminal"
    # A game held for good ignores the session's hang-up: it is ended here.
    pid=$(pane_program_pid "$session") && kill -KILL "$pid"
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

# Displays that answer the probe and then stall SDL's own start: an X server whose
# success says a quarter megabyte follows and sends none, one that drips its answer a
# byte every 100 ms, and a Wayland compositor silent after its first round trip. The
# start's watch gives them up after its five seconds: the terminal within eight (twelve
# with the sanitizers), and nothing the start began left running. SDL's D-Bus start
# runs dbus-launch, which on a stalled X server blocks for good: here one that blocks
# as it does, and notes its pid.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho $$ >> %s/dbus-launch.pids\nexec sleep 600\n' "$work" >"$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"
dbus_launch_gone() {
  local pid
  for pid in $(cat "$work/dbus-launch.pids" 2>/dev/null); do process_gone "$pid" || return 1; done
}
end_dbus_launch() {
  local pid
  for pid in $(cat "$work/dbus-launch.pids" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
  rm -f "$work/dbus-launch.pids"
}
stalling="env PATH=$work/bin:$PATH"
# The sanitizers' start takes some seconds more.
stall_limit=8000
sanitizer=""
grep -qaE '__(a|t)san_init' "$program" && stall_limit=12000
grep -qa '__tsan_init' "$program" && sanitizer=thread
for mode in x-stall x-drip wayland-stall; do
  what="a display that answers and then stalls ($mode)"
  n=$(free_display_number)
  if [ "$mode" = wayland-stall ]; then
    socket="$runtime/wayland-stall" environment="$wayland WAYLAND_DISPLAY=wayland-stall"
  else
    socket="/tmp/.X11-unix/X$n" environment="DISPLAY=:$n"
  fi
  if check "$what: started" start_fake_display "$socket" "$mode"; then
    takes_the_terminal "$mode" "$what" "$stalling $environment" "$stall_limit"
    check "$what: no dbus-launch left" dbus_launch_gone
  fi
  end_dbus_launch
  stop_x_session
done

# SIGINT and SIGTERM while SDL's start waits on a stalled X server and its dbus-launch:
# the game ends at once, dbus-launch with it. Not with ThreadSanitizer, which holds a
# signal's handler until the thread it came to leaves its system call: the main thread,
# in a read from dbus-launch, never does.
signals=(INT TERM)
[ "$sanitizer" = thread ] && signals=()
for signal in "${signals[@]}"; do
  what="SIG$signal while a stalled X display is started"
  session="stall$signal"
  n=$(free_display_number)
  start_fake_display "/tmp/.X11-unix/X$n" x-stall || { fail "$what: no socket"; continue; }
  start "$session" before="$stalling DISPLAY=:$n"
  if note_program "$session" && poll_until 5 display_tried && sleep 1; then
    kill "-$signal" "$noted_pid"
    check "$what: gone within a second" poll_until 1 gone "$noted_pid"
    check "$what: no dbus-launch left" poll_until 1 dbus_launch_gone
    ended_cleanly "$session" "$what"
  else
    fail "$what: the game never tried the display"
  fi
  t kill-session -t "$session" 2>/dev/null
  end_dbus_launch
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
