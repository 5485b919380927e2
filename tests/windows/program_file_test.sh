#!/usr/bin/env bash
# The Windows program as a file and as shipped: one file that imports only DLLs that
# every Windows has (a DLL of the build machine's, zlib's or the C++ runtime's, would be
# missing on a player's), its icon and version among its resources, within its size;
# the zip with the program and its texts in Windows line ends, within its size.
#   program_file_test.sh DUNMARROW_EXE ZIP
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/checks.sh
source "$here/../shell/checks.sh"
exe=$1
zip=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
objdump=x86_64-w64-mingw32-objdump

# The system's own DLLs, which ship with every Windows since 7.
system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll comctl32.dll "
imports_only_system_dlls() {
  local dll found=0
  while read -r dll; do
    found=1
    dll=${dll,,}
    [[ $system_dlls == *" $dll "* ]] || { echo "--- imports $dll"; return 1; }
  done < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  [ "$found" = 1 ]
}
check "the program imports only the system's DLLs" imports_only_system_dlls
at_most() {  # file, bytes
  local size
  size=$(stat -c %s "$1")
  echo "--- $(basename "$1"): $size bytes"
  [ "$size" -le "$2" ]
}
check "the program is at most 2 MB" at_most "$exe" $((2 * 1024 * 1024))
check "the zip is at most 1 MB" at_most "$zip" $((1024 * 1024))

headers=$("$objdump" -p -h "$exe")
has_resources() { grep -q '\.rsrc' <<<"$headers"; }
check "the program carries resources" has_resources
# The version's strings are UTF-16 in the resources.
has_version() { LC_ALL=C grep -qaP 'P\x00r\x00o\x00d\x00u\x00c\x00t\x00N\x00a\x00m\x00e\x00(\x00\x00)+D\x00u\x00n' "$exe"; }
check "the program carries its version information" has_version
gui_or_console_subsystem() { grep -q 'Subsystem.*Windows' <<<"$headers"; }
check "the program is a Windows program" gui_or_console_subsystem

name=$(basename "$zip" .zip)
unzip -q "$zip" -d "$work"
zip_holds() {
  local file
  for file in dunmarrow.exe README.txt LICENSE.txt FONT-LICENSE.txt; do
    [ -f "$work/$name/$file" ] || { echo "--- no $name/$file"; return 1; }
  done
  [ "$(find "$work" -type f | wc -l)" = 4 ]
}
check "the zip holds the program, the README and the licences in one folder" zip_holds
same_program() { cmp -s "$exe" "$work/$name/dunmarrow.exe"; }
check "the zip's program is the one built" same_program
windows_line_ends() {
  local lines crlf
  lines=$(grep -c '' "$work/$name/README.txt")
  crlf=$(grep -c $'\r$' "$work/$name/README.txt")
  [ "$lines" -gt 10 ] && [ "$lines" = "$crlf" ]
}
check "the README has Windows line ends" windows_line_ends
finish
