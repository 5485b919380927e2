# shellcheck shell=bash disable=SC2154  # `program` is the sourcing test's
# The program under test in tmux panes of a private tmux server, for the terminal's tests
# and drills: started with its terminal's modes recorded around it, its screen waited for
# and typed at, its process found, and the checks of a clean end. Source it after setting
# `program`; it sets a trap that removes what it made. Each pane is a session of its own,
# named by the caller.
#
# Around the program, the pane's shell survives the hang-up (so that it still writes the
# exit code when the program is signalled or the pane closed) by trapping it, not by
# ignoring it, which the program would inherit and keep; it records stty -a before and
# after, prints shell-before and shell-after, writes the exit code last, and then waits,
# so that the pane stays for capture-pane.

# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

work=$(mktemp -d)
tmux_socket="dunmarrow-test-$$"

t() { tmux -u -L "$tmux_socket" -f /dev/null "$@"; }
tmux_cleanup() {
  t kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$tmux_socket"
  # A pane's shell may still write its program's exit code as the server goes.
  poll_until 1 rm -rf "$work"
}
trap tmux_cleanup EXIT
# The server stays when its last session ends, so that the next one never races its exit.
t start-server \; set-option -s exit-empty off

screen() { t capture-pane -p -t "$1"; }
screen_colours() { t capture-pane -p -e -t "$1"; }
shows_text() { screen "$1" | grep -qF -- "$2"; }
shows_prompt() { screen "$1" | grep -qxE '>( .*)?'; }
shows_picture() { cmp -s "$2" <(screen_colours "$1"); }
nothing_typed_ahead() { [ "$(typed_ahead "$1")" = 0 ]; }

# Waits until the pane shows TEXT (a fixed string), for up to SECONDS (default 10).
wait_for() {
  local session=$1 text=$2
  poll_until "${3:-10}" shows_text "$session" "$text" && return 0
  echo "--- $session never showed: $text"
  screen "$session"
  return 1
}

# Waits until a line of the pane is the prompt: ">" alone (capture-pane drops the
# trailing space) or followed by a typed line.
wait_for_prompt() {
  local session=$1
  poll_until "${2:-10}" shows_prompt "$session" && return 0
  echo "--- $session never showed the prompt"
  screen "$session"
  return 1
}

# Waits until the pane shows exactly the picture in FILE, colours too, for up to 10 s.
wait_for_picture() {
  local session=$1 file=$2
  poll_until 10 shows_picture "$session" "$file" && return 0
  diff "$file" <(screen_colours "$session") | head -20
  return 1
}

# The sanitizers' settings go into the pane explicitly, whatever the tmux server was
# started with.
sanitizer_exports() {
  local name
  for name in TSAN_OPTIONS ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && printf 'export %s=%q; ' "$name" "${!name}"
  done
}

# Starts the program in a new pane. Options, each NAME=VALUE:
#   size=80x25      the pane's columns x rows
#   term=tmux-256color, colorterm= (unset when not given)
#   input=          a redirection of the program's standard input, as `< /dev/null`
#   before=         what stands before the program on its line, as `true |`
#   arguments=      the program's arguments, as `--plain`
# The program's standard error goes to a file, where a sanitizer's report would land.
start() {
  local session=$1 size=80x25 term=tmux-256color colorterm="" input="" before="" arguments="" option
  shift
  for option in "$@"; do
    case $option in
      size=* | term=* | colorterm=* | input=* | before=* | arguments=*) local "${option?}" ;;
      *) echo "start: unknown option $option" >&2; return 2 ;;
    esac
  done
  local dir="$work/$session" colour_setting="unset COLORTERM"
  [ -n "$colorterm" ] && colour_setting="export COLORTERM=$colorterm"
  mkdir -p "$dir"
  cat >"$dir/run.sh" <<EOF
trap : HUP
unset DISPLAY WAYLAND_DISPLAY
export TERM=$term
$colour_setting
$(sanitizer_exports)
stty -a > $dir/before
echo shell-before
$before $(printf %q "$program") $arguments $input 2> $dir/stderr
code=\$?
stty -a > $dir/after 2>/dev/null
echo shell-after
echo \$code > $dir/code
read -r _
EOF
  echo "$size" >"$dir/size"
  echo "$size" >"$dir/first_size"
  t new-session -d -x "${size%x*}" -y "${size#*x}" -s "$session" "bash $dir/run.sh"
}

