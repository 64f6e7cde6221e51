#!/usr/bin/env bash
# drawlet-odds as a player runs it: what each command prints, and that bad input gets one line
# naming the fault and exit status 2.
#   cli_test.sh <drawlet-odds>
set -uo pipefail
tool=$1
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

[ "$fails" -eq 0 ] && echo "ok: drawlet-odds"
exit $((fails != 0))
