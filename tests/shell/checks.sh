# shellcheck shell=bash
# Counting checks for the shell tests, and the bounded waits they are built on: sourced,
# never run. Each check prints one line; finish prints the tally in the form CI reads and
# fails when any check failed.
failures=0
passes=0

# The game keeps the player's place under XDG_STATE_HOME: each test keeps its own, made
# once for it and handed to every game it starts, so that no test takes up a place that
# another left.
if [ -z "${dunmarrow_test_state:-}" ]; then
  dunmarrow_test_state=$(mktemp -d "${TMPDIR:-/tmp}/dunmarrow-state.XXXXXX")
  export XDG_STATE_HOME=$dunmarrow_test_state
fi

pass() { echo "ok: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # description, then a command that must succeed; returns what it found
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; return 1; fi
}
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# Milliseconds on the monotonic-enough wall clock; bash's own, so no process is started.
now_ms() {
  local t=${EPOCHREALTIME//[.,]/}
  echo $((t / 1000))
}

# Runs COMMAND every 50 ms until it succeeds or SECONDS (whole or decimal) have passed.
# The bound is in time, not in tries, so a slow command does not stretch it.
poll_until() {
  local deadline
  deadline=$(($(now_ms) + $(seconds_to_ms "$1")))
  shift
  until "$@" >/dev/null 2>&1; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

# Succeeds when COMMAND succeeds at every look for SECONDS: for what must not happen,
# where only a stretch of time can tell.
holds_for() {
  local deadline
  deadline=$(($(now_ms) + $(seconds_to_ms "$1")))
  shift
  while (($(now_ms) < deadline)); do
    "$@" >/dev/null 2>&1 || return 1
    sleep 0.05
  done
  "$@" >/dev/null 2>&1
}

seconds_to_ms() {
  local whole=${1%.*} fraction=000
  [ "$whole" != "$1" ] && fraction="${1#*.}000"
  echo $((10#${whole:-0} * 1000 + 10#${fraction:0:3}))
}

# Sleeps until now_ms reads MS, if that is still ahead: for pacing.
sleep_until_ms() {
  local ahead=$(($1 - $(now_ms)))
  ((ahead > 0)) && sleep "$((ahead / 1000)).$(printf %03d $((ahead % 1000)))"
  return 0
}

# The children of PID, one a line.
children_of() {
  local stat pid ppid
  for stat in /proc/[0-9]*/stat; do
    read -r pid _ _ ppid _ 2>/dev/null <"$stat" || continue
    [ "$ppid" = "$1" ] && echo "$pid"
  done
}

# PID has ended: no such process, or one that has ended and waits for a parent to
# reap it (in a container, the parent that inherits it may be slow to).
process_gone() {
  [ ! -e "/proc/$1" ] || [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" = Z ]
}

# PID is stopped by job control.
process_stopped() {
  [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" = T ]
}

# Everything PID started, children and their children, one a line.
descendants_of() {
  local child
  for child in $(children_of "$1"); do
    echo "$child"
    descendants_of "$child"
  done
}

# CPU time of PID so far, in clock ticks (user + system).
cpu_ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null
}

# A sanitizer's report in FILE, the program's standard error, is printed and fails.
no_sanitizer_report() {
  ! grep -qE 'Sanitizer|runtime error' "$1" 2>/dev/null || { cat "$1"; return 1; }
}

# A failure said once: exit status 1 in $work/code, and one line on standard error in
# $work/err that matches an extended regular expression; $work is the sourcing test's.
# shellcheck disable=SC2154
said_once() {  # the expression the line must match
  [ "$(cat "$work/code")" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -qE -- "$1" "$work/err" ||
    { echo "--- exit status $(cat "$work/code"), standard error:"; cat "$work/err"; return 1; }
}
# Each row "what|redirection|expression": the function named first run with the
# redirection (it leaves $work/code and $work/err), and the failure said once.
check_failures_said_once() {  # function, then the rows
  local run=$1 row what redirection expression
  shift
  for row in "$@"; do
    IFS='|' read -r what redirection expression <<<"$row"
    "$run" "$redirection"
    check "$what: one line on standard error, exit status 1" said_once "$expression"
  done
}
