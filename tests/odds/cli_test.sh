#!/usr/bin/env bash
# drawlet-odds as a player runs it: what each command prints, that bad input gets one line
# naming the fault and exit status 2, and that the man page lists the presets --help lists.
#   cli_test.sh <drawlet-odds> <its man page>
set -uo pipefail
tool=$1
manpage=$2
fails=0
errfile=$(mktemp) || exit 1
trap 'rm -f "$errfile"' EXIT
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

# expect_ok "<args>" "<line the output must hold>" (a fixed string)
expect_ok() {
  local out rc
  out=$($tool $1 2>&1); rc=$?
  [ "$rc" -eq 0 ] || fail "'$1' exited $rc: $out"
  grep -qF -- "$2" <<<"$out" || fail "'$1' does not print '$2':"$'\n'"$out"
}
# expect_bad "<args>" "<part of the message>"
expect_bad() {
  local out err rc
  out=$($tool $1 2>"$errfile"); rc=$?
  err=$(cat "$errfile")
  [ "$rc" -eq 2 ] || fail "'$1' exited $rc, not 2"
  [ -z "$out" ] || fail "'$1' printed to standard output: $out"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'$1' complained in more than one line: $err"
  grep -qF -- "$2" <<<"$err" || fail "'$1' says '$err', not '$2'"
}

expect_ok "--help" "Usage: drawlet-odds return [--table T]"
expect_ok "hand AS KH 10D 9C 2S --help" "drawlet-odds hand C1 C2 C3 C4 C5 [--table T]"
expect_ok "return --table jacks-9-6" "Return 1653526326983/1661102543100 = 99.5439 %"
expect_ok "return --table=800,50,25,8,5,4,3,2,1,0,0" "Return 1616226757427/1661102543100 = 97.2984 %"
expect_ok "return" "Table drawlet: 5000, 1000, 400, 70, 50, 25, 5, 2, 0, 0, 0"
expect_ok "return --table jacks-9-6" "Royal flush          0.0000247583       40390.55"
# Four to a royal beats the pair of aces; all 32 holds are listed, the last one numbered 32.
expect_ok "hand as ks qs js ad --table jacks-9-6" "  1. AS  KS  QS  JS  --        18.531915  871/47"
expect_ok "hand as ks qs js ad --table jacks-9-6" " 32. "
expect_ok "hand TH JH QH KH AH" "  1. 10H JH  QH  KH  AH      5000.000000  5000/1"

expect_bad "" "no command given"
expect_bad "deal" "unknown command 'deal'"
expect_bad "hand AS KH 10D 9C" "a hand is five cards, got 4"
expect_bad "hand AS KH 10D 9C 2S 3S" "a hand is five cards, got 6"
expect_bad "hand AS KH 11D 9C 2S" "unknown card '11D'"
expect_bad "hand AS KH 10D 9C as" "the card AS is given twice"
expect_bad "return --table jacks" "unknown table 'jacks'"
expect_bad "return --table 800,50,25,9,6,4,3,2,1,0" "eleven comma-separated payouts, got 10"
expect_bad "return --table 800,50,25,9,6,4,3,2,1,0,-2" "payout 11 (Nothing) is negative"
expect_bad "hand AS KH 10D 9C 2S --table 1,2,3,4,5,6,7,8,9,10,x" "payout 11 (Nothing) is not a whole number"
expect_bad "return --table" "--table needs a table"
expect_bad "return --fast" "unknown option '--fast'"
expect_bad "return AS" "return takes no cards"

# The same for arguments that word splitting would break: expect_bad_argv "<part>" ARG...
expect_bad_argv() {
  local part=$1 out err rc args
  shift
  args=$*
  args=${args:0:80}  # the start is enough to tell which
  out=$($tool "$@" 2>"$errfile"); rc=$?
  err=$(head -c 1000 "$errfile")
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2"
  [ -z "$out" ] || fail "'$args' printed to standard output: ${out:0:200}"
  [ "$(wc -l <"$errfile")" -eq 1 ] || fail "'$args' complained in more than one line: $err"
  [ "$(wc -c <"$errfile")" -le 200 ] || fail "'$args' complained in $(wc -c <"$errfile") bytes"
  grep -qF -- "$part" <<<"$err" || fail "'$args' says '$err', not '$part'"
}

