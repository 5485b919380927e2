# shellcheck shell=bash disable=SC2154  # `program` and `reference` are the sourcing test's
# A private X server (Xvfb) with a window manager (openbox), and the program under test
# in a window on it, for the window's tests, drills and benchmarks. Source it; sourcing
# starts nothing. start_x_session starts both servers and exports DISPLAY; stop_x_session
# ends, by process id, the program, every pid in started_pids and the servers, and removes
# what was written: a test sets `trap stop_x_session EXIT`. Needs xvfb, openbox, wmctrl,
# xdotool and imagemagick (scripts/setup installs them).
#
# Displays that do not answer, for the window's drills: a socket that accepts and stays
# silent or hangs up (start_fake_display), an X server that refuses whoever lacks its
# cookie (start_refusing_x_server), and an X server stopped (stop_x_server).
#
# The program's state is told by screenshots compared pixel for pixel with the pictures
# that `reference` (tests/window's window_reference) renders for `game` after given keys.

x_session_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=checks.sh
source "$x_session_lib_dir/checks.sh"

x_server_pid=""
window_manager_pid=""
x_session_dir=""
program_pid=""
window=""
started_pids=()

start_x_session() {
  make_x_session_dir
  # Xvfb picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$x_session_dir/display" \
    >"$x_session_dir/xvfb.log" 2>&1 &
  x_server_pid=$!
  if ! poll_until 10 test -s "$x_session_dir/display"; then
    echo "Xvfb did not start:" >&2
    cat "$x_session_dir/xvfb.log" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$x_session_dir/display")"
  export DISPLAY
  unset XAUTHORITY WAYLAND_DISPLAY
  # Ready only once its start-up is done, which it says by running the --startup command:
  # a window mapped while it still starts may never be shown (SDL then waits for good).
  rm -f "$x_session_dir/openbox-ready"
  openbox --sm-disable --startup "touch $x_session_dir/openbox-ready" >"$x_session_dir/openbox.log" 2>&1 &
  window_manager_pid=$!
  if ! poll_until 10 test -e "$x_session_dir/openbox-ready" || ! poll_until 10 wmctrl -m; then
    echo "openbox did not start:" >&2
    cat "$x_session_dir/openbox.log" >&2
    return 1
  fi
}

stop_x_session() {
  local pid
  # A stopped server ends only once continued.
  [ -n "$x_server_pid" ] && kill -CONT "$x_server_pid" 2>/dev/null
  for pid in "${started_pids[@]}"; do end_process "$pid"; done
  started_pids=()
  [ -n "$program_pid" ] && end_process "$program_pid"
  [ -n "$window_manager_pid" ] && end_process "$window_manager_pid"
  [ -n "$x_server_pid" ] && end_process "$x_server_pid"
  program_pid=""
  window_manager_pid=""
  x_server_pid=""
  [ -n "$x_session_dir" ] && rm -rf "$x_session_dir"
  x_session_dir=""
  return 0
}

gone() { ! kill -0 "$1" 2>/dev/null; }

# Ends process PID: politely, then for good after a second.
end_process() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  poll_until 1 gone "$pid" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}

# ---- Displays that do not answer ----

# The session's temporary folder, made where there is none yet.
make_x_session_dir() { [ -n "$x_session_dir" ] || x_session_dir=$(mktemp -d); }

# A display number with nothing behind it: no socket, in the file system or the
# abstract namespace, and no lock file.
free_display_number() {
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
    echo "$n"
    return 0
  done
  return 1
}

# Starts a server that is none at the local socket PATH: it accepts each connection and
# then stays silent (MODE silent) or hangs up at once (MODE hangup). Each connection it
# accepted is a line in $x_session_dir/fake_display.log.
start_fake_display() {
  local path=$1 mode=$2
  make_x_session_dir
  mkdir -p "$(dirname "$path")"
  python3 "$x_session_lib_dir/fake_display.py" "$path" "$mode" >>"$x_session_dir/fake_display.log" 2>&1 &
  started_pids+=($!)
  poll_until 5 test -S "$path"
}
# The number of connections the fake displays have accepted so far.
fake_display_connections() {
  grep -c accepted "$x_session_dir/fake_display.log" 2>/dev/null || echo 0
}

# Starts an X server, without a window manager, that lets in only the holders of a cookie
# kept in $x_session_dir/cookie: a program started without XAUTHORITY naming it is
# refused. Exports DISPLAY.
start_refusing_x_server() {
  local n
  make_x_session_dir
  n=$(free_display_number) || return 1
  xauth -q -f "$x_session_dir/cookie" 2>/dev/null add ":$n" MIT-MAGIC-COOKIE-1 "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
  Xvfb ":$n" -auth "$x_session_dir/cookie" -screen 0 1024x768x24 -nolisten tcp >"$x_session_dir/xvfb.log" 2>&1 &
  x_server_pid=$!
  DISPLAY=":$n"
  export DISPLAY
  if ! XAUTHORITY="$x_session_dir/cookie" poll_until 10 xdotool getdisplaygeometry; then
    echo "Xvfb did not start:" >&2
    cat "$x_session_dir/xvfb.log" >&2
    return 1
  fi
}

