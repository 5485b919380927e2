#!/usr/bin/env bash
# Fault drill: what a terminal sends besides typed keys, at the game in tmux. Ctrl+C
# behind a 20 KB paste ends it within a second; answers and reports that no one typed
# (a late colour answer, a title, a device control string, mouse and focus reports, a
# cursor position report, a long control sequence) type nothing and dismiss no key
# wait; the keys of kitty's keyboard protocol are read. And the terminals that cannot
# show the game as it is: TERM=dumb gets one line that says how to play instead of a
# screen of escape sequences; a locale that is not UTF-8 gets ASCII alone; a Wayland
# display named where no compositor runs leaves not a word on the terminal.
#   terminal_input_drill.sh DUNMARROW
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=drill_lib.sh
source "$here/drill_lib.sh"

to_first_prompt() {
  wait_for "$1" "Will you continue...." || return 1
  t send-keys -t "$1" Space
  wait_for "$1" "Dunmarrow" && wait_for_prompt "$1"
}
send() { t send-keys -t "$1" -l -- "$2"; }

# Ctrl+C behind a paste of 20 KB, far more than the game reads in the time.
session="paste"
start_game "$session"
if to_first_prompt "$session" && note_game "$session"; then
  head -c 20480 /dev/zero | tr '\0' 'x' >"$work/paste.txt"
  t load-buffer -b big "$work/paste.txt"
  t paste-buffer -b big -t "$session"
  sent_at=$(date +%s%N)
  t send-keys -t "$session" C-c
  tries=200
  while [ -e "/proc/$noted_pid" ] && ((tries-- > 0)); do sleep 0.005; done
  took=$((($(date +%s%N) - sent_at) / 1000000))
  check "Ctrl+C behind a 20 KB paste: gone within a second (in $took ms)" test ! -e "/proc/$noted_pid" -a "$took" -lt 1000
  ended_cleanly "$session" "Ctrl+C behind a 20 KB paste"
else
  fail "paste: the prompt was never reached"
fi

# Bytes no one typed, then a typed line: the command line holds the typed line alone.
# Reports come first at the introduction's key wait, which they must not end: the key
# after them ends it, and is no character of the line read that follows.
session="strings"
start_game "$session"
if wait_for "$session" "Will you continue...." && note_game "$session"; then
  send "$session" $'\e[24;80R\e[I\e[O\e[M !!\e[<0;10;5M\e]11;rgb:ffff/ffff/ffff\e\\'
  send "$session" "q"
  wait_for_prompt "$session"
  send "$session" $'\e]11;rgb:ffff/ffff/ffff\e\\\e]2;a title\a\ePtmux;x\e\\\e[M#!!'
  send "$session" $'\e['"$(printf '%.0s1' $(seq 100))"'m'
  send "$session" "nor"
  check "reports and strings: only the typed line shows" wait_for "$session" "> nor"
  check "reports and strings: nothing else typed" bash -c "tmux -L $socket capture-pane -p -t $session | grep -qx '> nor'"
  # kitty's keyboard protocol: Backspace three times, "help", Enter, then Ctrl+C.
  send "$session" $'\e[127u\e[127u\e[127u\e[104u\e[101u\e[108u\e[112u\e[13u'
  check "kitty keys: the line read and carried out" wait_for "$session" "PRESS ANY KEY..."
  send "$session" $'\e[99;5u'
  ended_cleanly "$session" "kitty keys: Ctrl+C as CSI 99;5 u"
else
  fail "strings: the game never started"
fi

# A locale whose character set is ASCII: a typed e acute echoes as its stand-in, e.
session="ascii"
start_game "$session" 80 25 "" "env LC_ALL=C"
if to_first_prompt "$session" && note_game "$session"; then
  send "$session" "é!"
  check "LC_ALL=C: no UTF-8 sent, an ASCII stand-in instead" wait_for "$session" "> e!"
  t send-keys -t "$session" C-c
  ended_cleanly "$session" "LC_ALL=C"
else
  fail "LC_ALL=C: the prompt was never reached"
fi

# A Wayland display with no compositor behind it, with and without a runtime folder:
# the game takes the terminal, and nothing is said.
n=0
for prefix in "env WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=$work" "env -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0"; do
  n=$((n + 1))
  session="wayland$n"
  start_game "$session" 80 25 "" "$prefix"
  if wait_for "$session" "Will you continue...." && note_game "$session"; then
    t send-keys -t "$session" C-c
    ended_cleanly "$session" "$prefix"
    check "$prefix: nothing said on the terminal" test ! -s "$work/$session/stderr"
  else
    fail "$prefix: the game never showed in the terminal"
  fi
done

# TERM=dumb: one line on standard error, exit code 0.
session=dumb
start_game "$session" 80 25 "" "env TERM=dumb"
code=$(exit_code "$session" 10)
check "TERM=dumb: exit code 0 (got $code)" test "$code" = 0
check "TERM=dumb: one line that says how to play" \
  bash -c "[ \$(wc -l < '$work/$session/stderr') = 1 ] && grep -q 'terminal window' '$work/$session/stderr'"
check "TERM=dumb: no escape sequence on the terminal" bash -c "! tmux -L $socket capture-pane -p -t $session | grep -q \$'\\e'"
check "TERM=dumb: stty -a as before" modes_restored "$session"

finish
