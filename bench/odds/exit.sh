#!/usr/bin/env bash
# How long GAME > Exit (Ctrl+Q) takes right after Ctrl+O has opened the Odds window, whose
# engine work is then still running, against Ctrl+Q alone: from the key to the end of the
# process, on an X server of its own (Xvfb), with xdotool.
#
#   bench/odds/exit.sh <build dir> [--runs N] [--busy N] [--cores N]
#
#   --runs N   runs of each case (10), one after the other
#   --busy N   N other processes keep N cores busy meanwhile (0), as on a loaded machine
#   --cores N  the game and the busy processes share the first N cores only (all)
# Prints each case's mean and longest time in milliseconds, the exit statuses, and how many
# runs did not end within 10 s (they are killed).
set -euo pipefail

usage() { awk 'NR > 1 && !/^#/ {exit} NR > 1' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
build=$(cd "$1" && pwd); shift
runs=10 busy=0 cores=""
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    *) usage ;;
  esac
done
program="$build/drawlet"
[ -x "$program" ] || { echo "exit.sh: $program is missing: build the tree first" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "exit.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/drawlet-exit.XXXXXX")
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb CANBERRA_DRIVER=null LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

pin=()
[ -n "$cores" ] && pin=(taskset -c "0-$((cores - 1))")
for _ in $(seq "$busy"); do
  "${pin[@]}" bash -c 'while :; do :; done' &
  pids+=($!)
done

now() { date +%s%N; }
# One run: start the game, wait for its window, optionally Ctrl+O and wait for the Odds
# window, then Ctrl+Q; prints "<ms> <status>", or "timeout" when it did not end within 10 s.
one() {
  local with_odds=$1 pid window t0 t1 status
  "${pin[@]}" "$program" >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name 'Drawlet' | head -n1)
  # No window manager: the keys go to the window under the pointer, the table.
  xdotool mousemove --sync --window "$window" 100 120 click 1  # on the pay table: it takes no clicks
  if [ "$with_odds" = 1 ]; then
    xdotool key ctrl+o
    timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Odds$' >/dev/null || {
      kill -9 "$pid"; wait "$pid" 2>/dev/null; echo "no-odds"; return; }
  fi
  t0=$(now)
  xdotool key ctrl+q
  for _ in $(seq 1000); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    echo timeout
    return
  fi
  t1=$(now)
  status=0
  wait "$pid" || status=$?
  echo "$(( (t1 - t0) / 1000000 )) $status"
}

report() {
  local name=$1; shift
  printf '%s\n' "$@" | awk -v name="$name" '
    $1 == "timeout" { late++; next }
    $1 == "no-odds" { lost++; next }
    { n++; sum += $1; if ($1 > max) max = $1; if ($2 != 0) bad++ }
    END { printf "%-22s runs %d  mean %.0f ms  longest %d ms  non-zero statuses %d  not ended in 10 s %d%s\n",
                 name, n + late, n ? sum / n : 0, max, bad, late, lost ? sprintf("  (%d runs left out: no Odds window)", lost) : "" }'
}

alone=() odds=()
for _ in $(seq "$runs"); do
  alone+=("$(one 0)")
  odds+=("$(one 1)")
done
echo "busy processes: $busy, cores: ${cores:-$(nproc)}"
report "Ctrl+Q alone" "${alone[@]}"
report "Ctrl+O then Ctrl+Q" "${odds[@]}"
