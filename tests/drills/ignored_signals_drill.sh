#!/usr/bin/env bash
# Fault drill: the game in a terminal (tmux) started with SIGHUP, SIGINT or SIGTERM
# ignored (nohup; a shell's `trap ''`; a background job of a shell without job
# control, for SIGINT). The signal, sent, must leave the game playing: it ends only by
# the player's own quit, with exit code 0 and the terminal given back. Ctrl+C, a key in
# the game's terminal, still ends it.
#   ignored_signals_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

still_playing() { ! process_gone "$noted_pid" && shows_prompt "$1"; }

# the signal ignored at start, then how the game ends
cases=(
  "HUP|quit"
  "INT|quit"
  "TERM|quit"
  "INT|ctrl_c"
)
end_by_quit() { quit_game "$1"; }
end_by_ctrl_c() { t send-keys -t "$1" C-c; }

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r signal ending <<<"$row"
  session="ign$((n += 1))"
  what="SIG$signal ignored at start, then $ending"
  start "$session" before="trap '' $signal;"
  if ! reach_first_prompt "$session" || ! note_program "$session"; then
    fail "$what: the game never came to its prompt"
    continue
  fi
  kill "-$signal" "$noted_pid"
  check "$what: SIG$signal sent, the game plays on" holds_for 0.5 still_playing "$session"
  "end_by_$ending" "$session"
  ended_cleanly "$session" "$what"
  t kill-session -t "$session" 2>/dev/null
done

finish
