#!/usr/bin/env bash
# Start-up, memory and idle CPU of the game against the floor (the least Qt window of the
# same shape), each under its own Xvfb, so that the figures can be read as ratios.
#
#   bench/startup/run.sh <build dir> [--runs N] [--start-runs N] [--idle SECONDS] [--program PATH] [--serial]
#
#   start-up   exec to the MapNotify of the window (drawlet_startup_probe), runs one at a time
#   memory     VmRSS 3 s after exec, from the same runs
#   idle CPU   utime+stime over SECONDS (60) of idling, from 8 s after exec; the game with its
#              emblem running against the floor with its 800 ms picture timer (floor --emblem).
#              These runs go side by side, each on its own Xvfb, to save ten minutes: that
#              raises both programs' CPU alike (a check gave the same ratio, 1.06 side by
#              side and 1.07 one by one), so read the ratio. --serial runs them one by one.
# Medians of N (5) idle runs and of 9 start-up runs (they are short, and the wall time of a
# start-up is what other work on the machine disturbs most) of each program, after one
# warm-up run of each that is not counted. --runs sets both counts, --start-runs the second.
# Needs Xvfb. Each run gets a fresh environment with its own HOME and XDG folders, so the
# game's options file lives in a temporary XDG_CONFIG_HOME (made by the warm-up run).
set -euo pipefail

usage() { awk 'NR > 1 && !/^#/ {exit} NR > 1' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
build=$(cd "$1" && pwd); shift
runs=5 start_runs=9 idle=60 program="$build/drawlet" serial=0
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; start_runs=$2; shift 2 ;;
    --start-runs) start_runs=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --program) program=$(realpath "$2"); shift 2 ;;
    --serial) serial=1; shift ;;
    *) usage ;;
  esac
