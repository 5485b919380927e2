#!/usr/bin/env bash
# The Debian package as a player gets it: checked by lintian, installed with dpkg on
# this machine, its menu entry, metainfo, icons and manual page validated, the
# installed game played in tmux to its end prompt, in a terminal with SDL hidden, with
# --terminal where a display is, and in its window under Xvfb; its autopkgtest;
# --help, --version and a bad argument; then purged, with nothing of it left behind.
# Runs as root; the package must be built (scripts/package).
#   package_test.sh BUILD_DIR    (where scripts/package left the .deb: build-deb)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# shellcheck source=../drills/game_in_tmux.sh
source "$here/../drills/game_in_tmux.sh"
# shellcheck source=../shell/x_session.sh
source "$here/../shell/x_session.sh"

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
debs=("$1"/dunmarrow_"$version"_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no dunmarrow_${version}_*.deb in $1"; exit 1; }
game=/usr/games/dunmarrow
program=$game
trap 'stop_x_session; tmux_cleanup' EXIT

# ---- What is shipped, before it is installed ----

check "the manual page's commands and keys are the game's, its help's and the README's" \
  python3 "$here/commands_documented.py" "$source_dir"
cmake_version=$(sed -n 's/^project(Dunmarrow VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
check "one version: CMake's $cmake_version is the changelog's $version" test "$cmake_version" = "$version"

lintian_clean() {
  # Info tags are shown, for the record; errors, warnings and pedantic tags fail.
  lintian --pedantic --display-info --fail-on error,warning,pedantic "$deb" 2>&1 | grep -v 'running with root privileges'
  return "${PIPESTATUS[0]}"
}
check "lintian --pedantic: no errors, no warnings, no pedantic tags" lintian_clean

needs_no_sdl() {
  local needed
  dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/games/dunmarrow >"$work/program" || return 1
  needed=$(readelf -d "$work/program" | grep NEEDED)
  [ -n "$needed" ] && ! grep -qi sdl <<<"$needed"
}
check "the program's NEEDED libraries name no SDL" needs_no_sdl
check "SDL is recommended, not a dependency" \
  bash -c "dpkg-deb -f '$deb' Recommends | grep -q libsdl2-2.0-0 && ! dpkg-deb -f '$deb' Depends | grep -qi sdl"
# Every file the package may hold: the program, and what a desktop, man or dpkg reads.
shipped_patterns=(
  './usr/games/dunmarrow'
  './usr/share/applications/dunmarrow\.desktop'
  './usr/share/metainfo/org\.dunmarrow\.dunmarrow\.metainfo\.xml'
  './usr/share/man/man6/dunmarrow\.6\.gz'
  './usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/dunmarrow\.png'
  './usr/share/doc/dunmarrow/(changelog\.gz|copyright)'
)
only_what_a_player_needs() {
  local unexpected
  unexpected=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' |
    grep -vxE "$(IFS='|'; echo "${shipped_patterns[*]}")")
  [ -z "$unexpected" ] || { echo "--- unexpected: $unexpected"; return 1; }
}
check "the package holds only what a player needs" only_what_a_player_needs

# ---- Installed ----

dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; finish; exit 1; }
pass "dpkg -i $(basename "$deb")"
installed_files=$(dpkg -L dunmarrow)

check "the program in /usr/games" test -x "$game"
check "desktop-file-validate: the menu entry" desktop-file-validate /usr/share/applications/dunmarrow.desktop
menu_entry_lines() {
  local line
  for line in "Exec=$game" "Terminal=false" "Categories=Game;AdventureGame;"; do
    grep -qxF "$line" /usr/share/applications/dunmarrow.desktop || { echo "--- no line $line"; return 1; }
  done
}
check "the menu entry starts the installed program, not in a terminal, as an adventure game" menu_entry_lines
check "appstreamcli validate --no-net: the metainfo" \
  appstreamcli validate --no-net /usr/share/metainfo/org.dunmarrow.dunmarrow.metainfo.xml
check "the metainfo's release is $version" grep -q "<release version=\"$version\"" /usr/share/metainfo/org.dunmarrow.dunmarrow.metainfo.xml

