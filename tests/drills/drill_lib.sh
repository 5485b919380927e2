# Helpers for the fault drills: the game in tmux panes on a private server, its exit
# code and terminal modes recorded around it, and the checks every way of ending must
# pass. Source it after setting `program`; it sets a trap that removes what it made.
#
# Each pane runs a shell that ignores the hang-up (so it still writes the exit code
# when the game is signalled), records stty -a before and after the game, the game's
# exit code, and then waits, so that the pane stays for capture-pane.

# shellcheck source=../check_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../check_lib.sh"
work=$(mktemp -d)
socket="dunmarrow-drill-$$"

t() { tmux -u -L "$socket" -f /dev/null "$@"; }
drill_cleanup() {
  t kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap drill_cleanup EXIT


screen() { t capture-pane -p -t "$1"; }

# Waits until the pane shows TEXT (a fixed string), for up to SECONDS (default 10).
wait_for() {
  local session=$1 text=$2 seconds=${3:-10} tries
  tries=$((seconds * 20))
  while ((tries-- > 0)); do
    screen "$session" | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "--- $session never showed: $text"
  screen "$session"
  return 1
}

# The sanitizers' settings go into the pane explicitly: the tmux server may be older
# than this script's environment.
sanitizer_exports() {
  local name
  for name in TSAN_OPTIONS ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && printf 'export %s=%q; ' "$name" "${!name}"
  done
}

# Starts the game in a new pane of WIDTH x HEIGHT (default 80 x 25), standard input
# redirected by INPUT (a shell redirection or pipe prefix, default none). The game's
# standard error goes to a file, where a sanitizer's report would land.
start_game() {
  local session=$1 width=${2:-80} height=${3:-25} input=${4:-} prefix=${5:-}
  local dir="$work/$session"
  mkdir -p "$dir"
  local exports
  exports=$(sanitizer_exports)
  cat >"$dir/run.sh" <<EOF
trap '' HUP
unset DISPLAY WAYLAND_DISPLAY
export TERM=tmux-256color
$exports
stty -a > $dir/before
echo shell-before
$prefix $(printf %q "$program") $input 2> $dir/stderr
code=\$?
stty -a > $dir/after 2>/dev/null
echo shell-after
echo \$code > $dir/code
read -r _
EOF
  t new-session -d -x "$width" -y "$height" -s "$session" "bash $dir/run.sh"
}

# The game's exit code, within SECONDS (default 10), or "none".
exit_code() {
  local file="$work/$1/code" tries=$((${2:-10} * 20))
  while ((tries-- > 0)); do
    [ -s "$file" ] && { cat "$file"; return 0; }
    sleep 0.05
  done
  echo "none"
}

# The children of PID, one a line.
children_of() {
  local stat pid ppid
  for stat in /proc/[0-9]*/stat; do
    read -r pid _ _ ppid _ 2>/dev/null <"$stat" || continue
    [ "$ppid" = "$1" ] && echo "$pid"
  done
}

# The game's process in the pane: the child of the pane's shell named like the game,
# within 10 s.
game_pid() {
  local shell_pid name pid tries=200
  shell_pid=$(t display-message -p -t "$1" '#{pane_pid}')
  name=$(basename "$program" | cut -c1-15)
  while ((tries-- > 0)); do
    for pid in $(children_of "$shell_pid"); do
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ] && { echo "$pid"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# CPU time of PID so far, in clock ticks (user + system).
cpu_ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null
}

# Everything PID started, children and their children, one a line.
descendants_of() {
  local child
  for child in $(children_of "$1"); do
    echo "$child"
    descendants_of "$child"
  done
}

# Remembers the game's pid and its descendants just before it is told to end.
note_game() {
  local session=$1
  noted_pid=$(game_pid "$session") || { noted_pid=""; return 1; }
  noted_descendants=$(descendants_of "$noted_pid")
  echo "$noted_pid" >"$work/$session/pid"
  echo "$noted_descendants" >"$work/$session/descendants"
}

modes_restored() {  # session, and "any-size" when the pane was resized meanwhile
  if [ "${2:-}" = any-size ]; then
    cmp -s <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/$1/before") \
           <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/$1/after")
  else
    cmp -s "$work/$1/before" "$work/$1/after" || { diff "$work/$1/before" "$work/$1/after"; return 1; }
  fi
}
screen_given_back() {
  local flags tries=40
  # tmux may draw the shell's line, and so what came before it, a moment later.
  until screen "$1" | grep -qxF shell-after; do
    ((tries-- > 0)) || { echo "--- $1: the shell's line never came"; return 1; }
    sleep 0.05
  done
  flags=$(t display-message -p -t "$1" 'alternate #{alternate_on} cursor #{cursor_flag}')
  [ "$flags" = "alternate 0 cursor 1" ] || { echo "--- $1: $flags"; return 1; }
}
# The game's process gone, and everything it started; the pane's shell has no other child.
nothing_left() {
  local session=$1 pid shell_pid
  pid=$(cat "$work/$session/pid" 2>/dev/null)
  [ -n "$pid" ] || { echo "--- $session: the game's pid was never seen"; return 1; }
  [ ! -e "/proc/$pid" ] || { echo "--- $session: pid $pid still there"; return 1; }
  for pid in $(cat "$work/$session/descendants" 2>/dev/null); do
    [ ! -e "/proc/$pid" ] || { echo "--- $session: child $pid still there"; return 1; }
  done
  shell_pid=$(t display-message -p -t "$session" '#{pane_pid}')
  [ -z "$(children_of "$shell_pid")" ] || { echo "--- $session: the shell still has children"; return 1; }
}
no_sanitizer_report() {
  ! grep -qE 'Sanitizer|runtime error' "$work/$1/stderr" 2>/dev/null || { cat "$work/$1/stderr"; return 1; }
}

# All the checks of an end: exit code 0 within SECONDS, the terminal restored, nothing left.
ended_cleanly() {  # session, description, [any-size], [seconds]
  local code
  code=$(exit_code "$1" "${4:-10}")
  check "$2: exit code 0 (got $code)" test "$code" = 0
  [ "$code" = none ] && { screen "$1"; return; }
  check "$2: stty -a as before" modes_restored "$1" "${3:-}"
  check "$2: alternate screen left, cursor shown" screen_given_back "$1"
  check "$2: no process left" nothing_left "$1"
  check "$2: no sanitizer report" no_sanitizer_report "$1"
}

# Waits until a line of the pane is the prompt: ">" alone (capture-pane drops the
# trailing space) or followed by a typed line.
wait_for_prompt() {
  local tries=$((${2:-10} * 20))
  while ((tries-- > 0)); do
    screen "$1" | grep -qxE '>( .*)?' && return 0
    sleep 0.05
  done
  echo "--- $1 never showed the prompt"
  screen "$1"
  return 1
}

type_line() {  # session, text: typed, then Enter
  t send-keys -t "$1" -l -- "$2"
  t send-keys -t "$1" Enter
}
