#!/usr/bin/env bash
# drawlet-odds' answers held byte for byte: every case of outputs/cases.txt run and compared
# with its file in outputs/. With --write, the files are written from the tool instead (after a
# change that is meant to change them: read the diff before committing it).
#   outputs_test.sh <drawlet-odds> <the outputs folder> [--write]
set -uo pipefail
tool=$1
dir=$2
write=${3:-}
fails=0
actual=$(mktemp) || exit 1
trap 'rm -f "$actual"' EXIT
while IFS='|' read -r name args input; do
  name=$(xargs <<<"$name")
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  input=$(xargs <<<"$input")
  # shellcheck disable=SC2086  # the arguments are words
  if [ -n "$input" ]; then $tool $args <"$dir/$input" >"$actual" 2>&1; else $tool $args </dev/null >"$actual" 2>&1; fi
  rc=$?
  [ "$rc" -eq 0 ] || { echo "FAIL: '$args' exited $rc" >&2; fails=$((fails + 1)); continue; }
  tr -d '\r' <"$actual" >"$actual.lf" && mv "$actual.lf" "$actual"
  if [ "$write" = "--write" ]; then
    cp "$actual" "$dir/$name.txt"
  elif ! cmp -s "$actual" "$dir/$name.txt"; then
    echo "FAIL: '$args' differs from $name.txt:" >&2
    diff "$dir/$name.txt" "$actual" | head -n 20 >&2
    fails=$((fails + 1))
  fi
done <"$dir/cases.txt"
[ "$fails" -eq 0 ] || { echo "$fails case(s) failed" >&2; exit 1; }
