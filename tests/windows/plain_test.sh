#!/usr/bin/env bash
# The Windows program as plain text under Wine: the whole story from a file gives the
# story's transcript, byte for byte; the end of the input ends the game with exit
# status 0; a read or write that fails is one line on standard error and exit status
# 1; --help and --version answer without starting. The console program dunmarrow.com
# throughout, and the GUI program dunmarrow.exe redirected as well.
#   plain_test.sh WINE_RUN PREFIX DUNMARROW_COM DUNMARROW_EXE    (cmake/wine_run and the Wine prefix)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
story=$(cd "$here/../story" && pwd)
# shellcheck source=../shell/checks.sh
source "$here/../shell/checks.sh"
wine=("$1" "$2")
exe=$3
gui_exe=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # input file, arguments...
  local input=$1
  shift
  env -u DISPLAY "${wine[@]}" "$exe" "$@" <"$input" >"$work/out" 2>"$work/err"
  echo $? >"$work/code"
}
status_is() { [ "$(cat "$work/code")" = "$1" ] || { echo "--- exit status $(cat "$work/code")"; return 1; }; }
same_as() { cmp -s "$1" "$2" || { diff -u "$1" "$2" | head -40; return 1; }; }

run "$story/walk.txt" --plain
check "the walk through the story gives its transcript" same_as "$story/transcript.txt" "$work/out"
check "the story ends with exit status 0" status_is 0
run "$story/walk.txt"
check "with input and output redirected and no argument, plain text" same_as "$story/transcript.txt" "$work/out"
env -u DISPLAY "${wine[@]}" "$gui_exe" <"$story/walk.txt" >"$work/out" 2>"$work/err"
check "the GUI program redirected, with no argument, plays as plain text too" same_as "$story/transcript.txt" "$work/out"

head -n 3 "$story/walk.txt" >"$work/short"
run "$work/short" --plain
check "the end of the input ends the game with exit status 0" status_is 0
ends_with_prompt() { tail -c 3 "$work/out" | grep -q '^> $'; }
check "the input's end closes the last prompt's line" ends_with_prompt

# Input closed cannot be given under Wine: it opens a directory of its own on the free
# descriptor 0, which the program then reads as input a directory (below). On Windows a
# closed input is no handle, which is the end of the input.

run_plain() {  # a redirection for the shell, as `< /`
  env -u DISPLAY bash -c "exec \"\$0\" \"\$1\" \"\$2\" --plain <\"\$3\" $1" \
    "${wine[@]}" "$exe" "$story/walk.txt" >"$work/out" 2>"$work/err"
  echo $? >"$work/code"
}
# A read or a write that fails, whatever Windows calls it: one line, exit status 1.
check_failures_said_once run_plain \
  "standard input a directory|0< $work|^dunmarrow: read error: ." \
  "standard output closed|>&-|^dunmarrow: write error: ." \
  "standard output full (/dev/full)|> /dev/full|^dunmarrow: write error: ."

run /dev/null --version
check "--version answers with exit status 0" status_is 0
# The C runtime writes its line end as Windows does.
version_line() { tr -d '\r' <"$work/out" | grep -qx 'dunmarrow [0-9.]*'; }
check "--version prints the version" version_line
run /dev/null --bogus
check "an unknown argument gives exit status 2" status_is 2
finish