expect_ok "-h" "drawlet-odds --help | -h"
expect_ok "return --table 9,5,4,0,1,0,0,0,0,0,0" "Return 126541981/3511844700 = 3.6033 %"
# The decimal column is rounded from the fraction: 999999989.8088255...
expect_ok "hand AS KH 10D 9C 2S --table 999999999,999999998,999999997,999999996,999999995,999999994,999999993,999999992,999999991,999999990,999999989" \
  "  8. --  --  --  --  --   999999989.808826  22230999773440/22231"
# Holding 3D 4C 5D with the ace or with the seven is worth the same; the ace comes first, as
# its draws can end in a pair of jacks or better, whichever way the cards are given.
expect_ok "hand 7C 3D 4C AH 5D" "  1= --  3D  4C  AH  5D"
expect_ok "hand 5D AH 4C 3D 7C" "  1= 5D  AH  4C  3D  --"
expect_ok "hand 7S 3H 4S AC 5H" "  1= --  3H  4S  AC  5H"

expect_bad "return --table drawlet --table jacks-9-6" "--table is given twice"
expect_bad "hand AS KH 10D 9C 2S --table=jacks-8-5 --table jacks-9-6" "--table is given twice"
expect_bad "return --table 800,50,25,9,6,4,3,2,1,0,-99999999999999999999" "payout 11 (Nothing) is negative"
expect_bad "return --table 800,50,25,9,6,4,3,2,1,0,99999999999999999999" "payout 11 (Nothing) is larger than 1000000000"
expect_bad_argv "unknown card 'A\nS'" hand AS KH 10D 9C $'A\nS'
expect_bad_argv "unknown command 'de\tal\x1B[2J'" $'de\tal\e[2J'
# Cut after 40 bytes of the argument.
expect_bad_argv "unknown table 'x\r\nxx$(printf '%035d' 0)...' of 55 bytes (a preset" return --table $'x\r\nxx'"$(printf '%050d' 0)"
# The longest argument the system passes on: 131,071 bytes (through Wine, a Windows command
# line holds at most 32,767 characters).
most=131071
read -ra words <<<"$tool"
[ "${#words[@]}" -gt 1 ] && most=32000
long=$(head -c "$most" /dev/zero | tr '\0' 'z')
expect_bad_argv "unknown option '-${long:0:39}...' of $most bytes" return "-${long:1}"
expect_bad_argv "return takes no cards, got '${long:0:40}...' of $most bytes" return "$long"
expect_bad_argv "a hand is five cards, got 1: '${long:0:40}...' of $most bytes" hand "$long"

# The man page names the presets --help names, with the same payouts.
help_presets=$($tool --help | tr -d '\r' | sed -n 's/^  \([a-z0-9-]*\)  *\([0-9,]*\)$/\1 \2/p')
man_presets=$(awk 'name != "" && /^[0-9,]+$/ { print name, $0 } { name = "" } /^\.B [a-z0-9-]+$/ { name = $2 }' "$manpage")
[ -n "$help_presets" ] || fail "--help lists no presets"
[ "$help_presets" = "$man_presets" ] ||
  fail "the man page's presets are not --help's:"$'\n'"$man_presets"$'\n'"against"$'\n'"$help_presets"

# Batch mode: one answer a line, the cards as given; bad input names its line and prints nothing else.
# expect_batch "<args>" "<input>" "<expected output>"
expect_batch() {
  local out rc
  out=$(printf "$2" | $tool $1 2>&1); rc=$?
  out=$(tr -d '\r' <<<"$out")  # Windows ends lines in CR LF
  [ "$rc" -eq 0 ] || fail "'$1' on '$2' exited $rc: $out"
  [ "$out" = "$3" ] || fail "'$1' on '$2' prints:"$'\n'"$out"$'\n'"not:"$'\n'"$3"
}
# expect_bad_batch "<args>" "<input>" "<part of the message>" ["<answers before the bad line>"]
expect_bad_batch() {
  local out err rc
  out=$(printf "$2" | $tool $1 2>"$errfile"); rc=$?
  out=$(tr -d '\r' <<<"$out")
  err=$(cat "$errfile")
  [ "$rc" -eq 2 ] || fail "'$1' on '$2' exited $rc, not 2"
  [ "$out" = "${4:-}" ] || fail "'$1' on '$2' printed to standard output: $out"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'$1' on '$2' complained in more than one line: $err"
  grep -qF -- "$3" <<<"$err" || fail "'$1' on '$2' says '$err', not '$3'"
}
expect_batch "hand - --table jacks-9-6" "AS KS QS JS 2D\n\n  5h 6h 7h  8h 8c \n" \
  "AS KS QS JS 2D | AS KS QS JS | 872/47"$'\n'"5h 6h 7h 8h 8c | 5h 6h 7h 8h | 166/47"
