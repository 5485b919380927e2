#!/usr/bin/env bash
# Fault drill: keys in bursts and in a storm on the game in a terminal (tmux).
# Bursts: lines typed faster than the game reads arrive whole, beyond the key buffer's
# fifteen too, since the terminal presentation keeps keys typed ahead. Storm: random
# keys at over 1,000 a second for 10 seconds (for longer, to the same 10,000 keys, where
# the harness cannot type that fast); the game works through them, still takes a
# command afterwards, and ends with exit code 0. The storm's seed is printed; a seed given
# in DUNMARROW_STORM_SEED replays it.
#   terminal_key_storm_drill.sh DUNMARROW
set -u
program=$1
here=$(dirname "$0")
# shellcheck source=game_in_tmux.sh
source "$here/game_in_tmux.sh"
# shellcheck source=storm_keys.sh
source "$here/storm_keys.sh"

xs() { printf 'X%.0s' $(seq "$1"); }
bspaces() { printf 'BSpace %.0s' $(seq "$1"); }

# ---- Bursts at the prompt, each in one send ----
session=burst
start "$session"
reach_first_prompt "$session" || { fail "burst: no first prompt"; finish; exit; }

# label, and the keys of the burst (one tmux key or literal a word), sent together;
# each ends with LOOK only if no key was lost: a lost X leaves the K to a Backspace, a
# lost Backspace leaves an X, a lost Enter shows nothing. Each is sent right behind a
# Ctrl+G: the game takes that first and sits in the bell's quarter second reading
# nothing, so the key buffer fills and the rest waits in the terminal.
burst_cases=(
  "14 keys and Enter|look $(xs 5) $(bspaces 5) Enter"
  "40 keys and Enter|look $(xs 18) $(bspaces 18) Enter"
  "200 keys and Enter|look $(xs 98) $(bspaces 98) Enter"
)
for row in "${burst_cases[@]}"; do
  IFS='|' read -r what keys <<<"$row"
  t send-keys -t "$session" C-g
  # shellcheck disable=SC2086  # one key a word
  t send-keys -t "$session" -- $keys
  check "burst of $what: LOOK carried out, nothing lost" wait_for "$session" "Press any key..." 15
  t send-keys -t "$session" Space
  check "burst of $what: the prompt again" wait_for_prompt "$session"
done
# A line of 14 and one of 40 characters in one send each, echoed in full.
for length in 14 40; do
  line=$(printf 'abcdefghij%.0s' 1 2 3 4 | cut -c1-"$length")
  t send-keys -t "$session" -l -- "$line"
  check "burst of $length characters echoed in full" wait_for "$session" "> $line"
  t send-keys -t "$session" Enter
  check "burst of $length characters: the prompt again" wait_for_prompt "$session"
done
note_program "$session" || fail "burst: no game process"
check "after the bursts: QUIT brings the end prompt" quit_game "$session"
ended_cleanly "$session" "quit after the bursts"

# ---- The storm ----
session=storm
start "$session"
reach_first_prompt "$session" || { fail "storm: no first prompt"; finish; exit; }
note_program "$session" || fail "storm: no game process"

seed_storm
make_storm_calls tmux 100 130 "$work/storm_keys"
sent=0
storm_start=$(now_ms)
while IFS= read -r call; do
  # Behind the pace, up to four more calls' keys go with this one: larger writes.
  for ((more = 0; more < 4; more++)); do
    (($(now_ms) > storm_start + (sent + (more + 1) * 100) * 10 / 11)) || break
    IFS= read -r next || break
    call+=" $next"
  done
  # shellcheck disable=SC2086  # one key a word
  t send-keys -t "$session" -- $call
  sent=$((sent + $(wc -w <<<"$call")))
  # Paced to about 1,100 keys a second, for 10 seconds: every key sent is read later,
  # at the line editor's pace, so no more than needed. A harness slowed by a busy
  # machine types on until the storm's 10,000 keys are sent, for up to a minute.
  took=$(($(now_ms) - storm_start))
  ((took >= 10000 && sent >= StormKeys || took >= 60000)) && break
  sleep_until_ms $((storm_start + sent * 10 / 11))
done <"$work/storm_keys"
storm_typed "$sent" $(($(now_ms) - storm_start))
check "storm: the game still running" test -e "/proc/$noted_pid"

# The game reads a line at about a hundred keys a second, so the storm waits, what the
# terminal presentation keeps of it (4,096 keys; the rest is lost as a full key buffer
# loses keys), for up to a minute. Worked through once the terminal holds none of it and
# the screen stays the same for half a second: a line the storm types changes the
# screen with nearly every key, and ends in an Enter every fifty keys or so.
screen_is() { [ "$(screen "$session")" = "$1" ]; }
screen_still() { holds_for 0.5 screen_is "$(screen "$session")"; }
worked_through() {
  [ -e "/proc/$noted_pid" ] || return 0  # no use waiting: the next check fails
  [ "$(typed_ahead "$session")" = 0 ] && screen_still
}
drain_start=$(now_ms)
check "storm: worked through within 240 s" poll_until 240 worked_through
echo "storm: worked through in $((($(now_ms) - drain_start) / 1000)) s"
check "storm: the game still running after it" test -e "/proc/$noted_pid"
# Two Enters: the first ends a key wait or the storm's last line, the second a screen
# that line may have called up; then the prompt stands empty.
t send-keys -t "$session" Enter Enter
wait_for "$session" "Dunmarrow" >/dev/null
type_line "$session" "look"
check "storm: LOOK afterwards shows the exits screen" wait_for "$session" "Press any key..."
t send-keys -t "$session" Space
check "storm: the prompt after LOOK" wait_for_prompt "$session"
check "storm: QUIT brings the end prompt" quit_game "$session"
ended_cleanly "$session" "quit after the storm"

finish
