#!/usr/bin/env bash
# The program's answers to its arguments, as a shell sees them: --help and --version
# exit 0 when their text is written and 1, with the cause, when standard output cannot
# take it (a full device, a closed pipe); a refused argument exits 2, named on standard
# error with its unprintable bytes escaped, never raw.
#   arguments_test.sh DUNMARROW
set -u
program=$1
# shellcheck source=../shell/checks.sh
source "$(dirname "$0")/../shell/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

says() { grep -qF -- "$1" "$work/stderr" || { cat "$work/stderr"; return 1; }; }

for option in --help --version; do
  "$program" "$option" >"$work/out" 2>"$work/stderr"
  code=$?
  check "$option: exit code 0 (got $code)" test "$code" = 0
  check "$option: its text written" test -s "$work/out"
  "$program" "$option" >/dev/full 2>"$work/stderr"
  code=$?
  check "$option to a full device: exit code 1 (got $code)" test "$code" = 1
  check "$option to a full device: the cause said" says "write error: No space left on device"
  # A reader that is gone before the text is written: the pipe is closed, not full.
  (
    trap '' PIPE
    { sleep 0.2; "$program" "$option" 2>"$work/stderr"; echo $? >"$work/code"; } | true
  )
  code=$(cat "$work/code")
  check "$option to a closed pipe: exit code 1 (got $code)" test "$code" = 1
  check "$option to a closed pipe: the cause said" says "write error: Broken pipe"
done

"$program" $'\e]0;x\a' 2>"$work/stderr"
code=$?
check "an escape sequence as argument: exit code 2 (got $code)" test "$code" = 2
check "an escape sequence as argument: shown escaped" says "unexpected argument \$'\\033'']0;x'\$'\\a'"
check "an escape sequence as argument: no raw control byte on standard error" \
  bash -c '! LC_ALL=C grep -q "[[:cntrl:]]" <(tr -d "\n" <"$1")' _ "$work/stderr"
"$program" --version --bogus 2>"$work/stderr"
code=$?
check "a second argument: exit code 2 (got $code)" test "$code" = 2
check "a second argument: named" says "unexpected argument '--bogus'"

finish
