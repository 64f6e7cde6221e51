#!/usr/bin/env bash
# The Windows build of drawlet-odds against the build for this machine, on the same command
# lines and input: the same standard output, standard error and status (Windows ends lines
# in CR LF, which is all that may differ). Arguments reach the Windows program as the system
# holds them, in UTF-16, so a full-width card is refused on both; bytes that are not UTF-8
# cannot be in a Windows command line at all, and come only through the input here.
#   cli_same_test.sh "<emulator> <drawlet-odds.exe>" <drawlet-odds built for this machine>
set -uo pipefail
windows=$1
native=$2
fails=0
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT

# same "<input>" ARG...: printf's escapes in <input>
same() {
  local input=$1
  shift
  printf "$input" >"$dir/in"
  $windows "$@" <"$dir/in" >"$dir/w.out" 2>"$dir/w.err"; local wrc=$?
  "$native" "$@" <"$dir/in" >"$dir/n.out" 2>"$dir/n.err"; local nrc=$?
  for f in out err; do tr -d '\r' <"$dir/w.$f" >"$dir/w.$f.lf"; done
  local args="$*"
  args=${args:0:80}
  [ "$wrc" -eq "$nrc" ] || { echo "FAIL: '$args': status $wrc on Windows, $nrc here"; fails=$((fails + 1)); }
  for f in out err; do
    cmp -s "$dir/w.$f.lf" "$dir/n.$f" || {
      echo "FAIL: '$args': standard $f differs:"
      diff "$dir/w.$f.lf" "$dir/n.$f" | head -n 8
      fails=$((fails + 1))
    }
  done
}

long=$(head -c 300 /dev/zero | tr '\0' 'z')
same "" hand ＡＳ KS QS JS 10S
same "" hand AS KS QS JS ＡＳ --json
same "" hand AS KS QS JS $'\u202eHK'
same "" hand AS KS QS JS $'\u009b2J'
same "" hand AS KS QS JS $'\U0001F0A1' 
same "" hand AS KS QS JS "é$long"
same "" return --table "ｄｒａｗｌｅｔ"
same "" hand as ks qs js ad --table jacks-9-6
same "" hand as ks qs js ad --table jacks-9-6 --json
same "" return --table 800,50,25,9,6,4,3,2,1,0,0
same "" return --json
same "" --help
same "" strategy --length short --fast
same "AS KS QS JS 2D\n\n  5h 6h 7h  8h 8c \r\n2C 7D 9H JS KC" hand -
same "AS KS QS JS 2D\n2C 7D 9H JS KC\n" hand - --json
same "AS KS QS JS 2D\nAS KS QS JS \xe2\x80\xaeHK\n" hand -
same "AS KS QS JS \x9b2J \xff\n" hand - --json
same "AS KS QS JS 2D\n9C 9D 9H 9S 4C\n" strategy - --length short
same "AS KS QS JS 2D\n9C 9D 9H 9S 4C\n" strategy - --length short --json

[ "$fails" -eq 0 ] && echo "ok: the same on Windows"
exit $((fails != 0))
