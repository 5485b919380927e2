#!/usr/bin/env bash
# Fault drill: the game with its standard input closed while its output is a terminal
# (a tmux pane, no display). Where standard input is no terminal at all, the game plays
# as plain text, and the end of its input ends it with exit code 0; where its input
# terminal hangs up under it, it must end with exit code 0. Never a
# hang, never a spin: its CPU time stays small until it is gone.
#   closed_input_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

# Most CPU time, in clock ticks (1/100 s), a game may use while it is ending.
MaxTicks=50

# Waits up to SECONDS for the game with pid PID to end, and checks that it used little
# CPU time meanwhile.
ends_without_spinning() {
  local pid=$1 seconds=$2 what=$3 first last most deadline
  first=$(cpu_ticks "$pid")
  most=$first
  deadline=$(($(now_ms) + seconds * 1000))
  # The largest sample counts: a process's totals may dip while its threads exit.
  while (($(now_ms) < deadline)) && [ -e "/proc/$pid" ]; do
    last=$(cpu_ticks "$pid") || break
    [ -n "$last" ] && ((last > most)) && most=$last
    sleep 0.05
  done
  check "$what: gone within $seconds s" test ! -e "/proc/$pid"
  local used=$((${most:-0} - ${first:-0}))
  check "$what: no spin ($used ticks of CPU while ending)" test "$used" -le "$MaxTicks"
}

# Standard input that is no terminal: plain text, ended at once by the end of input.
# label; the redirection of the game's standard input; what stands before the game
no_terminal_cases=(
  "standard input /dev/null;< /dev/null;"
  "standard input a closed pipe;;true |"
  "standard input closed;<&-;"
)
ends_with_its_input() {  # session, what, input, [before]
  local session=$1 what=$2 input=$3 before=${4:-} code
  start "$session" input="$input" before="$before"
  code=$(exit_code "$session")
  check "$what: exit code 0 (got $code)" test "$code" = 0
  check "$what: the introduction as plain text" wait_for "$session" "Will you continue...." 1
  check "$what: nothing on standard error" test ! -s "$work/$session/stderr"
  check "$what: stty -a as before" modes_restored "$session"
  check "$what: no process left" nothing_left "$session"
  check "$what: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
}
for_each_case n ';' ends_with_its_input "${no_terminal_cases[@]}"

# Standard input a terminal of its own (another pane), which hangs up under the game,
# once at the introduction's wait and once at a line read; the output stays a terminal.
n=0
for state in introduction "line read"; do
  session="h$((n += 1))"
  feeder="f$n"
  t new-session -d -x 80 -y 25 -s "$feeder" "exec sleep 600"
  feeder_tty=$(t display-message -p -t "$feeder" '#{pane_tty}')
  start "$session" input="< $feeder_tty"
  reach_introduction "$session" || { fail "$state: no introduction"; continue; }
  if [ "$state" = "line read" ]; then
    t send-keys -t "$feeder" Space
    wait_for_prompt "$session" || { fail "$state: the key from the input terminal never came"; continue; }
    t send-keys -t "$feeder" -l "nor"
    wait_for "$session" "> nor" || { fail "$state: typing on the input terminal never echoed"; continue; }
  fi
  note_program "$session" || { fail "$state: no game process"; continue; }
  t kill-session -t "$feeder"
  ends_without_spinning "$noted_pid" 5 "input hung up at the $state"
  ended_cleanly "$session" "input hung up at the $state"
done

finish
