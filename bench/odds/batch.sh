#!/usr/bin/env bash
# drawlet-odds on big batches: `hand -` and `strategy -` on the same random deals, their wall
# time and peak memory as /usr/bin/time gives them (seconds, KiB), on two cores; then the
# peak memory on a long input (every deal read ten times over) and on one 10 MB line, which
# is refused. `strategy -` on a single deal is its chart making alone.
#
#   bench/odds/batch.sh <drawlet-odds> [--deals N] [--runs N]
#
#   --deals N  random deals, from a fixed seed (100000)
#   --runs N   runs of each, interleaved (5); the medians are printed
set -euo pipefail

[ $# -ge 1 ] || { sed -n '2,9s/^# \{0,1\}//p' "$0" >&2; exit 2; }
tool=$(realpath "$1"); shift
deals=100000 runs=5
while [ $# -gt 0 ]; do
  case $1 in
    --deals) deals=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$deals" >"$dir/deals" <<'PY'
import random, sys
deck = [r + s for s in "CDHS" for r in ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]]
rng = random.Random(20261217)
sys.stdout.write("".join(" ".join(rng.sample(deck, 5)) + "\n" for _ in range(int(sys.argv[1]))))
PY
head -n 1 "$dir/deals" >"$dir/one"
for i in $(seq 10); do cat "$dir/deals"; done >"$dir/long"

# measure <name> <input> <args...>: one run, "seconds KiB" appended to $dir/<name>
measure() {
  local name=$1 input=$2
  shift 2
  taskset -c 0,1 /usr/bin/time -q -f '%e %M' -o "$dir/time" "$tool" "$@" <"$input" >/dev/null 2>&1 || true
  cat "$dir/time" >>"$dir/$name"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq "$runs"); do
  measure hand "$dir/deals" hand -
  measure strategy "$dir/deals" strategy -
  measure chart "$dir/one" strategy -
done
for name in hand strategy chart; do
  printf '%-9s %s s, %s KiB (medians of %d)\n' "$name" "$(cut -d' ' -f1 "$dir/$name" | median)" \
    "$(cut -d' ' -f2 "$dir/$name" | median)" "$runs"
done
paste -d' ' <(cut -d' ' -f1 "$dir/strategy" | median) <(cut -d' ' -f1 "$dir/hand" | median) \
  <(cut -d' ' -f1 "$dir/chart" | median) |
  awk '{ printf "strategy - / hand -: %.2f; without its chart making: %.2f s, %.2f x hand -\n", $1 / $2, $1 - $3, ($1 - $3) / $2 }'
rm -f "$dir/hand" "$dir/strategy"
measure hand "$dir/long" hand -
measure strategy "$dir/long" strategy -
echo "$((deals * 10)) deals: hand - $(cat "$dir/hand") , strategy - $(cat "$dir/strategy") (s KiB)"
head -c 10485760 /dev/zero | tr '\0' z >"$dir/line"
rm -f "$dir/hand"
measure hand "$dir/line" hand -
echo "one 10 MB line: hand - $(cat "$dir/hand") (s KiB)"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