for size in 16 32 48 64 128 256; do
  check "icon ${size}x${size}: a ${size} x ${size} PNG" \
    python3 "$here/png_check.py" "/usr/share/icons/hicolor/${size}x${size}/apps/dunmarrow.png" "$size" "$size"
done
# The colours as ImageMagick reads them, sorted, on one line.
colours_of() { convert "$1" -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' '; }
icon_colours=$(colours_of /usr/share/icons/hicolor/16x16/apps/dunmarrow.png)

check "man finds the manual page in section 6" bash -c "man -w 6 dunmarrow | grep -qx /usr/share/man/man6/dunmarrow.6.gz"
manual_clean() {
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings 6 dunmarrow 2>&1 >"$work/manual.txt")
  [ -z "$warnings" ] || { echo "--- $warnings"; return 1; }
  grep -q "Press any key to continue" "$work/manual.txt" && grep -q "COLORTERM" "$work/manual.txt"
}
check "the manual page reads without warnings" manual_clean

# ---- The package's own tests (autopkgtest) ----

# autopkgtest's null runner, on this machine, tests the package installed above with
# the tests of debian/tests, which play the walk of tests/story: a source tree of just
# those two folders is all it needs, and nothing is built.
autopkgtest_passes() {
  local tree=$work/autopkgtest-source
  mkdir -p "$tree/tests"
  cp -r "$source_dir/debian" "$tree/"
  cp -r "$source_dir/tests/story" "$tree/tests/"
  autopkgtest --no-built-binaries --summary-file "$work/autopkgtest.summary" "$tree" -- null \
    >"$work/autopkgtest.log" 2>&1 || { tail -n 30 "$work/autopkgtest.log"; return 1; }
  grep -qE '^command-line +PASS' "$work/autopkgtest.summary" && grep -qE '^plain-story +PASS$' "$work/autopkgtest.summary" ||
    { cat "$work/autopkgtest.summary"; return 1; }
}
check "autopkgtest, null runner: --version, --help, a bad argument, the whole story as plain text" autopkgtest_passes

# ---- Arguments ----

run_with() {  # arguments: runs the game with neither display nor terminal
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" "$@" </dev/null >"$work/out" 2>"$work/err"
  echo $? >"$work/code"
}
run_with --help
check "--help: usage on standard output, exit 0" \
  bash -c "[ \$(cat $work/code) = 0 ] && head -n1 $work/out | grep -qx 'Usage: dunmarrow \[--new\] \[--window | --terminal | --plain\]' && [ ! -s $work/err ]"
run_with --version
check "--version: 'dunmarrow $version', exit 0" \
  bash -c "[ \$(cat $work/code) = 0 ] && [ \"\$(cat $work/out)\" = 'dunmarrow $version' ] && [ ! -s $work/err ]"
for arguments in "--colour" "-h" "play now" "--help extra"; do
  # shellcheck disable=SC2086  # the words are the arguments
  run_with $arguments
  named=$(awk '{ print $NF }' <<<"$arguments")
  [ "$arguments" = "play now" ] && named=play
  check "bad argument ($arguments): one line naming '$named' and --help, exit 2, nothing on standard output" \
    bash -c "[ \$(cat $work/code) = 2 ] && [ ! -s $work/out ] && [ \$(wc -l <$work/err) = 1 ] && grep -qF \"'$named'\" $work/err && grep -qF -- --help $work/err"
done

# ---- Played in a terminal ----

not_shown() { ! shows_text "$@"; }
wait_gone() {  # session, fixed text: gone within 10 s
  poll_until 10 not_shown "$1" "$2" && return 0
  echo "--- $1 still shows: $2"
  return 1
}
# A command typed, its echo seen, Enter, and the screen drawn anew without it.
give_command() {
  t send-keys -t "$1" -l -- "$2"
  wait_for "$1" "> $2" >/dev/null || return 1
  t send-keys -t "$1" Enter
  wait_gone "$1" "> $2"
}

