#!/usr/bin/env bash
# The game as plain text, from files and pipes as a script or a screen reader's shell
# feeds it: the whole story against its expected transcript, whole, in a UTF-8 and an
# ASCII locale; then the edges, each a case of input and the output and exit status it
# must give; the signals; and the console's dialogs, raised by the demo game.
#   plain_test.sh DUNMARROW DEMO_GAME
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
story=$(cd "$here/../story" && pwd)
# shellcheck source=../shell/checks.sh
source "$here/../shell/checks.sh"
game=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs PROGRAM with standard input from the file INPUT, then the arguments; the output,
# the errors and the exit status land in $work/out, $work/err and $work/code.
run() {  # program, input file, arguments...
  local program=$1 input=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LC_ALL="${locale:-C.UTF-8}" "$program" "$@" \
    <"$input" >"$work/out" 2>"$work/err"
  echo $? >"$work/code"
}
exit_status_is() { [ "$(cat "$work/code")" = "$1" ] || { echo "--- exit status $(cat "$work/code")"; return 1; }; }
same_as() {  # expected file, actual file
  cmp -s "$1" "$2" || { diff -u "$1" "$2" | head -40; return 1; }
}
# Not one escape byte, nor any other control byte but the line feed.
plain_bytes_only() { ! LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$1"; }
ascii_only() { ! LC_ALL=C grep -q $'[\x80-\xff]' "$1"; }
nothing_on_standard_error() { [ ! -s "$work/err" ] || { cat "$work/err"; return 1; }; }

# ---- The choice of presentation ----

# Where what is asked for cannot be had: one line on standard error that says why and
# what to try, nothing on standard output, exit status 1. A choice with another
# argument beside it is refused as any other argument, with exit status 2.
refused() {  # expected status, a word the line must hold; the game's standard error in $work/err
  [ "$(cat "$work/code")" = "$1" ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" = 1 ] &&
    grep -qF -- "$2" "$work/err" || { cat "$work/err"; return 1; }
}
: >"$work/empty"
run "$game" "$work/empty" --window
check "--window with no display: refused, exit status 1" refused 1 "--plain"
run "$game" "$work/empty" --terminal
check "--terminal with input and output no terminal: refused, exit status 1" refused 1 "--plain"
run "$game" "$work/empty" --plain --window
check "--plain with another argument: refused, exit status 2" refused 2 "'--window'"
run "$game" "$work/empty"
check "no argument, with neither a display nor a terminal: plain text" \
  eval '[ "$(head -n1 "$work/out")" = "$(head -n1 "$story/transcript.txt")" ] && exit_status_is 0'

# ---- The whole story ----

for locale in C.UTF-8 C; do
  run "$game" "$story/walk.txt" --plain
  check "$locale: the walk gives the expected transcript, whole" same_as "$story/transcript.txt" "$work/out"
  check "$locale: exit status 0" exit_status_is 0
  check "$locale: nothing on standard error" nothing_on_standard_error
  check "$locale: no escape sequence, no control byte" plain_bytes_only "$work/out"
done
locale=C.UTF-8

# ---- The edges ----

# What every game writes first: the introduction and the first scene, which the
# transcript opens with, up to the first prompt.
sed '/^> /,$d' "$story/transcript.txt" >"$work/opening"
# The help screen as news: its paragraphs, as the fixture has its rows.
help_news=$(cat "$story/help.txt")
# The second scene, as the transcript tells it after the walk's first step.
second_scene=$(awk '/^> north$/ { found = 1; getline; next } found && /^$/ { exit } found' "$story/transcript.txt")

# A case: its name, the input after the introduction's key (printf's format), the exit
# status; on standard input, what is written after the opening.
edge() {
  local name=$1 input=$2 status=$3
  { cat "$work/opening"; cat; } >"$work/expected"
  { echo; printf -- "$input"; } >"$work/input"
  run "$game" "$work/input" --plain
  check "$name" eval 'same_as "$work/expected" "$work/out" && exit_status_is '"$status"
}

edge "an unknown word: only its echo, then the same prompt" 'dance\nquit\n\n' 0 <<'CASE'
> dance

> quit

Press any key to continue
CASE
edge "LOOK: the ways out, then back to the scene, which is not told again" 'look\n\nquit\n\n' 0 <<'CASE'
> look

You can move North

Press any key...

> quit

Press any key to continue
CASE
edge "HELP: the help screen as its paragraphs" 'help\nx\nquit\n\n' 0 <<CASE
> help

$help_news

> quit

Press any key to continue
CASE
edge "an empty line: the prompt again" '\nquit\n\n' 0 <<'CASE'
> 

> quit

Press any key to continue
CASE
# 300 bytes: n, 254 spaces, then 45 more. The line editor keeps 255, which read NORTH.
long_line="n$(printf '%254s' '')xyz$(printf '%42s' '')"
edge "a 300-byte line: echoed whole; the game keeps 255 bytes of it" "${long_line}\\nquit\\n\\n" 0 <<CASE
> $long_line

$second_scene

> quit

Press any key to continue
CASE
edge "a line ended as on DOS, with CR LF: the same command" 'north\r\nquit\r\n\r\n' 0 <<CASE
> north

$second_scene

> quit

Press any key to continue
CASE
edge "a last line without its line end is still a line" 'quit\nx' 0 <<'CASE'
> quit

Press any key to continue
CASE

# The end of the input at each kind of wait ends the game with exit status 0.
: >"$work/input"
run "$game" "$work/input" --plain
sed '/^Will you continue/q' "$work/opening" >"$work/expected"
check "end of input at the introduction's key wait: its news, exit 0" \
  eval 'same_as "$work/expected" "$work/out" && exit_status_is 0'
edge "end of input at a line read: the prompt's line ended, exit 0" '' 0 <<'CASE'
> 
CASE
edge "end of input at the help's key wait, exit 0" 'help\n' 0 <<CASE
> help

$help_news
CASE
edge "end of input at the end prompt, exit 0" 'quit\n' 0 <<'CASE'
> quit

Press any key to continue
CASE

# ---- Signals: SIGINT is Ctrl+Break, SIGTERM and SIGHUP the close ----

# The game waits at its first line read on a pipe that stays open until the signal.
signalled() {  # signal
  local pid deadline
  rm -f "$work/fifo"
  mkfifo "$work/fifo"
  # Emptied here, before the game starts: the redirection below runs in the background
  # job, and the poll for the prompt could read the last case's before it.
  : >"$work/out"
  # With its default action: a shell without job control starts a background job with
  # SIGINT ignored, which the game keeps ignored (plain_faults_test.sh).
  env --default-signal=INT -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 "$game" --plain <"$work/fifo" >"$work/out" \
    2>"$work/err" &
  pid=$!
  exec 3>"$work/fifo"
  echo >&3
  if ! poll_until 10 grep -qx '> ' "$work/out"; then
    echo "--- never came to the prompt"
    kill "$pid"
    exec 3>&-
    return 1
  fi
  kill -s "$1" "$pid"
  deadline=$(($(now_ms) + 10000))
  while kill -0 "$pid" 2>/dev/null && (($(now_ms) < deadline)); do sleep 0.05; done
  wait "$pid"
  echo $? >"$work/code"
  exec 3>&-
  { cat "$work/opening"; printf '> \n'; } >"$work/expected"
  same_as "$work/expected" "$work/out" && exit_status_is 0
}
for signal in INT TERM HUP; do
  check "SIG$signal at a line read: the prompt's line ended, exit 0" signalled "$signal"
done

# ---- The console's dialogs, on standard error ----

# The demo game (tests/window) raises error 5 when it reads "error"; started with no
# display and no terminal, and no argument, it plays as plain text. The dialog names the
# line of the demo's bad call.
error_line=$(grep -n 'set_colors(99, 0)' "$here/../window/demo_game.cpp" | cut -d: -f1)
dialog() {  # name, input (printf's format), exit status; on standard input the errors
  local name=$1 input=$2 status=$3
  cat >"$work/expected"
  printf -- "$input" >"$work/input"
  run "$demo" "$work/input"
  check "$name" eval 'same_as "$work/expected" "$work/err" && exit_status_is '"$status"
}
dialog "a run-time error answered y: the game goes on to its end" 'error\nmaybe\ny\nquit\n\n' 0 <<CASE
Unhandled Error #5
Line:$error_line
Illegal function call
Continue? (y/n) maybe
Continue? (y/n) y
CASE
dialog "a run-time error answered n: the program ends, exit 1" 'error\nn\n' 1 <<CASE
Unhandled Error #5
Line:$error_line
Illegal function call
Continue? (y/n) n
CASE
dialog "a run-time error at the end of input: No, exit 1" 'error\n' 1 <<CASE
Unhandled Error #5
Line:$error_line
Illegal function call
Continue? (y/n) 
CASE

# The demo's screen holds every code of code page 437.
printf 'quit\n\n' >"$work/input"
locale=C run "$demo" "$work/input"
check "every code page 437 code in an ASCII locale: ASCII stand-ins only" ascii_only "$work/out"
check "every code page 437 code in an ASCII locale: no control byte" plain_bytes_only "$work/out"
locale=C.UTF-8 run "$demo" "$work/input"
check "every code page 437 code in a UTF-8 locale: valid UTF-8" iconv -f UTF-8 -t UTF-32 -o /dev/null "$work/out"
check "every code page 437 code in a UTF-8 locale: no control byte" plain_bytes_only "$work/out"

finish
