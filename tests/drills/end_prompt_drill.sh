#!/usr/bin/env bash
# Fault drill: the end prompt waits for a key typed after it. "q", Enter and a burst of
# keys behind them go to the game in one send, so that the burst waits in the key buffer
# and beyond it, in the terminal's type-ahead, while the game quits. None of them may
# end the prompt: it stays up until one more key comes, which ends the game with exit
# code 0. Twenty games, five at a time, to catch a race between the prompt's drop of
# the keys typed ahead and their hand-over.
#   end_prompt_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

burst=$'q\r'$(printf 'x%.0s' $(seq 1000))
still_at_prompt() { [ ! -s "$work/$1/code" ] && shows_text "$1" "Press any key to continue"; }

for round in 1 2 3 4; do
  sessions=()
  for pane in 1 2 3 4 5; do
    session="r${round}p$pane"
    start "$session"
    sessions+=("$session")
  done
  for session in "${sessions[@]}"; do
    reach_first_prompt "$session" && note_program "$session" || { fail "$session: no first prompt"; continue; }
    t send-keys -t "$session" -l -- "$burst"
  done
  for session in "${sessions[@]}"; do
    [ -e "$work/$session/pid" ] || continue
    if ! wait_for "$session" "Press any key to continue" >/dev/null; then
      if [ -s "$work/$session/code" ]; then
        fail "$session: the game ended, exit code $(cat "$work/$session/code"), before its end prompt was looked for"
      else
        fail "$session: the end prompt never came"
      fi
      continue
    fi
    # The burst is all read by the time the terminal holds nothing for the game: until
    # then the prompt outlasting it proves nothing.
    if ! poll_until 10 nothing_typed_ahead "$session"; then
      fail "$session: the game never read the keys typed ahead ($(typed_ahead "$session") bytes still waiting after 10 s)"
      continue
    fi
    check "$session: the end prompt outlasts the keys typed before it" holds_for 1 still_at_prompt "$session"
    t send-keys -t "$session" Space
    ended_cleanly "$session" "$session: a key after the prompt"
    t kill-session -t "$session" 2>/dev/null
  done
done

finish