expect_batch "hand -" "2C 7D 9H JS KC\n" "2C 7D 9H JS KC | 2C KC | 4379/5405"
# Answers go out as the lines come in: those before a bad line are there.
expect_bad_batch "hand -" "AS KS QS JS 2D\nAS KS QS JS 11D\n" "line 2: unknown card '11D'" "AS KS QS JS 2D | AS KS QS JS | 5475/47"
expect_bad_batch "hand -" "\n\n9C 9D 9H 9S\n" "line 3: a hand is five cards, got 4: '9C 9D 9H 9S'"
expect_bad_batch "strategy -" "AS KS QS JS as\n" "line 1: the card AS is given twice"
expect_bad "strategy --length long" "--length: unknown length 'long'"
expect_bad "strategy --on jacks" "--on: unknown table 'jacks'"
expect_bad "strategy --table 1,2" "--table: a table is eleven comma-separated payouts, got 2"
expect_bad "strategy AS" "strategy takes no cards"
expect_bad "strategy --fast" "unknown option '--fast'"
expect_bad "strategy --length short --length=full" "--length is given twice"
expect_bad "strategy --on drawlet --on drawlet" "--on is given twice"

# Unsafe bytes in a batch line are shown escaped, as in arguments; a line too long for a
# deal is refused without being read whole.
expect_bad_batch "hand -" "AS KS QS JS \xe2\x80\xaeHK\n" "line 1: unknown card '\\u{202E}HK'"
expect_bad_batch "hand -" "AS KS QS JS \x9b2J\n" "line 1: unknown card '\\x9B2J'"
expect_bad_batch "strategy -" "AS KS QS JS \xc2\x9b\xff\n" "line 1: unknown card '\\u{9B}\\xFF'"
out=$(head -c 10485760 /dev/zero | tr '\0' z | $tool hand - 2>"$errfile"); rc=$?
[ "$rc" -eq 2 ] && [ -z "$out" ] || fail "a 10 MB line: exited $rc, printed '${out:0:100}'"
grep -qxF "drawlet-odds: line 1: longer than 4096 bytes: '$(printf '%040d' 0 | tr 0 z)...'" <(tr -d '\r' <"$errfile") ||
  fail "a 10 MB line: $(head -c 300 "$errfile")"
# No deal, no chart made, nothing printed.
out=$($tool strategy - </dev/null 2>&1); rc=$?
[ "$rc" -eq 0 ] && [ -z "$out" ] || fail "'strategy -' on no input exited $rc: $out"

# Output that cannot be written whole: status 1 and one line saying why, whatever the
# command (a full device, a closed descriptor). expect_write_error "<args>" "<reason>" <redirection>
deals=$(for i in $(seq 2000); do echo "AS KS QS JS 2D"; done)
expect_write_error() {
  local args=$1 reason=$2 how=$3 rc err
  case $how in
    full) $tool $args <<<"$deals" >/dev/full 2>"$errfile"; rc=$? ;;
    closed) $tool $args <<<"$deals" >&- 2>"$errfile"; rc=$? ;;
  esac
  err=$(tr -d '\r' <"$errfile")
  [ "$rc" -eq 1 ] || fail "'$args' to a $how output exited $rc, not 1"
  [ "$err" = "drawlet-odds: write error: $reason" ] || fail "'$args' to a $how output says '$err'"
}
for args in "--help" "return" "hand AS KS QS JS 9H" "hand -" "strategy - --length short"; do
  expect_write_error "$args" "No space left on device" full
  expect_write_error "$args" "Bad file descriptor" closed
done
# Input that cannot be read to its end (here a folder; the reason is the system's) is said so too.
out=$($tool hand - <. 2>"$errfile"); rc=$?
[ "$rc" -eq 1 ] && [ -z "$out" ] && [ "$(wc -l <"$errfile")" -eq 1 ] && grep -q "^drawlet-odds: read error: [A-Z]" "$errfile" ||
  fail "'hand -' reading a folder exited $rc: $(cat "$errfile")"
