#!/usr/bin/env bash
# A Windows program runs from any folder with no DLL beside it: it imports only DLLs that
# come with Windows itself.
#   check_imports.sh <objdump> <program.exe>...
set -uo pipefail
objdump=$1
shift
fails=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p') || { echo "FAIL: cannot read $program"; exit 1; }
  [ -n "$dlls" ] || { echo "FAIL: $program imports nothing, which no Windows program does"; fails=1; }
  while read -r dll; do
    case "${dll,,}" in
      kernel32.dll|msvcrt.dll|advapi32.dll|user32.dll|ucrtbase.dll|api-ms-win-*.dll) ;;
      *) echo "FAIL: $(basename "$program") needs $dll beside it"; fails=1 ;;
    esac
  done <<<"$dlls"
done
[ "$fails" -eq 0 ] && echo "ok: only system DLLs"
exit "$fails"
