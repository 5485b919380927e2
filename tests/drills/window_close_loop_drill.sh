#!/usr/bin/env bash
# Fault drill: the window's close, over and over, on a busy machine: Alt+F4, a click on
# the close button of the window manager's frame and wmctrl's close request, ROUNDS
# times each (default 50), sent as soon as the window shows or a moment later, while a
# CPU burner runs on each core. Every one must end with exit code 0 and not a word:
# a wake-up that SDL sends to the window, racing the window's end, once ended the game
# with an X error and exit code 1. The three ways run side by side, each on an X
# server and a window manager of its own, since a round spends most of its time
# waiting for its share of the busy cores.
#   window_close_loop_drill.sh DUNMARROW [ROUNDS]
set -u
program=$1
rounds=${2:-50}
# shellcheck source=../shell/x_session.sh
source "$(dirname "$0")/../shell/x_session.sh"
trap stop_x_session EXIT

close_by_alt_f4() { xdotool key alt+F4; }
# openbox's close button stands at the right of the title bar, above the drawing area.
close_by_button() { xdotool mousemove --window "$window" 631 -10 sleep 0.1 click 1; }
close_by_wmctrl() { wmctrl -i -c "$window"; }
# Ends the mouse's moves, the one under way included.
stop_mover() {
  rm -f "$x_session_dir/moving"
  wait "$mover" 2>/dev/null
}

# Closes the window ROUNDS times one WAY, on an X session of its own; counts the
# checks in its own passes and failures.
close_loop() {  # way
  local way=$1 ended=0 round what code
  # The burners are the whole drill's, ended by it alone.
  started_pids=()
  trap stop_x_session EXIT
  start_x_session || { fail "$way: no X session"; return; }
  for ((round = 1; round <= rounds; round++)); do
    what="$way, round $round"
    if ! start_window_program; then
      fail "$what: no window"
      end_process "$program_pid"
      program_pid=""
      continue
    fi
    # The mouse moves over the window meanwhile: the events it brings keep waking the
    # window's event loop, also just as the game ends.
    touch "$x_session_dir/moving"
    (while [ -e "$x_session_dir/moving" ]; do
      xdotool mousemove --window "$window" $((RANDOM % 640)) $((RANDOM % 400))
    done) 2>/dev/null &
    mover=$!
    # Now, or up to a fifth of a second later, while the game draws its first screens.
    sleep "0.$(printf %03d $((RANDOM % 200)))"
    note_window_program
    # The button is clicked with the mouse, which the mover would take away.
    [ "$way" = button ] && stop_mover
    "close_by_$way"
    # Only the failures are told one by one: 50 lines of "ok" say nothing.
    if poll_until 10 gone "$program_pid"; then
      wait "$program_pid"
      code=$?
      if [ "$code" = 0 ] && [ ! -s "$x_session_dir/program.log" ]; then
        ended=$((ended + 1))
      else
        fail "$what: exit code $code, said: $(cat "$x_session_dir/program.log")"
      fi
    else
      fail "$what: still running 10 s after the close"
      end_process "$program_pid"
    fi
    stop_mover
    program_pid=""
  done
  check "$way: $ended of $rounds closes ended with exit code 0 and nothing said" test "$ended" = "$rounds"
}

tallies=$(mktemp -d)
burners=$(nproc)
for ((i = 0; i < burners; i++)); do
  bash -c 'while :; do :; done' &
  started_pids+=($!)
done

started=$(now_ms)
ways=(alt_f4 button wmctrl)
loops=()
for way in "${ways[@]}"; do
  (
    close_loop "$way"
    echo "$passes $failures" >"$tallies/$way"
  ) >"$tallies/$way.log" 2>&1 &
  loops+=($!)
done
wait "${loops[@]}"
for way in "${ways[@]}"; do
  cat "$tallies/$way.log"
  if read -r way_passes way_failures <"$tallies/$way" 2>/dev/null; then
    passes=$((passes + way_passes))
    failures=$((failures + way_failures))
  else
    fail "$way: its loop ended before its tally"
  fi
done
rm -rf "$tallies"
echo "$((${#ways[@]} * rounds)) closes in $(($(now_ms) - started)) ms"

finish