# With --json the reason is a JSON object too.
for args in "return --json" "hand - --json"; do
  $tool $args <<<"$deals" >/dev/full 2>"$errfile"; rc=$?
  [ "$rc" -eq 1 ] && [ "$(tr -d '\r' <"$errfile")" = '{"error": "write error: No space left on device", "status": 1}' ] ||
    fail "'$args' to a full output exited $rc: $(cat "$errfile")"
done
# A reader that goes away: a program that ignores SIGPIPE is told the write failed; one
# that does not ends on it, quietly, as every filter does under `| head`.
many=$(for i in $(seq 40000); do echo "AS KS QS JS 2D"; done)
first=$( (trap '' PIPE; $tool hand - <<<"$many" 2>"$errfile"; echo "status $?" >>"$errfile") | head -n 1)
[ "$(tr -d '\r' <<<"$first")" = "AS KS QS JS 2D | AS KS QS JS | 5475/47" ] || fail "'hand - | head -n 1' gave '$first'"
[ "$(tr -d '\r' <"$errfile")" = $'drawlet-odds: write error: Broken pipe\nstatus 1' ] ||
  fail "'hand - | head -n 1', SIGPIPE ignored: $(cat "$errfile")"
if [ "${#words[@]}" -eq 1 ]; then  # (Windows has no SIGPIPE)
  $tool hand - <<<"$many" 2>"$errfile" | head -n 1 >/dev/null
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 141 ] && [ ! -s "$errfile" ] || fail "'hand - | head -n 1' exited $rc: $(cat "$errfile")"
fi

# The charts: shortest first, each with its lines and figures, then one summary line per chart.
summary='^lines [0-9]+: return [0-9]+/[0-9]+ = [0-9]+\.[0-9]{4} %, loss [0-9]+\.[0-9]{4} % of the stake, [0-9]+\.[0-9]{2} % of deals misplayed$'
out=$($tool strategy 2>&1 | tr -d '\r') || fail "'strategy' exited $?: $out"
[ "$(grep -cE "$summary" <<<"$out")" -eq 3 ] || fail "'strategy' does not end in three summary lines:"$'\n'"$out"
[ "$(tail -n 3 <<<"$out" | grep -cE "$summary")" -eq 3 ] || fail "'strategy' has other lines after its summaries"
headings=$(grep "chart, [0-9]* lines" <<<"$out")
grep -q "short chart" <<<"$headings" || fail "'strategy' shows no short chart"
[ "$(grep -o "Strategy for table drawlet ([0-9, ]*), [a-z]* chart" <<<"$out" | sed 's/.*), //')" = $'short chart\nstandard chart\nfull chart' ] ||
  fail "'strategy' does not show short, standard, full in that order"
grep -qF "   1. Royal flush, straight flush or four of a kind (hold all five)" <<<"$out" ||
  fail "'strategy' does not start with the made hands"
grep -qE "credits per 1,000 rounds at stake 1" <<<"$out" || fail "'strategy' gives no loss in credits"
[ "$(grep -cE '^line +hold +value +decides$' <<<"$out")" -eq 3 ] || fail "'strategy' does not head three charts"
# The chart's hold of each deal, with its line; the full chart unless --length says otherwise.
out=$(printf "AS KS QS JS 2D\n9C 9D 9H 9S 4C\n" | $tool strategy - --length short 2>&1 | tr -d '\r') ||
  fail "'strategy - --length short' exited $?"
grep -qE '^AS KS QS JS 2D \| AS KS QS JS \| 5475/47 \| line [0-9]+$' <<<"$out" || fail "'strategy -' keeps: $out"
grep -qE '^9C 9D 9H 9S 4C \| 9C 9D 9H 9S 4C \| 400/1 \| line 1$' <<<"$out" || fail "'strategy -' keeps: $out"
# Played on another table: the figures are that table's.
out=$($tool strategy --length short --on jacks-9-6 2>&1 | tr -d '\r') || fail "'strategy --on jacks-9-6' exited $?"
grep -qF "played on table jacks-9-6" <<<"$out" || fail "'strategy --on' does not name the table played on"
grep -qF "best play 99.5439 %" <<<"$out" || fail "'strategy --on jacks-9-6' does not compare with that table's best play"

[ "$fails" -eq 0 ] && echo "ok: drawlet-odds"
exit $((fails != 0))
