#!/usr/bin/env bash
# Fault drill: keys in bursts and in a storm on the game in a window (Xvfb). A line of
# fourteen keys and Enter, sent while the game reads nothing, fits the key buffer's
# fifteen and arrives whole; a sixteenth key is lost. Then random keys at over 1,000 a
# second for 10 seconds (for longer, to the same 10,000 keys, where the harness cannot
# type that fast): the game does not crash, takes a command afterwards, and ends
# with exit code 0 when the window is closed. (The window loses keys that come while
# fifteen wait, as the key buffer must.) The storm's seed is printed; a seed given in
# DUNMARROW_STORM_SEED replays it.
#   window_key_storm_drill.sh DUNMARROW WINDOW_REFERENCE
set -u
program=$1
reference=$2
here=$(dirname "$0")
# shellcheck source=../shell/x_session.sh
source "$here/../shell/x_session.sh"
# shellcheck source=storm_keys.sh
source "$here/storm_keys.sh"
trap stop_x_session EXIT

start_x_session || exit 1
check "a window titled Untitled" start_window_program || { finish; exit; }
check "the introduction" shows ""
xdotool key space
check "the first scene" shows " "

# Bursts while the game sits in a bell's quarter second and reads nothing, so every
# key of the burst waits in the key buffer. Fifteen keys all wait: LOOK only if none is
# lost (a lost z leaves the k to a Backspace, a lost Backspace leaves a z, a lost Return
# shows nothing). A sixteenth is lost: the Space after them would end the exits screen.
# Nothing outside the game shows that it has taken the Ctrl+G and begun its bell, so the
# burst follows it by 50 ms, well inside the bell's 250.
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
check "burst of 16 keys: the sixteenth lost, the exits screen stays" holds_for 0.5 shows_now ""
xdotool key space
# The storm starts at the prompt, as the way back from it expects.
check "burst of 16 keys: a key ends the exits screen" shows $' look\r look\r '

# One stream of xdotool calls, paced to about 500 keys a second for 10 s; writes the
# number of keys sent to FILE.count. Three run at once: one xdotool alone cannot keep
# up on a busy machine. A stream slowed by the machine types on until it has sent its
# third of the storm's 10,000 keys, for up to a minute.
storm_stream() {
  local file=$1 sent=0 call next more start took
  start=$(now_ms)
  while IFS= read -r call; do
    # Behind the pace, up to four more calls' keys go with this one: larger writes.
    for ((more = 0; more < 4; more++)); do
      (($(now_ms) > start + (sent + (more + 1) * 100) * 2)) || break
      IFS= read -r next || break
      call+=" $next"
    done
    # shellcheck disable=SC2086  # one key a word
    xdotool key --delay 0 $call
    sent=$((sent + $(wc -w <<<"$call")))
    took=$(($(now_ms) - start))
    ((took >= 10000 && sent * 3 >= StormKeys || took >= 60000)) && break
    sleep_until_ms $((start + sent * 2))
  done <"$file"
  echo "$sent" >"$file.count"
}
seed_storm
for stream in a b c; do make_storm_calls xdotool 100 60 "$x_session_dir/storm_$stream"; done
storm_start=$(now_ms)
for stream in a b c; do
  storm_stream "$x_session_dir/storm_$stream" &
  started_pids+=($!)
done
wait "${started_pids[@]}"
started_pids=()
took=$(($(now_ms) - storm_start))
sent=0
for stream in a b c; do sent=$((sent + $(cat "$x_session_dir/storm_$stream.count"))); done
storm_typed "$sent" "$took"
check "storm: the game still running" kill -0 "$program_pid"
check "storm: the window still there" test -n "$(find_window Untitled 2)"

# At most fifteen keys wait after the storm, read within a quarter second or so, and
# keys sent while the buffer is full are lost: so the way back is sent until it works,
# for up to 10 s. Two Returns: the first ends a key wait or the storm's last line, the
# second a screen that line may have called up; then LOOK, whose exits screen has the
# same third row wherever the storm took the player.
back_to_look() {
  xdotool key Return Return
  xdotool type --delay 20 "look"
  xdotool key Return
  shows $' look\r' 3 2
}
check "storm: LOOK afterwards shows the exits screen" poll_until 10 back_to_look

note_window_program
wmctrl -c Untitled
window_ended_cleanly "closed after the storm"

finish
