#!/usr/bin/env bash
# Fault drill: keys in bursts and in a storm on the game in a window (Xvfb). A line of
# fourteen keys and Enter, sent while the game reads nothing, fits the key buffer's
# fifteen and arrives whole; a sixteenth key is lost. Then random keys at over 1,000 a second for 10 seconds: the game does not
# crash, takes a command afterwards, and ends with exit code 0 when the window is closed.
# (The window loses keys that come while fifteen wait, as the key buffer must.)
#   window_key_storm_drill.sh DUNMARROW WINDOW_REFERENCE
set -u
program=$1
reference=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=window_drill_lib.sh
source "$here/window_drill_lib.sh"
# shellcheck source=storm_keys.sh
source "$here/storm_keys.sh"

start_x_session || exit 1
start_game_window || { finish; exit; }
check "the introduction" shows ""
xdotool key space
check "the first scene" shows " "

# Bursts while the game sits in a bell's quarter second and reads nothing, so every
# key of the burst waits in the key buffer. Fifteen keys all wait: LOOK only if none is
# lost (a lost z leaves the k to a Backspace, a lost Backspace leaves a z, a lost Return
# shows nothing). A sixteenth is lost: the Space after them would end the exits screen.
look_burst=(l o o k z z z z z BackSpace BackSpace BackSpace BackSpace BackSpace Return)
xdotool key ctrl+g
sleep 0.05
xdotool key --delay 0 "${look_burst[@]}"
check "burst of 15 keys in a bell: LOOK carried out, nothing lost" shows $' look\r'
xdotool key space
check "burst of 15 keys: a key ends the exits screen" shows $' look\r '
xdotool key ctrl+g
sleep 0.05
xdotool key --delay 0 "${look_burst[@]}" space
check "burst of 16 keys in a bell: LOOK carried out" shows $' look\r look\r'
sleep 0.5
check "burst of 16 keys: the sixteenth lost, the exits screen stays" shows $' look\r look\r'
xdotool key space
shows $' look\r look\r ' >/dev/null

# One stream of xdotool calls, paced to about 500 keys a second for 10 s; writes the
# number of keys sent to FILE.count. Three run at once: one xdotool alone cannot keep
# up on a busy machine.
storm_stream() {
  local file=$1 sent=0 call elapsed ahead start
  start=$(date +%s%N)
  while IFS= read -r call; do
    # shellcheck disable=SC2086  # one key a word
    xdotool key --delay 0 $call
    sent=$((sent + $(wc -w <<<"$call")))
    elapsed=$((($(date +%s%N) - start) / 1000000))
    ((elapsed >= 10000)) && break
    ahead=$((sent * 2 - elapsed))
    ((ahead > 0)) && sleep "$((ahead / 1000)).$(printf %03d $((ahead % 1000)))"
  done <"$file"
  echo "$sent" >"$file.count"
}
streams=()
for stream in a b c; do make_storm_calls xdotool 100 60 "$work/storm_$stream"; done
storm_start=$(date +%s%N)
for stream in a b c; do
  storm_stream "$work/storm_$stream" &
  streams+=($!)
done
started_pids=("${streams[@]}")
wait "${streams[@]}"
started_pids=()
took=$((($(date +%s%N) - storm_start) / 1000000))
sent=0
for stream in a b c; do sent=$((sent + $(cat "$work/storm_$stream.count"))); done
rate=$((sent * 1000 / (took > 0 ? took : 1)))
check "storm: $sent keys in $took ms, $rate a second, over 1,000 a second for 10 s" \
  test "$rate" -gt 1000 -a "$took" -ge 10000
check "storm: the game still running" kill -0 "$game_pid"
check "storm: the window still there" test -n "$(find_window Untitled 2)"

# What waits is read within a second or two. Two Returns: the first ends a key wait or
# the storm's last line, the second a screen that line may have called up.
sleep 2
xdotool key Return
sleep 0.3
xdotool key Return
sleep 0.3
xdotool type --delay 20 "look"
xdotool key Return
# Wherever the storm took the player, the exits screen's third row is the same.
check "storm: LOOK afterwards shows the exits screen" shows $' look\r' 3

note_game
wmctrl -c Untitled
ended_cleanly "closed after the storm"

finish
