#!/usr/bin/env bash
# Fault drill: the game's terminal shrunk below 80 x 25 and grown back, at the
# introduction and at a line read. While small it shows the one-line request and
# nothing else; large again, the whole screen is back exactly as it was (characters and
# colours); keys typed meanwhile are not lost, and it ends with exit code 0.
#   resize_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

request="Please make this terminal at least 80 x 25."
session=resize

showing_only_request() { [ "$(screen "$session" | grep -v '^$')" = "$request" ]; }
# The request alone on the screen, within 10 s.
only_request() {
  poll_until 10 showing_only_request && return 0
  screen "$session"
  return 1
}

# Shrinks to each size and grows back to 80 x 25; WHERE names the state.
shrink_and_grow() {
  local where=$1 size
  screen_colours "$session" >"$work/large"
  for size in 79x25 80x24 50x10; do
    resize_pane "$session" "${size%x*}" "${size#*x}"
    check "$where, $size: the request alone" only_request
    resize_pane "$session" 80 25
    check "$where, back from $size: the whole screen again" wait_for_picture "$session" "$work/large"
  done
}

start "$session"
reach_introduction "$session" || { fail "no introduction"; finish; exit; }
shrink_and_grow "introduction"
reach_first_prompt "$session" || { fail "no first scene"; finish; exit; }
t send-keys -t "$session" -l "lo"
# The picture to come back to is the half-typed line's: taken before it shows, it
# would be another state's.
wait_for "$session" "> lo" >/dev/null || { fail "the half-typed line never showed"; finish; exit; }
shrink_and_grow "line read"

# Typed while small: the rest of LOOK and Enter; grown back, the exits screen. Once the
# terminal holds none of the keys, LOOK is carried out at once: the request must stay
# alone on the screen meanwhile.
resize_pane "$session" 60 20
check "shrunk to 60 x 20 at the line read: the request alone" only_request
t send-keys -t "$session" -l "ok"
t send-keys -t "$session" Enter
# Until the game has read the keys, the request staying alone proves nothing.
check "typed while small: the keys read" poll_until 5 nothing_typed_ahead "$session"
check "typed while small: the request still alone" holds_for 0.3 showing_only_request
resize_pane "$session" 80 25
check "typed while small: LOOK carried out" wait_for "$session" "Press any key..."
t send-keys -t "$session" Space
check "a key: the scene again" wait_for_prompt "$session"
check "a key: the title box again" wait_for "$session" "I                     Dunmarrow"

note_program "$session" || fail "no game process"
check "QUIT brings the end prompt" quit_game "$session"
ended_cleanly "$session" "quit after resizing"

finish
