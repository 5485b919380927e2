#!/usr/bin/env bash
# The installer under Wine, silently as an administrator's script runs it: the program,
# its texts, the uninstaller and the Start menu entry where they belong and nothing
# else; the installed program plays the story; the uninstaller leaves no file, no
# folder and no registry key behind.
#   installer_test.sh WINE_RUN PREFIX SETUP_EXE    (cmake/wine_run and the Wine prefix)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
story=$(cd "$here/../story" && pwd)
# shellcheck source=../shell/checks.sh
source "$here/../shell/checks.sh"
wine=("$1" "$2")
setup=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

user_dir=$("${wine[@]}" cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')
profile=$("${wine[@]}" winepath -u "$user_dir" 2>/dev/null)
installed="$profile/AppData/Local/Programs/Dunmarrow"
entry="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dunmarrow.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmarrow'
rm -rf "$installed" "$entry"

files_of_the_game() { find "$profile" -ipath '*dunmarrow*' | sort; }

"${wine[@]}" "$setup" /S
code=$?
check "the silent install ends with exit status 0" [ "$code" = 0 ]
installed_files() {
  local listing
  listing=$(cd "$installed" && find . -type f | sort | tr '\n' ' ')
  [ "$listing" = "./FONT-LICENSE.txt ./LICENSE.txt ./README.txt ./dunmarrow.com ./dunmarrow.exe ./uninstall.exe " ] ||
    { echo "--- installed: $listing"; return 1; }
}
check "the program's two files, its texts and the uninstaller are installed" installed_files
check "the Start menu holds the game's entry" [ -f "$entry" ]
entry_names_program() { LC_ALL=C grep -qai 'dunmarrow.exe' "$entry"; }
check "the entry starts the installed program" entry_names_program
registered() { "${wine[@]}" reg query "$key" /v UninstallString >/dev/null 2>&1; }
check "the game is in the list of apps, with its uninstaller" registered

for program in dunmarrow.com dunmarrow.exe; do
  env -u DISPLAY "${wine[@]}" "$installed/$program" --plain <"$story/walk.txt" >"$work/out" 2>/dev/null
  check "the installed $program plays the story" cmp -s "$story/transcript.txt" "$work/out"
done

"${wine[@]}" "$installed/uninstall.exe" /S
nothing_left() {
  local left
  left=$(files_of_the_game)
  [ -z "$left" ] || { echo "--- left: $left"; return 1; }
}
# The uninstaller copies itself away and returns before its copy is done: the files go
# within seconds. (wineserver -w would wait for the server that the run keeps.)
poll_until 30 nothing_left
check "the uninstaller leaves no file or folder of the game" nothing_left
not_registered() { ! registered; }
check "the uninstaller removes the registry entry" not_registered
finish
