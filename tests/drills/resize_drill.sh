#!/usr/bin/env bash
# Fault drill: the game's terminal shrunk below 80 x 25 and grown back, at the
# introduction and at a line read. While small it shows the one-line request and
# nothing else; large again, the whole screen is back exactly as it was (characters and
# colours); keys typed meanwhile are not lost, and it ends with exit code 0.
#   resize_drill.sh DUNMARROW
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"

request="Please make this terminal at least 80 x 25."
session=resize

# Polls until the pane shows exactly the picture in FILE (with colours), for up to 10 s.
shows_again() {
  local tries=200
  while ((tries-- > 0)); do
    cmp -s "$1" <(t capture-pane -p -e -t "$session") && return 0
    sleep 0.05
  done
  diff "$1" <(t capture-pane -p -e -t "$session") | head -20
  return 1
}
# The request alone on the screen.
only_request() {
  local tries=200
  while ((tries-- > 0)); do
    [ "$(screen "$session" | grep -v '^$')" = "$request" ] && return 0
    sleep 0.05
  done
  screen "$session"
  return 1
}

# Shrinks to each size and grows back to 80 x 25; WHERE names the state.
shrink_and_grow() {
  local where=$1 size
  t capture-pane -p -e -t "$session" >"$work/large"
  for size in 79x25 80x24 50x10; do
    t resize-window -t "$session" -x "${size%x*}" -y "${size#*x}"
    check "$where, $size: the request alone" only_request
    t resize-window -t "$session" -x 80 -y 25
    check "$where, back from $size: the whole screen again" shows_again "$work/large"
  done
}

start_game "$session"
wait_for "$session" "Will you continue...." || { fail "no introduction"; finish; exit; }
shrink_and_grow "introduction"
t send-keys -t "$session" Space
if ! { wait_for "$session" "Dunmarrow" && wait_for_prompt "$session"; }; then
  fail "no first scene"
  finish
  exit
fi
t send-keys -t "$session" -l "lo"
wait_for "$session" "> lo" >/dev/null
shrink_and_grow "line read"

# Typed while small: the rest of LOOK and Enter; grown back, the exits screen.
t resize-window -t "$session" -x 60 -y 20
only_request >/dev/null
t send-keys -t "$session" -l "ok"
t send-keys -t "$session" Enter
sleep 0.3
check "typed while small: the request still alone" only_request
t resize-window -t "$session" -x 80 -y 25
check "typed while small: LOOK carried out" wait_for "$session" "Press any key..."
t send-keys -t "$session" Space
check "a key: the scene again" wait_for_prompt "$session"
check "a key: the title box again" wait_for "$session" "I                     Dunmarrow"

note_game "$session" || fail "no game process"
type_line "$session" "quit"
wait_for "$session" "Press any key to continue" >/dev/null
t send-keys -t "$session" Space
ended_cleanly "$session" "quit after resizing"

finish
