#!/usr/bin/env bash
# drawlet-odds strategy --examples: after each chart one example hand per line, and otherwise
# the very output without it; refused with deals from standard input; in --help and the man page.
#   examples_cli_test.sh <drawlet-odds> <its man page>
set -uo pipefail
tool=$1
manpage=$2
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

for length in short standard full; do
  plain=$($tool strategy --length $length | tr -d '\r') || fail "'strategy --length $length' exited $?"
  with=$($tool strategy --length $length --examples | tr -d '\r') || fail "'strategy --length $length --examples' exited $?"
  lines=$(grep -o ', [0-9]* lines$' <<<"$plain" | grep -o '[0-9]*')
  # The block: its heading, "   N. <five cards>: keep <cards kept | all five | nothing>" for
  # lines 1 .. N in order, and a blank line.
  block=$(sed -n '/^Examples: /,/^$/p' <<<"$with")
  [ "$(head -n 1 <<<"$block")" = "Examples: for each line the first deal it decides, in a fixed order, and the cards kept" ] ||
    fail "$length: no heading: $block"
  numbers=$(sed -n 's/^ *\([0-9]*\)\. \([0-9AJQK]*[CDHS] \)\{4\}[0-9AJQK]*[CDHS]: keep .*/\1/p' <<<"$block" | tr '\n' ' ')
  [ "$numbers" = "$(seq -s ' ' 1 "$lines") " ] || fail "$length: examples for lines '$numbers', not 1 to $lines:"$'\n'"$block"
  # Each example keeps cards of its own hand.
  while IFS= read -r example; do
    cards=${example#*. }; cards=${cards%%:*}
    kept=${example#*: keep }
    [ "$kept" = "all five" ] || [ "$kept" = "nothing" ] && continue
    for card in $kept; do grep -qw -- "$card" <<<"$cards" || fail "$length: '$example' keeps a card it was not dealt"; done
  done < <(grep ': keep ' <<<"$block")
  # Without the block, the chart as it is printed without --examples, byte for byte.
  [ "$(sed '/^Examples: /,/^$/d' <<<"$with")" = "$plain" ] || fail "$length: --examples changes the chart's own lines"
done
# The same hands on every run.
[ "$($tool strategy --length short --examples)" = "$($tool strategy --length short --examples)" ] || fail "the examples differ between runs"

out=$(printf 'AS KS QS JS 2D\n' | $tool strategy --examples - 2>/dev/null); rc=$?
err=$(printf 'AS KS QS JS 2D\n' | $tool strategy --examples - 2>&1 >/dev/null)
[ "$rc" -eq 2 ] && [ -z "$out" ] && [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'strategy --examples -' exited $rc: $out / $err"
grep -qF -- "--examples" <<<"$err" || fail "'strategy --examples -' says '$err'"

# Read the whole help before looking in it: grep -q leaves at its first match and would cut the
# program off mid-write.
help=$($tool --help | tr -d '\r')
grep -qF -- "--examples" <<<"$help" || fail "--help does not name --examples"
grep -qF -- '\-\-examples' "$manpage" || fail "the man page does not name --examples"

[ "$fails" -eq 0 ] || { echo "$fails failed" >&2; exit 1; }
echo "all passed"
