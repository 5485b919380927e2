#!/usr/bin/env bash
# Plain text against what nohup and a script's shell do to it: a signal ignored at
# start stays ignored.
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

finish