done
probe="$build/bench/startup/drawlet_startup_probe"
floor="$build/bench/startup/drawlet_startup_floor"
for f in "$program" "$probe" "$floor"; do
  [ -x "$f" ] || { echo "run.sh: $f is missing: build the tree first (cmake --build $build)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "run.sh: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/drawlet-bench.XXXXXX")
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/data" "$work/runtime" "$work/out" "$work/err"
chmod 700 "$work/runtime"
xvfb_pids=()
cleanup() {
  local p
  # Also the servers of runs that went side by side in subshells: they leave their pids here.
  for p in "${xvfb_pids[@]}" $(cat "$work/xvfb.pids" 2>/dev/null); do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts an Xvfb of its own: sets xdisplay to its display number and xpid to its process.
start_xvfb() {
  local fifo="$work/displayfd.$BASHPID.$RANDOM"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xpid=$!
  xvfb_pids+=("$xpid")
  echo "$xpid" >>"$work/xvfb.pids"
  read -r xdisplay <"$fifo"
  rm -f "$fifo"
}

# probe <display> <output file> <probe options...> -- <program...>
probe_on() {
  local display=$1 out=$2; shift 2
  env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 DISPLAY=":$display" \
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    "$probe" "$@" >"$out" 2>"$work/err/${out##*/}" || {
      echo "run.sh: failed: $*" >&2; cat "$work/err/${out##*/}" >&2; return 1; }
}

# One program, one fresh X server, one probe.
single() {
  local out=$1 rc=0; shift
  start_xvfb
  probe_on "$xdisplay" "$out" "$@" || rc=$?
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  return $rc
}

value() { sed -n "s/.*\<$1=\([-0-9.]*\).*/\1/p" "$2"; }
median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
column_of() {  # column_of <key> <files...>: the values, one a line
  local key=$1 f; shift
  for f in "$@"; do value "$key" "$f"; done
}

echo "Game:  $program"
echo "Floor: $floor"
echo "Warm-up runs (not counted) ..."
single "$work/out/warm.game" --rss-at 3 -- "$program"
single "$work/out/warm.floor" --rss-at 3 -- "$floor"
for f in "$work"/err/warm.*; do
  if [ -s "$f" ]; then echo "  ${f##*/} printed:"; head -n 5 "$f" | sed 's/^/    /'; fi
done

echo "Start-up and memory: $start_runs runs of each, one at a time ..."
for r in $(seq "$start_runs"); do
  single "$work/out/start.game.$r" --rss-at 3 -- "$program"
  single "$work/out/start.floor.$r" --rss-at 3 -- "$floor"
done

echo "Idle CPU: $runs runs of each over $idle s ($([ $serial = 1 ] && echo "one at a time" || echo "side by side")) ..."
idle_run() {
  local name=$1 r=$2; shift 2
  single "$work/out/idle.$name.$r" --rss-at 8 --idle "$idle" -- "$@"
}
pids=()
for r in $(seq "$runs"); do
  if [ $serial = 1 ]; then
    idle_run game "$r" "$program"
    idle_run floor "$r" "$floor" --emblem
  else
    idle_run game "$r" "$program" & pids+=($!)
    sleep 0.3
    idle_run floor "$r" "$floor" --emblem & pids+=($!)
    sleep 0.3
  fi
done
for p in "${pids[@]}"; do wait "$p"; done

# --- Figures --------------------------------------------------------------------------
report() {
  local game_map floor_map game_rss floor_rss game_cpu floor_cpu game_tick floor_tick
  game_map=$(column_of map_ms "$work"/out/start.game.* | median)
  floor_map=$(column_of map_ms "$work"/out/start.floor.* | median)
  game_mcpu=$(column_of map_cpu_ms "$work"/out/start.game.* | median)
  floor_mcpu=$(column_of map_cpu_ms "$work"/out/start.floor.* | median)
  game_rss=$(column_of rss_kb "$work"/out/start.game.* | median)
  floor_rss=$(column_of rss_kb "$work"/out/start.floor.* | median)
  game_cpu=$(column_of cpu_ns "$work"/out/idle.game.* | median)
  floor_cpu=$(column_of cpu_ns "$work"/out/idle.floor.* | median)
  game_tick=$(column_of cpu_ticks_ms "$work"/out/idle.game.* | median)
  floor_tick=$(column_of cpu_ticks_ms "$work"/out/idle.floor.* | median)

  echo
  echo "Medians of $start_runs start-up and $runs idle runs ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)):"
  awk -v gm="$game_map" -v fm="$floor_map" -v gmc="$game_mcpu" -v fmc="$floor_mcpu" -v gr="$game_rss" -v fr="$floor_rss" \
      -v gc="$game_cpu" -v fc="$floor_cpu" -v gt="$game_tick" -v ft="$floor_tick" -v idle="$idle" '
    function row(name, g, f, unit, goal,    ratio, verdict) {
      ratio = (f > 0) ? g / f : 0
      verdict = (f > 0 && ratio <= goal) ? "met" : "MISSED"
      printf "| %-32s | %10.1f %-3s | %10.1f %-3s | %5.2f | <= %.1f | %-6s |\n", name, g, unit, f, unit, ratio, goal, verdict
    }
    BEGIN {
      printf "| %-32s | %14s | %14s | %5s | %6s | %-6s |\n", "figure", "drawlet", "floor", "ratio", "goal", ""
      printf "|%s|%s|%s|%s|%s|%s|\n", "----------------------------------", "----------------", "----------------", "-------", "--------", "--------"
      row("start-up, exec to window mapped", gm, fm, "ms", 1.3)
      row("  CPU used until mapped", gmc, fmc, "ms", 1.3)
      row("resident memory at 3 s", gr / 1024, fr / 1024, "MiB", 1.3)
      row("idle CPU over " idle " s (schedstat)", gc / 1e6, fc / 1e6, "ms", 1.5)
      row("idle CPU over " idle " s (utime+stime)", gt, ft, "ms", 1.5)
    }'
  echo "(floor: a QMainWindow with a menu bar and a green 430 x 340 client; for idle CPU the"
  echo " floor swaps a 32 x 32 picture every 800 ms. \"CPU used until mapped\" is the program's"
  echo " own run time up to the map, which other load on the machine hardly changes; schedstat"
  echo " counts nanoseconds, utime+stime 10 ms ticks.)"
  echo
  echo "Every run:"
  local f
  for f in "$work"/out/start.* "$work"/out/idle.*; do printf '  %-14s %s\n' "${f##*/}" "$(cat "$f")"; done
}
report | tee "$build/bench/startup/results.txt"
echo "(written to $build/bench/startup/results.txt)"
