#!/usr/bin/env bash
# Fault drill: a terminal that stops reading (its tmux server stopped) while the program
# floods it with screens. SIGTERM, SIGHUP and SIGINT (the interrupt, as Ctrl+C is) must
# still end the program within a second: output never holds up the thread that decides
# to end, and what the terminal cannot take is dropped. Once the terminal reads again,
# the exit code is 0 and the modes are as before. (Whether the restoring bytes reached
# the terminal depends on the room it had left, so the screen is not checked here.)
#   stalled_terminal_drill.sh TERMINAL_ECHO
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"

# Bytes the program wrote so far, by its write calls.
written() { awk '/^wchar/ { print $2 }' "/proc/$1/io" 2>/dev/null; }

# Waits up to 5 s until PID's writes stall: under 256 bytes in 300 ms (its own
# wake-ups write a byte now and then).
until_output_stalls() {
  local pid=$1 before after tries=16
  before=$(written "$pid")
  while ((tries-- > 0)); do
    sleep 0.3
    after=$(written "$pid")
    [ -n "$after" ] && ((after - before < 256)) && return 0
    before=$after
  done
  return 1
}

n=0
for signal in TERM HUP INT; do
  n=$((n + 1))
  session="s$n"
  start_game "$session"
  if ! wait_for "$session" "Echo ready" || ! note_game "$session"; then
    fail "SIG$signal: the program never started"
    continue
  fi
  type_line "$session" "flood"
  wait_for "$session" "flood 1" >/dev/null
  server=$(t display-message -p '#{pid}')
  kill -STOP "$server"
  if ! until_output_stalls "$noted_pid"; then
    kill -CONT "$server"
    fail "SIG$signal: the terminal never filled up"
    continue
  fi
  sent_at=$(date +%s%N)
  kill "-$signal" "$noted_pid"
  tries=200
  while [ -e "/proc/$noted_pid" ] && ((tries-- > 0)); do sleep 0.005; done
  took=$((($(date +%s%N) - sent_at) / 1000000))
  check "SIG$signal with the terminal stalled: gone within a second (in $took ms)" \
    test ! -e "/proc/$noted_pid" -a "$took" -lt 1000
  kill -CONT "$server"
  code=$(exit_code "$session" 10)
  check "SIG$signal with the terminal stalled: exit code 0 (got $code)" test "$code" = 0
  [ "$code" = none ] && continue
  check "SIG$signal with the terminal stalled: stty -a as before" modes_restored "$session"
  check "SIG$signal with the terminal stalled: no process left" nothing_left "$session"
  check "SIG$signal with the terminal stalled: no sanitizer report" no_sanitizer_report "$session"
done

finish
