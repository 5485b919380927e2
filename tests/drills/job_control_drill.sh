#!/usr/bin/env bash
# Fault drill: the game stopped by job control in an interactive shell in tmux. While
# it is stopped the shell has its terminal as it was (alternate screen left, cursor
# shown, autowrap on, colours reset, stty -a unchanged); fg takes it back with the whole
# screen drawn again; a stopped game sent kill %1 (SIGTERM, then SIGCONT in the
# background) ends at once with exit code 0 and stops nowhere on the way. Sent on with
# bg, it ends when the terminal goes. Started in the background, it touches nothing
# until fg brings it forward, and kill %1 ends it there with nothing left.
#   job_control_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

colours_reset() { ! screen_colours "$1" | grep "Stopped" | grep -q $'\e\\['; }

start_game_in_shell() {
  start_shell "$1" && run_game_in_shell "$1" && reach_introduction "$1" && note_program "$1"
}
start_game_in_background() {
  start_shell "$1" || return 1
  run_game_in_shell "$1" "&"
  note_program "$1"
  return 0
}

suspended_cleanly() {  # session, what stopped it
  local session=$1 what=$2
  check "$what: the shell reports the game stopped" wait_for "$session" "Stopped"
  check "$what: terminal given back while stopped" poll_until 5 given_back "$session"
  check "$what: the shell's lines in the terminal's own colours" colours_reset "$session"
  read_modes "$session" during
  check "$what: stty -a while stopped as before" same_modes "$session" during
}

# fg: the game takes the terminal back and is seen again as REACH has it; Ctrl+C ends it.
brought_forward() {  # session, what came before, how the game is seen again, reach
  local session=$1 what=$2 seen=$3 reach=$4
  run "$session" "fg; echo \$? > $work/$session/code"
  check "fg: the terminal taken back" poll_until 5 taken "$session"
  check "fg: $seen" "$reach" "$session"
  ctrl_c_ends_in_shell "$session" "$what"
}

# 1. kill -TSTP, then fg: the game comes back whole and still ends cleanly.
session="fg"
if start_game_in_shell "$session"; then
  kill -TSTP "$noted_pid"
  suspended_cleanly "$session" "kill -TSTP"
  brought_forward "$session" "fg" "the whole screen drawn again" reach_introduction
else
  fail "kill -TSTP, then fg: the game never started"
fi

# 2. The terminal's suspend key, then kill %1: the game ends at once.
session="kill"
if start_game_in_shell "$session"; then
  t send-keys -t "$session" C-z
  suspended_cleanly "$session" "the suspend key"
  run "$session" "kill %1"
  check "kill %1: gone within a second" poll_until 1 test ! -e "/proc/$noted_pid"
  # The shell tells how its job ended: "Done" is exit code 0.
  run "$session" "jobs"
  check "kill %1: the shell reports exit code 0" wait_for "$session" "Done"
  ended_in_shell "$session" "kill %1"
else
  fail "the suspend key, then kill %1: the game never started"
fi

# 3. The suspend key, bg, and the shell's exit: the terminal goes while the game has
# given it back, and the game notices.
# A game that ended on the suspend key, or on the shell's lines typed at it, would also
# be gone at the end: each step is seen done before the next.
sent_on_and_hung_up() {  # session
  local session=$1
  t send-keys -t "$session" C-z
  check "the suspend key: the shell reports the game stopped" wait_for "$session" "Stopped" || return
  run "$session" "bg"
  check "bg: the shell runs the game in the background" wait_for "$session" "&" || return
  run "$session" "exit"
  check "exit: the terminal closed" poll_until 5 bash -c "! tmux -L $tmux_socket has-session -t $session" || return
  check "bg, then the terminal closed: the game gone within a second" poll_until 1 process_gone "$noted_pid"
  check "bg, then the terminal closed: nothing it started left" \
    bash -c 'while read -r pid; do [ ! -e "/proc/$pid" ] || exit 1; done <"$1"' _ "$work/$session/descendants"
  check "bg, then the terminal closed: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
}
session="hangup"
if start_game_in_shell "$session"; then
  sent_on_and_hung_up "$session"
else
  fail "the suspend key, bg and exit: the game never started"
fi

# 4. Started in the background: it waits, stopped, with the terminal untouched; the
# shell goes on; fg brings it forward whole, and it plays and ends as ever.
not_drawn() { ! shows_text "$1" "Will you continue"; }
session="background"
if start_game_in_background "$session"; then
  check "started in the background: stopped" poll_until 10 process_stopped "$noted_pid"
  run "$session" "echo the-shell-\"answers\""
  check "started in the background: the shell answers" wait_for "$session" "the-shell-answers"
  check "started in the background: the shell reports the game stopped" wait_for "$session" "Stopped"
  check "started in the background: the terminal untouched" given_back "$session"
  check "started in the background: nothing drawn" holds_for 0.5 not_drawn "$session"
  read_modes "$session" during
  check "started in the background: stty -a as before" same_modes "$session" during
  brought_forward "$session" "started in the background, fg" "the game plays" reach_first_prompt
else
  fail "started in the background: no shell"
fi

# 5. Started in the background and sent kill %1 there: gone, nothing left behind.
session="background-kill"
if start_game_in_background "$session"; then
  # Stopped first, or kill %1 would end a game that never waited in the background.
  if check "started in the background, before kill %1: stopped" poll_until 10 process_stopped "$noted_pid"; then
    run "$session" "kill %1"
    # Three seconds: a sanitizer build's exit, its shadow memory given back, takes more
    # than one on a busy machine.
    check "started in the background, kill %1: gone within 3 s" poll_until 3 process_gone "$noted_pid"
    ended_in_shell "$session" "started in the background, kill %1"
  fi
else
  fail "started in the background, then kill %1: no shell"
fi

finish
