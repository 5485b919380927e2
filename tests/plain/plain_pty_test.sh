#!/usr/bin/env bash
# The game as plain text in a terminal (tmux), as a player with a screen reader plays it
# with --plain: the terminal echoes the line typed and the game writes it no second
# time; the title box is never written; the terminal's modes are never touched; the end
# prompt's key, and Ctrl+C at a line read, end it with exit code 0.
#   plain_pty_test.sh DUNMARROW
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
story=$(cd "$here/../story" && pwd)
program=$1
# shellcheck source=../shell/tmux_panes.sh
source "$here/../shell/tmux_panes.sh"

# What the pane shows from the line "> north" on, blank rows at the end left out.
from_the_command() { screen "$1" | sed -n '/^> north$/,$p' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
# The command, the second scene as the transcript tells it, and the next prompt, waiting
# (capture-pane drops its trailing space).
{
  printf '> north\n\n'
  awk '/^> north$/ { found = 1; getline; next } found && /^$/ { exit } found' "$story/transcript.txt"
  printf '\n>\n'
} >"$work/expected"

plays_a_command() {
  wait_for "$1" "Will you continue...." || return 1
  t send-keys -t "$1" Enter
  wait_for_prompt "$1" || return 1
  type_line "$1" north
  wait_for "$1" "$(sed -n 3p "$work/expected")" || return 1
  poll_until 5 shows_the_command_and_scene "$1" || { diff <(from_the_command "$1") "$work/expected"; return 1; }
}
shows_the_command_and_scene() { cmp -s <(from_the_command "$1") "$work/expected"; }
never_the_title_box() { ! shows_text "$1" "Written by"; }

# The introduction waits for a key and says nothing of one: at a terminal, the cue
# that one goes on follows it, a paragraph of its own, never drawn on the game's screen.
key_wait_is_told() {
  wait_for "$1" "(a key goes on)" || return 1
  [ "$(screen "$1" | grep -A2 -F 'Will you continue....')" = "$(printf 'Will you continue....\n\n(a key goes on)')" ]
}

start ctrl_c arguments=--plain
check "the introduction's key wait is told" key_wait_is_told ctrl_c
check "a command: typed once, then the new scene and the prompt" plays_a_command ctrl_c
check "the title box is never written" never_the_title_box ctrl_c
t send-keys -t ctrl_c C-c
ended_cleanly ctrl_c "Ctrl+C at a line read"

start end_prompt arguments=--plain
end_by_the_prompt() {
  plays_a_command end_prompt || return 1
  type_line end_prompt quit
  wait_for end_prompt "Press any key to continue" || return 1
  t send-keys -t end_prompt Enter
}
check "quit, then the end prompt's key" end_by_the_prompt
ended_cleanly end_prompt "a key at the end prompt"

finish
