#!/usr/bin/env bash
# The game in a terminal with no display named must not load SDL: its window libraries
# (SDL and the sound, X11 and D-Bus libraries it brings) would more than double the
# game's memory and slow its start. Runs the game in tmux and reads its mappings.
#   terminal_without_sdl.sh GAME
set -u
program=$1
# shellcheck source=../shell/tmux_panes.sh
source "$(dirname "$0")/../shell/tmux_panes.sh"

# The mappings must be the game's own, with its C library in them, and no SDL.
own_mappings() { grep -q 'libc\.so' "$work/maps"; }
without_sdl() {
  ! grep -q 'libSDL2' "$work/maps" || { grep -o '/[^ ]*libSDL2[^ ]*' "$work/maps" | sort -u; return 1; }
}

start game before="env -u SDL_VIDEODRIVER"
if check "the game shows its introduction" wait_for game "Will you continue...."; then
  pid=$(pane_program_pid game) && cat "/proc/$pid/maps" >"$work/maps"
  check "the mappings read are the game's ($pid)" own_mappings
  check "the game in the terminal runs without SDL" without_sdl
fi

finish
