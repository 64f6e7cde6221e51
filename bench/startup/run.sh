#!/usr/bin/env bash
# Start-up, memory and idle CPU of the game against the floor (the least Qt window of the
# same shape), each under its own Xvfb, so that the figures can be read as ratios.
#
#   bench/startup/run.sh <build dir> [--runs N] [--start-runs N] [--idle SECONDS] [--program PATH] [--serial]
#                        [--instructions] [--instructions-only] [--callgrind DIR]
#
#   start-up   exec to the first paint of the window: the server's copy of the last card
#              back's white inner line (the floor: its green client) read back until it shows
#              (drawlet_startup_probe --paint); also exec to the MapNotify of the window. In
#              two cases: a first run (an empty settings folder: the game makes its options
#              file) and a run with the options file there. Runs one at a time, in rounds of
#              game (first run), floor, game (existing settings), so each ratio compares runs
#              taken side by side in time.
#   memory     VmRSS 3 s after exec, from the existing-settings runs
#   idle CPU   the scheduler's run time (schedstat, nanoseconds) over SECONDS (60) of idling,
#              from 8 s after exec; the game with its emblem running against the floor with
#              its 800 ms picture timer (floor --emblem). These runs go side by side, each on
#              its own Xvfb, to save ten minutes: that raises both programs' CPU alike, so read
#              the ratio. --serial runs them one by one.
# Medians of N (5) idle runs and of 9 start-up rounds (they are short, and the wall time of a
# start-up is what other work on the machine disturbs most), after one warm-up run of each
# that is not counted. --runs sets both counts, --start-runs the second. About three minutes
# with the defaults. --instructions adds the instructions each program runs from exec to its
# first paint, counted by callgrind (one run of each case, about a minute more): unlike the
# times, a count that other work on the machine does not change. --instructions-only counts
# them without the timed runs (about a minute in all); --callgrind DIR keeps callgrind's
# files there (callgrind.first, .existing, .floor) for callgrind_annotate. Needs Xvfb (and
# valgrind for the instructions). Each run gets a fresh environment with its own HOME and XDG
# folders; the game's options file lives in a temporary XDG_CONFIG_HOME of each run.
set -euo pipefail

usage() { awk 'NR > 1 && !/^#/ {exit} NR > 1' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
build=$(cd "$1" && pwd); shift
runs=5 start_runs=9 idle=60 program="$build/drawlet" serial=0 instructions=0 timed=1 keep=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; start_runs=$2; shift 2 ;;
    --start-runs) start_runs=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --program) program=$(realpath "$2"); shift 2 ;;
    --serial) serial=1; shift ;;
    --instructions) instructions=1; shift ;;
    --instructions-only) instructions=1; timed=0; shift ;;
    --callgrind) keep=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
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

# The settings folder of the next run: CONFIG=fresh (empty) or existing (with the options
# file a game run made).
config_for() {
  local dir
  dir=$(mktemp -d "$work/config.XXXXXX")
  if [ "${CONFIG:-existing}" = existing ] && [ -f "$work/Drawlet.conf" ]; then
    mkdir -p "$dir/Qultor" && cp "$work/Drawlet.conf" "$dir/Qultor/Drawlet.conf"
  fi
  echo "$dir"
}