# Resizes the pane. Its end is checked with any size in stty -a unless it is back at the
# size it started with.
resize_pane() {
  t resize-window -t "$1" -x "$2" -y "$3"
  echo "$2x$3" >"$work/$1/size"
}

# Runs CASE once for each row of a table of cases: its arguments a session name of its
# own (PREFIX and the row's number), then the row's fields, split at SEPARATOR.
for_each_case() {  # prefix, separator, case, rows...
  local prefix=$1 separator=$2 case=$3 row number=0
  local -a fields
  shift 3
  for row in "$@"; do
    IFS=$separator read -r -a fields <<<"$row"
    "$case" "$prefix$((number += 1))" "${fields[@]}"
  done
}

type_line() {  # session, text: typed, then Enter
  t send-keys -t "$1" -l -- "$2"
  t send-keys -t "$1" Enter
}

# The program's exit code, within SECONDS (default 10), or "none".
exit_code() {
  local file="$work/$1/code"
  poll_until "${2:-10}" test -s "$file" && cat "$file" || echo none
}

# The process of the program in the pane: the child of the pane's shell named like the
# program, within 10 s.
pane_program_pid() {
  local shell_pid name pid deadline
  shell_pid=$(t display-message -p -t "$1" '#{pane_pid}')
  name=$(basename "$program" | cut -c1-15)
  deadline=$(($(now_ms) + 10000))
  while (($(now_ms) < deadline)); do
    for pid in $(children_of "$shell_pid"); do
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ] && { echo "$pid"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# Remembers the program's pid (in noted_pid) and what it started, just before it is told
# to end, so that the end can check they are gone.
note_program() {
  local session=$1
  noted_pid=$(pane_program_pid "$session") || { noted_pid=""; return 1; }
  echo "$noted_pid" >"$work/$session/pid"
  descendants_of "$noted_pid" >"$work/$session/descendants"
}

# Bytes typed into the pane that its terminal still holds for the program.
typed_ahead() {
  python3 - "$(t display-message -p -t "$1" '#{pane_tty}')" <<'EOF'
import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0])
EOF
}

# stty -a as it was before the program; the size too where the pane has it again.
modes_restored() {
  local session=$1
  if ! cmp -s "$work/$session/size" "$work/$session/first_size"; then
    cmp -s <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/$session/before") \
           <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/$session/after")
  else
    cmp -s "$work/$session/before" "$work/$session/after" ||
      { diff "$work/$session/before" "$work/$session/after"; return 1; }
  fi
}

# The main screen back with what the shell wrote before the program and its next line,
# the cursor shown and autowrap on.
screen_given_back() {
  local session=$1 text flags
  # tmux may draw the shell's line, and so what came before it, a moment later.
  wait_for "$session" shell-after 5 >/dev/null || { echo "--- $session: the shell's line never came"; return 1; }
  flags=$(t display-message -p -t "$session" 'alternate #{alternate_on} cursor #{cursor_flag} wrap #{wrap_flag}')
  [ "$flags" = "alternate 0 cursor 1 wrap 1" ] || { echo "--- $session: $flags"; return 1; }
  text=$(screen "$session")
  grep -qxF shell-before <<<"$text" || { echo "--- $session: what the shell wrote before is gone"; return 1; }
}

# The program gone, and all it started when it was noted; the pane's shell has no child.
nothing_left() {
  local session=$1 pid shell_pid
  if [ -e "$work/$session/pid" ]; then
    while read -r pid; do
      [ ! -e "/proc/$pid" ] || { echo "--- $session: pid $pid still there"; return 1; }
    done < <(cat "$work/$session/pid" "$work/$session/descendants")
  fi
  shell_pid=$(t display-message -p -t "$session" '#{pane_pid}')
  [ -z "$(children_of "$shell_pid")" ] || { echo "--- $session: the shell still has children"; return 1; }
}

# All the checks of an end: the exit code (default 0) within 10 s, the terminal's modes
# and screen given back, nothing left running, no sanitizer report.
ended_cleanly() {  # session, description, [expected exit code]
  local session=$1 what=$2 expected=${3:-0} code
  code=$(exit_code "$session")
  check "$what: exit code $expected (got $code)" test "$code" = "$expected"
  [ "$code" = none ] && { screen "$session"; return; }
  check "$what: stty -a as before" modes_restored "$session"
  check "$what: alternate screen left, screen and cursor given back" screen_given_back "$session"
  check "$what: no process left" nothing_left "$session"
  check "$what: no sanitizer report" no_sanitizer_report "$work/$session/stderr"
}
