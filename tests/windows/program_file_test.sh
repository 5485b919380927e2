#!/usr/bin/env bash
# The Windows program as files and as shipped: dunmarrow.exe a GUI program (Explorer
# and the Start menu start it with no console to flash up), dunmarrow.com a console
# program (what cmd and PowerShell take for `dunmarrow`), each one file that imports
# only DLLs that every Windows has (a DLL of the build machine's, zlib's or the C++
# runtime's, would be missing on a player's), its icon and version among its resources,
# within its size; the zip with both and the texts in Windows line ends, within its size.
#   program_file_test.sh DUNMARROW_EXE DUNMARROW_COM ZIP
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../shell/checks.sh
source "$here/../shell/checks.sh"
exe=$1
com=$2
zip=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
objdump=x86_64-w64-mingw32-objdump

# The system's own DLLs, which ship with every Windows since 7.
system_dlls=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll comctl32.dll "
imports_only_system_dlls() {  # program
  local dll found=0
  while read -r dll; do
    found=1
    dll=${dll,,}
    [[ $system_dlls == *" $dll "* ]] || { echo "--- imports $dll"; return 1; }
  done < <("$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p')
  [ "$found" = 1 ]
}
at_most() {  # file, bytes
  local size
  size=$(stat -c %s "$1")
  echo "--- $(basename "$1"): $size bytes"
  [ "$size" -le "$2" ]
}
# The version's strings are UTF-16 in the resources.
has_version() { LC_ALL=C grep -qaP 'P\x00r\x00o\x00d\x00u\x00c\x00t\x00N\x00a\x00m\x00e\x00(\x00\x00)+D\x00u\x00n' "$1"; }
has_resources() { "$objdump" -h "$1" | grep -q '\.rsrc'; }
subsystem_is() {  # program, "Windows GUI" or "Windows CUI"
  local found
  found=$("$objdump" -p "$1" | sed -n 's/^Subsystem\s*[0-9a-f]*\s*(\(.*\))$/\1/p')
  [ "$found" = "$2" ] || { echo "--- subsystem: $found"; return 1; }
}
for pair in "$exe|Windows GUI" "$com|Windows CUI"; do
  program=${pair%|*}
  kind=${pair#*|}
  file=$(basename "$program")
  check "$file is a $kind program" subsystem_is "$program" "$kind"
  check "$file imports only the system's DLLs" imports_only_system_dlls "$program"
  check "$file is at most 2 MB" at_most "$program" $((2 * 1024 * 1024))
  check "$file carries resources" has_resources "$program"
  check "$file carries its version information" has_version "$program"
done
check "the zip is at most 1 MB" at_most "$zip" $((1024 * 1024))

name=$(basename "$zip" .zip)
unzip -q "$zip" -d "$work"
zip_holds() {
  local file
  for file in dunmarrow.exe dunmarrow.com README.txt LICENSE.txt FONT-LICENSE.txt; do
    [ -f "$work/$name/$file" ] || { echo "--- no $name/$file"; return 1; }
  done
  [ "$(find "$work" -type f | wc -l)" = 5 ]
}
check "the zip holds the program's two files, the README and the licences in one folder" zip_holds
same_programs() { cmp -s "$exe" "$work/$name/dunmarrow.exe" && cmp -s "$com" "$work/$name/dunmarrow.com"; }
check "the zip's programs are the ones built" same_programs
windows_line_ends() {
  local lines crlf
  lines=$(grep -c '' "$work/$name/README.txt")
  crlf=$(grep -c $'\r$' "$work/$name/README.txt")
  [ "$lines" -gt 10 ] && [ "$lines" = "$crlf" ]
}
check "the README has Windows line ends" windows_line_ends
finish
