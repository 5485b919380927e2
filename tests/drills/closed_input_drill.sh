#!/usr/bin/env bash
# Fault drill: the game with its standard input closed while its output is a terminal
# (a tmux pane, no display). Where standard input is no terminal at all, the game must
# say on standard error that it has nothing to show itself in and end with exit code 0;
# where its input terminal hangs up under it, it must end with exit code 0. Never a
# hang, never a spin: its CPU time stays small until it is gone.
#   closed_input_drill.sh DUNMARROW
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"

# Most CPU time, in clock ticks (1/100 s), a game may use while it is ending.
MaxTicks=50

# Waits up to SECONDS for the game in SESSION (pid PID) to end, and checks that it used
# little CPU time meanwhile.
ends_without_spinning() {
  local session=$1 pid=$2 seconds=$3 what=$4 first last most tries
  first=$(cpu_ticks "$pid")
  most=$first
  tries=$((seconds * 20))
  # The largest sample counts: a process's totals may dip while its threads exit.
  while ((tries-- > 0)) && [ -e "/proc/$pid" ]; do
    last=$(cpu_ticks "$pid") || break
    [ -n "$last" ] && ((last > most)) && most=$last
    sleep 0.05
  done
  check "$what: gone within $seconds s" test ! -e "/proc/$pid"
  local used=$(( ${most:-0} - ${first:-0} ))
  check "$what: no spin ($used ticks of CPU while ending)" test "$used" -le "$MaxTicks"
}

# Standard input that is no terminal: said and ended at once.
# label; the redirection of the game's standard input; what stands before the game
no_terminal_cases=(
  "standard input /dev/null;< /dev/null;"
  "standard input a closed pipe;;true |"
  "standard input closed;<&-;"
)
n=0
for row in "${no_terminal_cases[@]}"; do
  IFS=';' read -r what input prefix <<<"$row"
  n=$((n + 1))
  session="n$n"
  start_game "$session" 80 25 "$input" "$prefix"
  code=$(exit_code "$session" 10)
  check "$what: exit code 0 (got $code)" test "$code" = 0
  check "$what: said on standard error" test -s "$work/$session/stderr"
  check "$what: stty -a as before" modes_restored "$session"
  shell_pid=$(t display-message -p -t "$session" '#{pane_pid}')
  check "$what: no process left" test -z "$(children_of "$shell_pid")"
  check "$what: no sanitizer report" no_sanitizer_report "$session"
done

# Standard input a terminal of its own (another pane), which hangs up under the game,
# once at the introduction's wait and once at a line read; the output stays a terminal.
for state in introduction "line read"; do
  n=$((n + 1))
  session="h$n"
  feeder="f$n"
  t new-session -d -x 80 -y 25 -s "$feeder" "exec sleep 600"
  feeder_tty=$(t display-message -p -t "$feeder" '#{pane_tty}')
  start_game "$session" 80 25 "< $feeder_tty"
  wait_for "$session" "Will you continue...." || { fail "$state: no introduction"; continue; }
  if [ "$state" = "line read" ]; then
    t send-keys -t "$feeder" Space
    wait_for_prompt "$session" || { fail "$state: the key from the input terminal never came"; continue; }
    t send-keys -t "$feeder" -l "nor"
    wait_for "$session" "> nor" || { fail "$state: typing on the input terminal never echoed"; continue; }
  fi
  note_game "$session" || { fail "$state: no game process"; continue; }
  t kill-session -t "$feeder"
  ends_without_spinning "$session" "$noted_pid" 5 "input hung up at the $state"
  ended_cleanly "$session" "input hung up at the $state"
done

finish
