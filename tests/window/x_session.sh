# A private X server (Xvfb) with a window manager (openbox) for the window's end-to-end
# test and benchmarks. Source it; start_x_session starts both and exports DISPLAY,
# stop_x_session stops what it started, by process id. Needs xvfb, openbox, wmctrl and
# xdotool (scripts/setup installs them).

x_server_pid=""
window_manager_pid=""
x_session_dir=""

# Polls COMMAND every 50 ms until it succeeds or SECONDS run out.
poll_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  while ((tries-- > 0)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

start_x_session() {
  x_session_dir=$(mktemp -d)
  # Xvfb picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$x_session_dir/display" \
    >"$x_session_dir/xvfb.log" 2>&1 &
  x_server_pid=$!
  if ! poll_until 10 test -s "$x_session_dir/display"; then
    echo "Xvfb did not start:" >&2
    cat "$x_session_dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$x_session_dir/display")"
  unset XAUTHORITY WAYLAND_DISPLAY
  openbox --sm-disable >"$x_session_dir/openbox.log" 2>&1 &
  window_manager_pid=$!
  if ! poll_until 10 wmctrl -m; then
    echo "openbox did not start:" >&2
    cat "$x_session_dir/openbox.log" >&2
    return 1
  fi
}

stop_x_session() {
  [ -n "$window_manager_pid" ] && end_process "$window_manager_pid"
  [ -n "$x_server_pid" ] && end_process "$x_server_pid"
  window_manager_pid=""
  x_server_pid=""
  [ -n "$x_session_dir" ] && rm -rf "$x_session_dir"
  x_session_dir=""
}

# The id of the window titled NAME once it is mapped, within SECONDS.
find_window() {
  local name=$1 seconds=${2:-10}
  timeout "$seconds" xdotool search --sync --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1
}

# The id of the top-level window titled NAME as the window manager lists it, within
# SECONDS. (SDL's message boxes carry their title only where wmctrl looks.)
find_managed_window() {
  local name=$1 seconds=${2:-10} tries
  tries=$((seconds * 20))
  while ((tries-- > 0)); do
    local id
    id=$(wmctrl -l | awk -v name="$name" '{ title = $0; sub(/^[^ ]+ +[^ ]+ +[^ ]+ /, "", title) } title == name { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Gives window ID (as wmctrl lists it) the focus, and waits until it has it.
activate_window() {
  wmctrl -i -a "$1"
  poll_until 5 test "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))"
}

# Ends process PID: politely, then for good after a second.
end_process() {
  local pid=$1 tries=20
  kill "$pid" 2>/dev/null || return 0
  while kill -0 "$pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

# Raw RGB of a window's drawing area into FILE.
screenshot() {
  import -silent -window "$1" -depth 8 "rgb:$2" 2>/dev/null
}
