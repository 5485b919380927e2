#!/usr/bin/env bash
# Fault drill: the terminal's suspend key where the game cannot be stopped. Run as a
# tmux pane's own command, the game's process group is orphaned (no shell could
# continue it), and started by a shell with the stop ignored it must not stop either:
# there Ctrl+Z is a key like any other, code 26, stored and echoed as its glyph. Where
# the game can stop, job_control_drill.sh stops it with the suspend key.
#   suspend_key_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

type_around_ctrl_z() {  # session
  t send-keys -t "$1" -l a
  t send-keys -t "$1" C-z
  t send-keys -t "$1" -l b
}

# 1. The pane's own command.
session=orphaned
start "$session"
if reach_first_prompt "$session" && note_program "$session"; then
  type_around_ctrl_z "$session"
  check "a pane's own command: Ctrl+Z typed as code 26, between a and b" wait_for "$session" "> a→b"
  check "a pane's own command: still running" test -e "/proc/$noted_pid"
  t send-keys -t "$session" BSpace BSpace BSpace
  check "a pane's own command: QUIT brings the end prompt" quit_game "$session"
  ended_cleanly "$session" "a pane's own command, Ctrl+Z typed, then quit"
else
  fail "a pane's own command: no first prompt"
fi

# 2. Started from a shell with job control, the stop ignored.
session=ignored
if start_shell "$session"; then
  run "$session" "stty -a > $work/$session/before; (trap '' TSTP; exec $(game_command "$session")); echo \$? > $work/$session/code"
  if reach_first_prompt "$session" && note_program "$session"; then
    type_around_ctrl_z "$session"
    # Only once the keys after Ctrl+Z are read can its not stopping the game be seen.
    if check "the stop ignored: Ctrl+Z typed as code 26, between a and b" wait_for "$session" "> a→b"; then
      check "the stop ignored: the shell reports nothing stopped" holds_for 0.5 bash -c "! tmux -L $tmux_socket capture-pane -p -t $session | grep -q Stopped"
    fi
    ctrl_c_ends_in_shell "$session" "the stop ignored"
  else
    fail "the stop ignored: no first prompt"
  fi
else
  fail "the stop ignored: no shell"
fi

finish