# Stops the X server (SIGSTOP): it still takes connections, and answers none of them.
# stop_x_session continues it before it ends it.
stop_x_server() { kill -STOP "$x_server_pid"; }
continue_x_server() { kill -CONT "$x_server_pid"; }

# The id of the window titled NAME once it is mapped, within SECONDS.
find_window() {
  local name=$1 seconds=${2:-10}
  timeout "$seconds" xdotool search --sync --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1
}

# The id of the top-level window titled NAME as the window manager lists it, within
# SECONDS. (SDL's message boxes carry their title only where wmctrl looks.)
managed_window_id() {  # fails when there is none
  wmctrl -l | awk -v name="$1" '{ title = $0; sub(/^[^ ]+ +[^ ]+ +[^ ]+ /, "", title) }
    title == name { print $1; found = 1; exit } END { exit !found }'
}
find_managed_window() {
  local name=$1 seconds=${2:-10}
  poll_until "$seconds" managed_window_id "$name" && managed_window_id "$name"
}

# Gives window ID (as wmctrl lists it) the focus, and waits until it has it.
has_focus() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }
activate_window() {
  wmctrl -i -a "$1"
  poll_until 5 has_focus "$1"
}

# Raw RGB of a window's drawing area into FILE.
screenshot() {
  import -silent -window "$1" -depth 8 "rgb:$2" 2>/dev/null
}

# ---- The program under test in a window ----

# Starts the program as this script's child and waits for its window, focused; fails,
# with the program's output, when none comes. In a build with the address sanitizer,
# leaks inside the libraries SDL uses are not the program's (lsan.supp, which
# scripts/test gives every test; given here too when the caller has not), and a program
# that ends cleanly says nothing of them: not even their count.
start_window_program() {
  local lsan=${LSAN_OPTIONS:-}
  [[ $lsan == *suppressions=* ]] || lsan="suppressions=$x_session_lib_dir/lsan.supp${lsan:+:$lsan}"
  [[ $lsan == *print_suppressions=* ]] || lsan+=":print_suppressions=0"
  # With SIGINT's default action: this shell, without job control, starts a background
  # job with it ignored, and the game keeps a signal ignored at start ignored.
  LSAN_OPTIONS=$lsan env --default-signal=INT "$program" >"$x_session_dir/program.log" 2>&1 &
  program_pid=$!
  window=$(find_window Untitled 10)
  if [ -z "$window" ]; then
    echo "--- no window titled Untitled appeared"
    cat "$x_session_dir/program.log"
    return 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
}

# One text row of 16 pixel lines, 640 pixels of 3 bytes each, of a raw picture.
picture_row() {  # file, row
  tail -c +$((($2 - 1) * 16 * 640 * 3 + 1)) "$1" | head -c $((16 * 640 * 3))
}
shows_now() {  # keys' pictures made; row or empty
  local dir=$x_session_dir phase
  screenshot "$window" "$dir/shot.rgb" || return 1
  for phase in 0 8; do
    if [ -n "$1" ]; then
      cmp -s <(picture_row "$dir/shot.rgb" "$1") <(picture_row "$dir/expected.$phase.rgb" "$1") && return 0
    else
      cmp -s "$dir/shot.rgb" "$dir/expected.$phase.rgb" && return 0
    fi
  done
  return 1
}

# Polls screenshots until the window shows what `game` shows after KEYS (in either blink
# phase), for up to SECONDS (default 10); with a ROW, that text row alone is compared. A
# window that never shows it leaves both pictures as PNG files in the temporary folder.
shows() {
  local keys=$1 row=${2:-} seconds=${3:-10} saved
  "$reference" "${game:-adventure}" "$keys" "$x_session_dir/expected" || return 1
  poll_until "$seconds" shows_now "$row" && return 0
  saved=${TMPDIR:-/tmp}/window_test.$$.$(now_ms)
  convert -size 640x400 -depth 8 "rgb:$x_session_dir/shot.rgb" "$saved.shot.png" 2>/dev/null
  convert -size 640x400 -depth 8 "rgb:$x_session_dir/expected.0.rgb" "$saved.expected.png" 2>/dev/null
  echo "--- never showed the expected picture: last screenshot $saved.shot.png, expected $saved.expected.png"
  return 1
}

# Remembers what the program started, just before it is told to end.
note_window_program() {
  noted_descendants=$(descendants_of "$program_pid")
}

# The program ends within 10 s with its exit code (default 0), leaving no process and no
# sanitizer report.
window_ended_cleanly() {
  local what=$1 expected=${2:-0} code pid
  if ! poll_until 10 gone "$program_pid"; then
    fail "$what: the program did not end within 10 s"
    end_process "$program_pid"
    program_pid=""
    return
  fi
  wait "$program_pid"
  code=$?
  check "$what: exit code $expected (got $code)" test "$code" = "$expected" || cat "$x_session_dir/program.log"
  check "$what: no process left" test ! -e "/proc/$program_pid"
  for pid in ${noted_descendants:-}; do
    check "$what: its child $pid gone" test ! -e "/proc/$pid"
  done
  check "$what: no sanitizer report" no_sanitizer_report "$x_session_dir/program.log"
  program_pid=""
  noted_descendants=""
}
