#!/usr/bin/env bash
# Plain text against what nohup, a script's shell and hostile input and output do to
# it: a signal ignored at start stays ignored; input full of bells or noise, and a
# reader that stops reading, never keep SIGTERM, SIGINT or SIGHUP from ending the game
# within a second; a read or a write that fails is said in one line on standard error,
# with exit status 1.
#   plain_faults_test.sh DUNMARROW
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/checks.sh
source "$here/../shell/checks.sh"
game=$1
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The game started by COMMAND (words before the game, as `nohup`), reading the pipe
# $work/in, which this script holds open on descriptor 3, and writing to OUTPUT. A
# shell without job control starts a background job with SIGINT ignored: the game
# gets the signals' default actions, and COMMAND may then ignore one.
start_game() {  # output, command words...
  local output=$1
  shift
  rm -f "$work/in"
  mkfifo "$work/in"
  # Emptied here, before the game starts: the redirection below runs in the background
  # job, and a poll of the output could read the last case's prompts before it.
  [ -p "$output" ] || : >"$output"
  env --default-signal=INT,TERM,HUP -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$@" "$game" --plain \
    <"$work/in" >"$output" 2>"$work/err" &
  pid=$!
  exec 3>"$work/in"
}
running() { ! process_gone "$pid"; }
# The game's exit status once it has ended; the game is killed where it has not
# within SECONDS.
ended_within() {  # seconds
  if ! poll_until "$1" process_gone "$pid"; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    exec 3>&-
    echo "--- still running $1 s later"
    return 1
  fi
  wait "$pid"
  echo $? >"$work/code"
  pid=""
  exec 3>&-
}
exit_status_is() { [ "$(cat "$work/code")" = "$1" ] || { echo "--- exit status $(cat "$work/code")"; return 1; }; }
prompts_shown() { [ "$(grep -c '^> ' "$work/out")" -ge "$1" ]; }

# ---- A signal ignored at start stays ignored ----

# nohup ignores SIGHUP; a shell's `trap ''` any signal, and a shell without job control
# SIGINT for a background job.
ignored_at_start() {  # signal, the words that start the game with it ignored...
  local signal=$1
  shift
  start_game "$work/out" "$@"
  echo >&3
  poll_until 10 prompts_shown 1 || { echo "--- never came to the prompt"; ended_within 0; return 1; }
  kill -s "$signal" "$pid"
  holds_for 0.5 running || { echo "--- ended by SIG$signal"; ended_within 0; return 1; }
  printf 'quit\n\n' >&3
  ended_within 10 && exit_status_is 0 && grep -qx 'Press any key to continue' "$work/out"
}
check "nohup: SIGHUP ignored, the game plays on to its end" ignored_at_start HUP nohup
for signal in INT TERM; do
  check "trap '' $signal: SIG$signal ignored, the game plays on to its end" \
    ignored_at_start "$signal" bash -c "trap '' $signal; exec \"\$@\"" -
done

# ---- Input that must not hold a signal up ----

# A line of 4,000 bells, the bell a key of the line editor: no pause for any of them.
bells_then_signal() {
  start_game "$work/out"
  { echo; head -c 4000 /dev/zero | tr '\0' '\a'; echo; } >&3
  check "a line of 4,000 bells is taken at once, not a quarter second each" poll_until 2 prompts_shown 2
  kill -TERM "$pid"
  ended_within 1 && exit_status_is 0
}
check "4,000 bells, then SIGTERM: the game ends within a second, exit 0" bells_then_signal

# Noise (fixed seed) with the letters of the commands that end the game (QUIT, Q, END,
# EXIT) left out, so that only the end of the input or a signal ends it.
noise() {  # kilobytes
  python3 -c '
import random, sys
noise = random.Random(32).randbytes(int(sys.argv[1]) << 10)
sys.stdout.buffer.write(noise.translate(None, b"qQdDxX"))' "$1"
}
# A quarter megabyte holds some 1,000 bells: 250 s of pauses where each had its quarter
# second. Without them the game takes it in a fraction of a second, some seconds with
# the thread sanitizer on a busy machine.
noise 256 >"$work/noise"
noise_to_its_end() {
  env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$game" --plain <"$work/noise" >"$work/out" 2>"$work/err" &
  pid=$!
  ended_within 60 && exit_status_is 0
}
check "256 KB of noise: taken whole, and its end ends the game (within 60 s), exit 0" noise_to_its_end

# Noise fed without end, so that the signal comes while the game is busy with it
# however fast the machine takes a megabyte.
noise 1024 >"$work/noise"
noise_then_signal() {
  start_game "$work/out"
  (while cat "$work/noise"; do :; done) >&3 2>/dev/null &
  local feeder=$! size
  poll_until 10 test -s "$work/out"
  size=$(stat -c %s "$work/out")
  sleep 0.2
  running && (($(stat -c %s "$work/out") > size)) ||
    { echo "--- the game was not busy with the noise: the case proves nothing"; ended_within 0; kill "$feeder"; return 1; }
  kill -TERM "$pid"
  ended_within 1
  local ended=$?
  kill "$feeder" 2>/dev/null
  wait "$feeder" 2>/dev/null
  [ "$ended" = 0 ] && exit_status_is 0
}
check "noise without end, SIGTERM while the game is busy with it: it ends within a second, exit 0" noise_then_signal

# ---- A reader that stops reading ----

# The output goes to a pipe that this script holds open and never reads; 300 help
# screens fill it many times over.
stalled_then_signal() {  # signal
  rm -f "$work/stalled"
  mkfifo "$work/stalled"
  exec 4<>"$work/stalled"
  start_game "$work/stalled"
  { echo; for _ in $(seq 300); do printf 'help\n\n'; done; } >&3
  sleep 1
  running || { echo "--- the game ended with no one reading"; exec 4<&-; return 1; }
  kill -s "$1" "$pid"
  ended_within 1
  local ended=$?
  exec 4<&-
  [ "$ended" = 0 ] && exit_status_is 0
}
for signal in TERM INT HUP; do
  check "a reader that stops reading, then SIG$signal: the game ends within a second, exit 0" \
    stalled_then_signal "$signal"
done

# ---- Failed reads and writes ----

run_plain() {  # a redirection for the shell, as `< /`
  env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 bash -c "exec \"\$0\" --plain <\"\$1\" $1" \
    "$game" "$work/commands" >"$work/out" 2>"$work/err"
  echo $? >"$work/code"
}
{ echo; for _ in $(seq 300); do printf 'help\n\n'; done; printf 'quit\n\n'; } >"$work/commands"
# One line on standard error that names the failure, and exit status 1.
check_failures_said_once run_plain \
  "standard input a directory|0< /|read error: Is a directory" \
  "standard output closed|>&-|write error: Bad file descriptor" \
  "standard output full (/dev/full)|> /dev/full|write error: No space left on device"
# A reader that goes (head): the writes after it fail with EPIPE.
env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$game" --plain <"$work/commands" 2>"$work/err" | head -c 100 >/dev/null
echo "${PIPESTATUS[0]}" >"$work/code"
check "a reader that goes: one line on standard error, exit status 1" said_once "write error: Broken pipe"

finish
