#!/usr/bin/env bash
# The Windows console presentation under Wine in a tmux pane (Wine's console on a Unix
# terminal, which takes the classic console calls): the introduction in black on green,
# a walk, the help screen, Backspace, the end by END and a key and by Ctrl+C, each
# with exit status 0; a console under 80 x 25 shown the request to make it larger; and
# --terminal refused where standard input is no console. Then the player's place: a
# story killed mid-way goes on at its scene at the next start; QUIT, Ctrl+C and --new
# tell it anew; a place that is no record is refused with a line on standard error. Wine
# in tmux gives no resize events and cannot show the player's buffer coming back: a
# real console host can.
#   console_test.sh WINE_RUN PREFIX DUNMARROW_COM WITH_LOCAL_APP_DATA
#     (cmake/wine_run, the Wine prefix, the console program, the launcher that gives it
#      this test's LOCALAPPDATA)
set -uo pipefail
wine=("$1" "$2")
exe=$3
launcher=$4
here=$(cd "$(dirname "$0")" && pwd)
program=""  # set below, once the harness has made $work
# shellcheck source=../shell/tmux_panes.sh
source "$here/../shell/tmux_panes.sh"

# Wine sets LOCALAPPDATA in every process from its prefix, whatever the environment
# says: the game is started by a launcher that sets it to this test's own. The program
# is a copy of this test's own, so that its process is found by its path.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
cp "$exe" "$work/dunmarrow.com"
game_exe=$(windows_path "$work/dunmarrow.com")
place="$work/local/Dunmarrow/place"
program="$work/game"
cat >"$program" <<EOF
#!/bin/sh
exec $(printf '%q ' "${wine[@]}" "$launcher" "$(windows_path "$work/local")" "$game_exe") \$*
EOF
chmod +x "$program"

# The game's own process, by its path: cmd's and Wine's are others.
game_pid() {
  local proc
  for proc in /proc/[0-9]*; do
    [ "$({ tr '\0' '\n' <"$proc/cmdline"; } 2>/dev/null | head -1)" = "$game_exe" ] && { echo "${proc#/proc/}"; return 0; }
  done
  return 1
}
status_is() {  # session, status
  local code
  code=$(exit_code "$1" 20)
  [ "$code" = "$2" ] || { echo "--- $1: exit status $code"; screen "$1"; return 1; }
}
# (Words are typed with -l: tmux reads "end" as the End key.)

start play size=90x30 arguments=--terminal
check "the introduction shows" wait_for play "Will you continue" 20
green_on_black_ink() { screen_colours play | head -1 | grep -qF $'\e[30m\e[42m'; }
check "the screen is black on green" green_on_black_ink
t send-keys -t play Enter
scene_one="The small town lies still under the night. Something holds it in its grip."
at_the_first_prompt() {
  wait_for play "$scene_one" 20 && wait_for_prompt play 20 && ! shows_text play "Will you continue"
}
check "a key leads to the first location's prompt" at_the_first_prompt
t send-keys -t play 'nortx' BSpace 'h' Enter
check "a walk north, typed with Backspace, leads to the second location" wait_for play "The air turns cold" 20
type_line play help
check "HELP shows the help screen" wait_for play "LOOK - Check for available exits" 20
t send-keys -t play Enter
check "a key goes back to the location" wait_for play "The air turns cold" 20
type_line play end
check "END asks for a key" wait_for play "Press any key to continue" 20
t send-keys -t play x
check "a key ends the game with exit status 0" status_is play 0
check "END forgets the place" test ! -e "$place"

start interrupt size=90x30 arguments=--terminal
wait_for interrupt "Will you continue" 20 >/dev/null
t send-keys -t interrupt C-c
check "Ctrl+C ends the game with exit status 0" status_is interrupt 0

start small size=60x20 arguments=--terminal
check "a console under 80 x 25 is asked to be larger" wait_for small "Please make this console at least 80 x 25." 20
t send-keys -t small C-c
check "Ctrl+C ends the game in a small console too" status_is small 0

"$program" --terminal </dev/null >"$work/out" 2>"$work/err"
code=$?
check "--terminal with no console for input gives exit status 1" [ "$code" = 1 ]
says_why() { grep -q "must both be a console" "$work/err"; }
check "and says why" says_why

# ---- The player's place ----

scene_two="The air turns cold. The fog closes in around you like a wet hand."
# A new story, one step walked: location 2, kept.
walked_one_step() {  # session, arguments
  start "$1" size=90x30 "arguments=${2:---terminal}"
  wait_for "$1" "Will you continue" 20 || return 1
  t send-keys -t "$1" Enter
  wait_for_prompt "$1" 20 || return 1
  type_line "$1" north
  wait_for "$1" "$scene_two" 20 && poll_until 10 grep -qx "dunmarrow place 1 2" "$place"
}
goes_on_at_scene_two() {
  start "$1" size=90x30 arguments=--terminal
  wait_for "$1" "$scene_two" 20 && wait_for_prompt "$1" 20 && ! shows_text "$1" "Will you continue"
}
tells_the_story_anew() {  # session, arguments
  start "$1" size=90x30 "arguments=${2:---terminal}"
  wait_for "$1" "Will you continue" 20
}
killed() {
  local pid
  pid=$(game_pid) || { echo "--- no process of the game"; return 1; }
  kill -KILL "$pid"
  poll_until 20 test -s "$work/$1/code"
}
ended_by_quit() {
  type_line "$1" quit
  wait_for "$1" "Press any key to continue" 20 || return 1
  t send-keys -t "$1" Space
  status_is "$1" 0
}
ended_by_ctrl_c() {
  t send-keys -t "$1" C-c
  status_is "$1" 0
}

rm -rf "$work/local"
check "a walk keeps the place in LOCALAPPDATA" walked_one_step walk
check "killed mid-story: the place stays" killed walk
check "the next start goes on at the same scene" goes_on_at_scene_two walk-again
check "QUIT ends that story" ended_by_quit walk-again
check "QUIT forgets the place" test ! -e "$place"
check "the next start tells the story anew" tells_the_story_anew after-quit
t send-keys -t after-quit C-c
status_is after-quit 0 >/dev/null

check "a second walk keeps the place" walked_one_step walk-more
check "Ctrl+C ends that story" ended_by_ctrl_c walk-more
check "Ctrl+C forgets the place" test ! -e "$place"

check "a third walk keeps the place" walked_one_step walk-last
check "killed again" killed walk-last
check "--new tells the story anew over a place kept" tells_the_story_anew walk-last-new "--terminal --new"
check "--new dropped the place" test ! -e "$place"
t send-keys -t walk-last-new C-c
status_is walk-last-new 0 >/dev/null

printf 'not a place\n' >"$place"
check "a place that is no record: the story is told anew" tells_the_story_anew refused
says_refused() { grep -q "is not one this game knows; a new story begins" "$work/refused/stderr"; }
check "and standard error says why" says_refused
t send-keys -t refused C-c
status_is refused 0 >/dev/null
finish