# The compass steps of the walk that every test plays (tests/story).
mapfile -t walk < <(grep -xE 'north|east|south|west' "$source_dir/tests/story/walk.txt")
# The introduction, where CHECK (a command, if given) must hold, a key, and the title.
past_the_title() {  # session, [check...]
  local session=$1
  shift
  reach_introduction "$session" || return 1
  [ $# -eq 0 ] || "$@" || return 1
  t send-keys -t "$session" Space
  wait_for "$session" "Written by: Quenholt"
}
play_to_the_end() {
  local session=$1 step
  past_the_title "$session" || return 1
  for ((step = 0; step < ${#walk[@]}; step++)); do
    give_command "$session" "${walk[step]}" || { echo "--- step $((step + 1)) (${walk[step]})"; return 1; }
  done
  give_command "$session" "punch oldman" || return 1
  wait_for "$session" "There is a sound like a window breaking." || return 1
  t send-keys -t "$session" Space
  wait_for "$session" "NOW LEAVING DUNMARROW" || return 1
  t send-keys -t "$session" Space
  wait_for "$session" "Press any key to continue"
}

start walk
check "terminal: the walk of ${#walk[@]} steps and the punch to the end prompt" play_to_the_end walk
t send-keys -t walk Space
ended_cleanly walk "terminal: a key at the end prompt"

# With a display there (Xvfb) but SDL's library hidden, an empty file bound over it in
# a mount namespace of its own, the game must play in the terminal: were the library
# still found, the window would open instead.
start_x_session || fail "Xvfb and openbox started"
sdl_library=$(readlink -f "$(ldconfig -p | awk '/libSDL2-2\.0\.so\.0 / { print $NF; exit }')")
start nosdl before="unshare -m sh -c 'mount --bind /dev/null $sdl_library && exec env DISPLAY=$DISPLAY \"\$0\"'"
# Past the title, then the quit word and a key at the end prompt; CHECK as past_the_title.
plays_and_quits() {  # session, [check...]
  past_the_title "$@" && quit_game "$1"
}
check "terminal without SDL's library, a display there: plays and quits" plays_and_quits nosdl
ended_cleanly nosdl "terminal without SDL's library"

# With the display there and SDL's library too, --terminal plays in the terminal, and no
# window opens.
start asked before="env DISPLAY=$DISPLAY" arguments=--terminal
no_window() { [ -z "$(find_window Untitled 1)" ] || { echo "--- a window opened"; return 1; }; }
check "--terminal, a display there: plays in the terminal, no window" plays_and_quits asked no_window
ended_cleanly asked "--terminal, a display there"

# ---- Its window ----

window_plays() {
  local geometry
  start_window_program || return 1
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
  [ "$geometry" = 640x400 ] || { echo "--- geometry $geometry"; return 1; }
  # The introduction drawn: black on the game's green, the icon's two colours.
  poll_until 10 bash -c "import -silent -window $window -depth 8 $work/window.png && convert $work/window.png -unique-colors txt:- | grep -q '#00AA00'" ||
    { echo "--- the window never showed green"; return 1; }
  [ "$(colours_of "$work/window.png")" = "$icon_colours" ] ||
    { echo "--- the window's colours $(colours_of "$work/window.png"), the icon's $icon_colours"; return 1; }
  wmctrl -i -c "$window"
}
check "window under Xvfb: 640 x 400, titled Untitled, black on green as the icon" window_plays
window_ended_cleanly "window under Xvfb: closed"
stop_x_session

# ---- Purged ----

dpkg --purge dunmarrow >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
nothing_of_it_left() {
  local path left=""
  dpkg-query -W dunmarrow >/dev/null 2>&1 && { echo "--- dpkg still knows dunmarrow"; return 1; }
  while read -r path; do
    # Folders that other packages share (/usr, /usr/share/icons ...) stay.
    if [ -e "$path" ] && ! [ -d "$path" ]; then left+=" $path"; fi
  done <<<"$installed_files"
  [ -d /usr/share/doc/dunmarrow ] && left+=" /usr/share/doc/dunmarrow/"
  [ -z "$left" ] || { echo "--- left:$left"; return 1; }
}
check "dpkg --purge: no file of the package left" nothing_of_it_left

finish
