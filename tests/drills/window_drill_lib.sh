# Helpers for the fault drills in the window: a private X server with a window manager
# (tests/window/x_session.sh), the game started as this script's child, its state told by
# screenshots compared with tests/window's reference pictures, and the checks of an end.
# Source it after setting `program` and `reference`; it sets a trap that removes what it
# made.

drills_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../window/x_session.sh
source "$drills_dir/../window/x_session.sh"
# shellcheck source=../check_lib.sh
source "$drills_dir/../check_lib.sh"
# For a build with the address sanitizer: leaks inside libraries SDL uses are not ours.
export LSAN_OPTIONS="suppressions=$drills_dir/../window/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
game_pid=""
window=""
started_pids=()  # other processes this script started, ended by pid on the way out

window_drill_cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$game_pid" ] && end_process "$game_pid"
  stop_x_session
  rm -rf "$work"
}
trap window_drill_cleanup EXIT


# Starts the game as a child of this script and waits for its window, focused.
start_game_window() {
  "$program" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(find_window Untitled 10)
  if [ -z "$window" ]; then
    fail "no window titled Untitled appeared"
    cat "$work/game.log"
    return 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
}

# Polls screenshots until the window shows what the game shows after KEYS (in either
# blink phase); with a ROW, that text row alone is compared. Up to 10 s.
shows() {
  local keys=$1 row=${2:-} tries=50 expected
  "$reference" adventure "$keys" "$work/expected" || return 1
  if [ -n "$row" ]; then  # 640 pixels of 3 bytes a line, 16 lines a row
    for expected in "$work/expected.0.rgb" "$work/expected.8.rgb"; do
      tail -c +$(((row - 1) * 16 * 640 * 3 + 1)) "$expected" | head -c $((16 * 640 * 3)) >"$expected.row"
    done
  fi
  while ((tries-- > 0)); do
    if screenshot "$window" "$work/shot.rgb"; then
      if [ -n "$row" ]; then
        tail -c +$(((row - 1) * 16 * 640 * 3 + 1)) "$work/shot.rgb" | head -c $((16 * 640 * 3)) >"$work/shot.rgb.row"
        cmp -s "$work/shot.rgb.row" "$work/expected.0.rgb.row" && return 0
        cmp -s "$work/shot.rgb.row" "$work/expected.8.rgb.row" && return 0
      else
        cmp -s "$work/shot.rgb" "$work/expected.0.rgb" && return 0
        cmp -s "$work/shot.rgb" "$work/expected.8.rgb" && return 0
      fi
    fi
    sleep 0.2
  done
  return 1
}

# Remembers what the game started, just before it is told to end.
note_game() {
  noted_descendants=""
  local stat pid ppid
  for stat in /proc/[0-9]*/stat; do
    read -r pid _ _ ppid _ 2>/dev/null <"$stat" || continue
    [ "$ppid" = "$game_pid" ] && noted_descendants+="$pid "
  done
}

# The game ends within 10 s with exit code 0, leaving no process and no sanitizer report.
ended_cleanly() {
  local what=$1 tries=200 code pid
  while kill -0 "$game_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.05; done
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "$what: the game did not end within 10 s"
    end_process "$game_pid"
    game_pid=""
    return
  fi
  wait "$game_pid"
  code=$?
  check "$what: exit code 0 (got $code)" test "$code" = 0
  check "$what: no process left" test ! -e "/proc/$game_pid"
  for pid in $noted_descendants; do
    check "$what: its child $pid gone" test ! -e "/proc/$pid"
  done
  if grep -qE 'Sanitizer|runtime error' "$work/game.log"; then
    fail "$what: sanitizer report"
    cat "$work/game.log"
  fi
  game_pid=""
}
