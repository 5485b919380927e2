#!/usr/bin/env bash
# Fault drill: what a terminal sends besides typed keys, at the game in tmux. Ctrl+C
# behind a 20 KB paste ends it within a second; answers and reports that no one typed
# (a late colour answer, a title, a device control string, mouse and focus reports, a
# cursor position report, a long control sequence) type nothing and dismiss no key
# wait; the keys of kitty's keyboard protocol are read. And the terminals that cannot
# show the game as it is: TERM=dumb gets the game as plain text instead of a screen of
# escape sequences, and --terminal there one line that says how to play; a locale that is not UTF-8 gets ASCII alone; a Wayland
# display named where no compositor runs leaves not a word on the terminal.
#   terminal_input_drill.sh DUNMARROW
set -u
program=$1
# shellcheck source=game_in_tmux.sh
source "$(dirname "$0")/game_in_tmux.sh"

send() { t send-keys -t "$1" -l -- "$2"; }
gone() { [ ! -e "/proc/$1" ]; }

# Ctrl+C behind a paste of 20 KB, far more than the game reads in the time.
session="paste"
start "$session"
if reach_first_prompt "$session" && note_program "$session"; then
  head -c 20480 /dev/zero | tr '\0' 'x' >"$work/paste.txt"
  t load-buffer -b big "$work/paste.txt"
  t paste-buffer -b big -t "$session"
  sent_at=$(now_ms)
  t send-keys -t "$session" C-c
  poll_until 1 gone "$noted_pid"
  took=$(($(now_ms) - sent_at))
  check "Ctrl+C behind a 20 KB paste: gone within a second (in $took ms)" test "$took" -lt 1000
  ended_cleanly "$session" "Ctrl+C behind a 20 KB paste"
else
  fail "paste: the prompt was never reached"
fi

# Bytes no one typed, then a typed line: the command line holds the typed line alone.
# Reports come first at the introduction's key wait, which they must not end: the key
# after them ends it, and is no character of the line read that follows.
session="strings"
start "$session"
if reach_introduction "$session" && note_program "$session"; then
  send "$session" $'\e[24;80R\e[I\e[O\e[M !!\e[<0;10;5M\e]11;rgb:ffff/ffff/ffff\e\\'
  send "$session" "q"
  check "reports and strings at the introduction: the key after them ends its wait" wait_for_prompt "$session"
  send "$session" $'\e]11;rgb:ffff/ffff/ffff\e\\\e]2;a title\a\ePtmux;x\e\\\e[M#!!'
  send "$session" $'\e['"$(printf '%.0s1' $(seq 100))"'m'
  send "$session" "nor"
  check "reports and strings: only the typed line shows" wait_for "$session" "> nor"
  check "reports and strings: nothing else typed" bash -c "tmux -L $tmux_socket capture-pane -p -t $session | grep -qx '> nor'"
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
start "$session" before="env LC_ALL=C"
if reach_first_prompt "$session" && note_program "$session"; then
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
for before in "env WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=$work" "env -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0"; do
  n=$((n + 1))
  session="wayland$n"
  start "$session" before="$before"
  if reach_introduction "$session" && note_program "$session"; then
    t send-keys -t "$session" C-c
    ended_cleanly "$session" "$before"
    check "$before: nothing said on the terminal" test ! -s "$work/$session/stderr"
  else
    fail "$before: the game never showed in the terminal"
  fi
done

# TERM=dumb: the game as plain text, played to its end prompt.
session="dumb"
start "$session" term=dumb
plays_as_plain_text() {
  wait_for "$1" "Will you continue...." || return 1
  t send-keys -t "$1" Enter
  wait_for_prompt "$1" || return 1
  type_line "$1" quit
  wait_for "$1" "Press any key to continue" || return 1
  t send-keys -t "$1" Enter
}
check "TERM=dumb: the game as plain text, to its end prompt" plays_as_plain_text "$session"
code=$(exit_code "$session")
check "TERM=dumb: exit code 0 (got $code)" test "$code" = 0
check "TERM=dumb: no escape sequence on the terminal" bash -c "! tmux -L $tmux_socket capture-pane -p -t $session | grep -q \$'\\e'"
check "TERM=dumb: stty -a as before" modes_restored "$session"
check "TERM=dumb: nothing on standard error" test ! -s "$work/$session/stderr"

# TERM=dumb with --terminal: one line on standard error, exit code 1.
session="dumb_terminal"
start "$session" term=dumb arguments=--terminal
code=$(exit_code "$session")
check "TERM=dumb, --terminal: exit code 1 (got $code)" test "$code" = 1
check "TERM=dumb, --terminal: one line that says how to play" \
  bash -c "[ \$(wc -l < '$work/$session/stderr') = 1 ] && grep -q -- '--plain' '$work/$session/stderr'"
check "TERM=dumb, --terminal: stty -a as before" modes_restored "$session"

finish
