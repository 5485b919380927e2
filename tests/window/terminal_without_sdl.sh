#!/usr/bin/env bash
# The game in a terminal with no display named must not load SDL: its window libraries
# (SDL and the sound, X11 and D-Bus libraries it brings) would more than double the
# game's memory and slow its start. Runs the game in tmux and reads its mappings.
#   terminal_without_sdl.sh GAME
set -uo pipefail
program=$1
socket="dunmarrow-nosdl-$$"
t() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  t kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
}
trap cleanup EXIT

t new-session -d -x 80 -y 25 -s game \
  "exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=tmux-256color $(printf %q "$program")"
pid=$(t list-panes -t game -F '#{pane_pid}')
tries=200
until t capture-pane -p -t game | grep -q 'continue'; do
  ((tries-- > 0)) || { echo "FAIL: the game never showed its introduction"; t capture-pane -p -t game; exit 1; }
  sleep 0.05
done
maps=$(cat "/proc/$pid/maps") || { echo "FAIL: no mappings for the game ($pid)"; exit 1; }
# The mappings must be the game's own, with its C library in them.
grep -q 'libc\.so' <<<"$maps" || { echo "FAIL: the mappings read are not the game's"; exit 1; }
if grep -q 'libSDL2' <<<"$maps"; then
  echo "FAIL: the game in the terminal has SDL loaded:"
  grep -o '/[^ ]*libSDL2[^ ]*' <<<"$maps" | sort -u
  exit 1
fi
echo "ok: the game in the terminal runs without SDL"
