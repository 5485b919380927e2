#!/usr/bin/env bash
# Fault drill: keys in bursts and in a storm on the game in a terminal (tmux).
# Bursts: lines typed faster than the game reads arrive whole, beyond the key buffer's
# fifteen too, since the terminal is read only while the buffer has room. Storm: random
# keys at over 1,000 a second for 10 seconds; the game works through them, still takes a
# command afterwards, and ends with exit code 0.
#   terminal_key_storm_drill.sh DUNMARROW
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"
# shellcheck source=storm_keys.sh
source "$here/storm_keys.sh"

to_first_prompt() {
  wait_for "$1" "Will you continue...." || return 1
  t send-keys -t "$1" Space
  wait_for "$1" "Dunmarrow" && wait_for_prompt "$1"
}
xs() { printf 'X%.0s' $(seq "$1"); }
bspaces() { local i; for ((i = 0; i < $1; i++)); do echo BSpace; done; }

# ---- Bursts at the prompt, each in one send ----
session=burst
start_game "$session"
to_first_prompt "$session" || { fail "burst: no first prompt"; finish; exit; }

# label, and the keys of the burst (one tmux key or literal a word), sent together;
# each ends with LOOK only if no key was lost: a lost X leaves the K to a Backspace, a
# lost Backspace leaves an X, a lost Enter shows nothing. Each comes while the game
# sits in a bell's quarter second and reads nothing, so the key buffer fills.
burst_cases=(
  "14 keys and Enter|look $(xs 5) $(bspaces 5 | paste -sd' ') Enter"
  "40 keys and Enter|look $(xs 18) $(bspaces 18 | paste -sd' ') Enter"
  "200 keys and Enter|look $(xs 98) $(bspaces 98 | paste -sd' ') Enter"
)
for row in "${burst_cases[@]}"; do
  IFS='|' read -r what keys <<<"$row"
  t send-keys -t "$session" C-g
  sleep 0.05
  # shellcheck disable=SC2086  # one key a word
  t send-keys -t "$session" -- $keys
  check "burst of $what: LOOK carried out, nothing lost" wait_for "$session" "Press any key..." 15
  t send-keys -t "$session" Space
  wait_for_prompt "$session" >/dev/null
done
# A line of 14 and one of 40 characters in one send each, echoed in full.
for length in 14 40; do
  line=$(printf 'abcdefghij%.0s' 1 2 3 4 | cut -c1-"$length")
  t send-keys -t "$session" -l -- "$line"
  check "burst of $length characters echoed in full" wait_for "$session" "> $line" 10
  t send-keys -t "$session" Enter
  wait_for_prompt "$session" >/dev/null
done
note_game "$session" || fail "burst: no game process"
type_line "$session" "quit"
wait_for "$session" "Press any key to continue" >/dev/null
t send-keys -t "$session" Space
ended_cleanly "$session" "quit after the bursts"

# ---- The storm ----
session=storm
start_game "$session"
to_first_prompt "$session" || { fail "storm: no first prompt"; finish; exit; }
note_game "$session" || fail "storm: no game process"

make_storm_calls tmux 100 130 "$work/storm_keys"
sent=0
storm_start=$(date +%s%N)
while IFS= read -r call; do
  # shellcheck disable=SC2086  # one key a word
  t send-keys -t "$session" -- $call
  sent=$((sent + $(wc -w <<<"$call")))
  # Paced to about 1,100 keys a second, for 10 seconds: every key sent is read
  # later, at the line editor's pace, so no more than needed.
  elapsed=$((($(date +%s%N) - storm_start) / 1000000))
  ((elapsed >= 10000)) && break
  target=$((sent * 10 / 11))
  ahead=$((target - elapsed))
  ((ahead > 0)) && sleep "$((ahead / 1000)).$(printf %03d $((ahead % 1000)))"
done <"$work/storm_keys"
took=$((($(date +%s%N) - storm_start) / 1000000))
rate=$((sent * 1000 / (took > 0 ? took : 1)))
check "storm: $sent keys in $took ms, $rate a second, over 1,000 a second for 10 s" \
  test "$rate" -gt 1000 -a "$took" -ge 10000
check "storm: the game still running" test -e "/proc/$noted_pid"

# The game reads a line at about a hundred keys a second, so the storm waits in the
# terminal for a minute or two. Drained when the screen stays the same for two seconds
# (a line at its 255 bytes echoes nothing until Enter, which comes every fifty keys or so).
drained() {
  local before after tries=$((${1} * 2)) still=0
  before=$(screen "$session")
  while ((tries-- > 0)); do
    sleep 0.5
    after=$(screen "$session")
    if [ "$after" = "$before" ]; then
      ((++still >= 4)) && return 0
    else
      still=0
    fi
    before=$after
    [ -e "/proc/$noted_pid" ] || return 1
  done
  return 1
}
drain_start=$(date +%s)
check "storm: worked through within 240 s" drained 240
echo "storm: drained in $(($(date +%s) - drain_start)) s"
# Two Enters: the first ends a key wait or the storm's last line, the second a screen
# that line may have called up; then the prompt stands empty.
t send-keys -t "$session" Enter
sleep 0.3
t send-keys -t "$session" Enter
wait_for "$session" "Dunmarrow" >/dev/null
type_line "$session" "look"
check "storm: LOOK afterwards shows the exits screen" wait_for "$session" "Press any key..."
t send-keys -t "$session" Space
wait_for_prompt "$session" >/dev/null
type_line "$session" "quit"
wait_for "$session" "Press any key to continue" >/dev/null
t send-keys -t "$session" Space
ended_cleanly "$session" "quit after the storm"

finish