# probe <display> <output file> <probe options...> -- <program...>
probe_on() {
  local display=$1 out=$2 config; shift 2
  config=$(config_for)
  env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 DISPLAY=":$display" \
    XDG_CONFIG_HOME="$config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    "$probe" "$@" >"$out" 2>"$work/err/${out##*/}" || {
      echo "run.sh: failed: $*" >&2; cat "$work/err/${out##*/}" >&2; return 1; }
  # The options file of a first run is the existing one of the runs after it.
  if [ ! -f "$work/Drawlet.conf" ] && [ -f "$config/Qultor/Drawlet.conf" ]; then cp "$config/Qultor/Drawlet.conf" "$work/Drawlet.conf"; fi
  rm -rf "$config"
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

# Where each program's first paint shows (window pixels; negative y from the bottom): the
# white inner line of the fifth card back at client (383, 223), and the floor's green client.
game_paint=383,-117,ffffff
floor_paint=5,-40,008000

echo "Game:  $program"
echo "Floor: $floor"
echo "Machine: $(nproc) cores, $(uptime)"
started=$(date +%s)
echo "Warm-up runs (not counted) ..."
CONFIG=fresh single "$work/out/warm.game" --paint "$game_paint" --rss-at 3 -- "$program"
single "$work/out/warm.floor" --paint "$floor_paint" --rss-at 3 -- "$floor"
[ -f "$work/Drawlet.conf" ] || { echo "run.sh: the game's first run wrote no options file" >&2; exit 1; }
for f in "$work"/err/warm.*; do
  if [ -s "$f" ]; then echo "  ${f##*/} printed:"; head -n 5 "$f" | sed 's/^/    /'; fi
done

if [ $timed = 1 ]; then
echo "Start-up and memory: $start_runs rounds of first run, floor, existing settings, one at a time ..."
for r in $(seq "$start_runs"); do
  CONFIG=fresh single "$work/out/first.game.$r" --paint "$game_paint" --rss-at 1 -- "$program"
  single "$work/out/start.floor.$r" --paint "$floor_paint" --rss-at 3 -- "$floor"
  single "$work/out/start.game.$r" --paint "$game_paint" --rss-at 3 -- "$program"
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
fi

# Instructions to the first paint: callgrind writes its counts out as the window's first
# paint has been flushed to the server (the end of the first QWidgetRepaintManager::
# paintAndFlush), so the figure does not depend on how soon the probe sees the paint and
# stops the program: what runs after it (the window icon, ...) is not counted.
ir_of() {  # ir_of <name> <paint probe> <program>; CONFIG as for single
  local name=$1 paint=$2; shift 2
  single "$work/out/ir-run.$name" --paint "$paint" --rss-at 0 --timeout 120 -- \
    valgrind --tool=callgrind --dump-after='QWidgetRepaintManager::paintAndFlush*' \
      --callgrind-out-file="$work/callgrind.$name" "$@" >/dev/null 2>&1
  [ -f "$work/callgrind.$name.1" ] || { echo "run.sh: callgrind wrote no counts at the first paint of $name" >&2; exit 1; }
  sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/callgrind.$name.1" >"$work/out/ir.$name"
  [ -z "$keep" ] || cp "$work/callgrind.$name.1" "$keep/callgrind.$name"
}
if [ $instructions = 1 ]; then
  command -v valgrind >/dev/null || { echo "run.sh: valgrind is missing (apt-get install valgrind)" >&2; exit 1; }
  echo "Instructions to the first paint (callgrind), one run of each ..."
  CONFIG=fresh ir_of first "$game_paint" "$program"
  ir_of existing "$game_paint" "$program"
  ir_of floor "$floor_paint" "$floor"
fi

# --- Figures --------------------------------------------------------------------------
instructions_rows() {
  local d=$work/out
  awk -v f="$(cat "$d/ir.first")" -v e="$(cat "$d/ir.existing")" -v l="$(cat "$d/ir.floor")" 'BEGIN {
    printf "| %-44s | %10.2f M  | %10.2f M  | %5.3f |         |        |\n", "first run: instructions to paint", f / 1e6, l / 1e6, f / l
    printf "| %-44s | %10.2f M  | %10.2f M  | %5.3f |         |        |\n", "existing settings: instructions to paint", e / 1e6, l / 1e6, e / l
  }'
}
report() {
  local d=$work/out
  if [ $timed = 0 ]; then
    echo
    echo "Instructions from exec to the first paint, callgrind ($(date -u '+%Y-%m-%d %H:%M UTC')):"
    printf "| %-44s | %14s | %14s | %5s | %-7s | %-6s |\n" figure drawlet floor ratio "" ""
    instructions_rows
    echo "Took $(( $(date +%s) - started )) s."
    return
  fi
  med() { column_of "$1" "${@:2}" | median; }
  local first_paint floor_paint_ms exist_paint first_map floor_map exist_map
  first_paint=$(med paint_ms "$d"/first.game.*);  first_pcpu=$(med paint_cpu_ms "$d"/first.game.*)
  exist_paint=$(med paint_ms "$d"/start.game.*);  exist_pcpu=$(med paint_cpu_ms "$d"/start.game.*)
  floor_paint_ms=$(med paint_ms "$d"/start.floor.*); floor_pcpu=$(med paint_cpu_ms "$d"/start.floor.*)
  first_map=$(med map_ms "$d"/first.game.*); exist_map=$(med map_ms "$d"/start.game.*)
  floor_map=$(med map_ms "$d"/start.floor.*)
  game_rss=$(med rss_kb "$d"/start.game.*); floor_rss=$(med rss_kb "$d"/start.floor.*)
  game_cpu=$(med cpu_ns "$d"/idle.game.*); floor_cpu=$(med cpu_ns "$d"/idle.floor.*)
  # The ratio of each round's pair, game over the floor run next to it, and their median.
  pair_ratio() {  # pair_ratio <key> <game prefix>
    local r g f
    for r in $(seq "$start_runs"); do
      g=$(value "$1" "$d/$2.game.$r"); f=$(value "$1" "$d/start.floor.$r")
      awk -v g="$g" -v f="$f" 'BEGIN { if (f > 0) printf "%.4f\n", g / f }'
    done | median
  }
  first_pr=$(pair_ratio paint_ms first); exist_pr=$(pair_ratio paint_ms start)

  echo
  echo "Medians of $start_runs start-up rounds and $runs idle runs ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)):"
  awk -v fp="$first_paint" -v fpc="$first_pcpu" -v ep="$exist_paint" -v epc="$exist_pcpu" \
      -v lp="$floor_paint_ms" -v lpc="$floor_pcpu" -v fm="$first_map" -v em="$exist_map" -v lm="$floor_map" \
      -v gr="$game_rss" -v lr="$floor_rss" -v gc="$game_cpu" -v lc="$floor_cpu" -v idle="$idle" \
      -v fpr="$first_pr" -v epr="$exist_pr" '
    function row(name, g, f, unit, goal,    ratio, verdict) {
      ratio = (f > 0) ? g / f : 0
      verdict = goal == 0 ? "" : (f > 0 && ratio <= goal) ? "met" : "MISSED"
      printf "| %-44s | %10.1f %-3s | %10.1f %-3s | %5.2f | %-7s | %-6s |\n", name, g, unit, f, unit, ratio,
             goal == 0 ? "" : sprintf("<= %.2f", goal), verdict
    }
    BEGIN {
      printf "| %-44s | %14s | %14s | %5s | %-7s | %-6s |\n", "figure", "drawlet", "floor", "ratio", "goal", ""
      printf "|%s|%s|%s|%s|%s|%s|\n", "----------------------------------------------", "----------------", "----------------", "-------", "---------", "--------"
      row("first run: exec to first paint", fp, lp, "ms", 1.15)
      row("  CPU used until painted", fpc, lpc, "ms", 0)
      row("  exec to window mapped", fm, lm, "ms", 0)
      row("existing settings: exec to first paint", ep, lp, "ms", 1.15)
      row("  CPU used until painted", epc, lpc, "ms", 0)
      row("  exec to window mapped", em, lm, "ms", 0)
      row("resident memory at 3 s", gr / 1024, lr / 1024, "MiB", 1.3)
      row("idle CPU over " idle " s (schedstat)", gc / 1e6, lc / 1e6, "ms", 1.5)
      printf "(median of the rounds'"'"' own ratios, first paint: first run %.2f, existing settings %.2f)\n", fpr, epr
    }'
  if [ $instructions = 1 ]; then instructions_rows; fi
  echo "(floor: a QMainWindow with a menu bar and a green 430 x 340 client; for idle CPU the"
  echo " floor swaps a 32 x 32 picture every 800 ms. \"CPU used until painted\" is the program's"
  echo " own run time up to the paint (schedstat), which other load on the machine hardly changes.)"
  echo
  echo "Every run:"
  local f
  for f in "$d"/first.* "$d"/start.* "$d"/idle.*; do printf '  %-15s %s\n' "${f##*/}" "$(cat "$f")"; done
  echo "Took $(( $(date +%s) - started )) s."
}
report | tee "$build/bench/startup/results.txt"
echo "(written to $build/bench/startup/results.txt)"
