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
# shellcheck source=../shell/tmux_panes.sh
source "$(dirname "$0")/../shell/tmux_panes.sh"

# Bytes the program wrote so far, by its write calls.
written() { awk '/^wchar/ { print $2 }' "/proc/$1/io" 2>/dev/null; }
# Under 256 bytes written in 300 ms (its own wake-ups write a byte now and then).
output_stalled() {
  local before after
  before=$(written "$1")
  sleep 0.3
  after=$(written "$1")
  [ -n "$after" ] && ((after - before < 256))
}
gone() { [ ! -e "/proc/$1" ]; }

for signal in TERM HUP INT; do
  session="sig$signal"
  start "$session"
  if ! wait_for "$session" "Echo ready" || ! note_program "$session"; then
    fail "SIG$signal: the program never started"
    continue
  fi
  type_line "$session" "flood"
  # Without the flood, the output's stall and a quick end would prove nothing.
  if ! wait_for "$session" "flood 1" >/dev/null; then
    fail "SIG$signal: the program never began its flood"
    continue
  fi
  server=$(t display-message -p '#{pid}')
  # While the server is stopped, no tmux command can be given.
  kill -STOP "$server"
  if ! poll_until 5 output_stalled "$noted_pid"; then
    kill -CONT "$server"
    fail "SIG$signal: the terminal never filled up"
    continue
  fi
  sent_at=$(now_ms)
  kill "-$signal" "$noted_pid"
  poll_until 1 gone "$noted_pid"
  took=$(($(now_ms) - sent_at))
  check "SIG$signal with the terminal stalled: gone within a second (in $took ms)" \
    test ! -e "/proc/$noted_pid" -a "$took" -lt 1000
  kill -CONT "$server"
  code=$(exit_code "$session")
  check "SIG$signal with the terminal stalled: exit code 0 (got $code)" test "$code" = 0
  [ "$code" = none ] && continue
  check "SIG$signal with the terminal stalled: stty -a as before" modes_restored "$session"
  check "SIG$signal with the terminal stalled: no process left" nothing_left "$session"
  check "SIG$signal with the terminal stalled: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
  t kill-session -t "$session" 2>/dev/null
done

finish
