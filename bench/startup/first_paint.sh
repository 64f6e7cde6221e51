#!/usr/bin/env bash
# The first painted picture of the table, pixel for pixel: takes it from two builds of the
# game, each under its own Xvfb, at scale 1 and at QT_SCALE_FACTOR=2, and says whether
# they are the same. For a change that must leave the table's first picture as it was
# (fonts, sizes, places): build the code before it in one tree and after it in another.
#
#   bench/startup/first_paint.sh <reference program> <build dir> [--keep DIR]
#
#   The picture is the window as the server holds it at the moment its first paint shows
#   (drawlet_startup_probe --paint ... --shot), before the emblem's first step. Each program
#   runs from a fresh environment, as run.sh runs it, with an empty settings folder. The
#   pictures are kept as PPM files (and PNG where ImageMagick is there) in DIR, else in a
#   temporary folder that is removed. Exit status 0 when both pairs are the same, 1 when
#   either differs (the pixels that differ are counted), 2 on bad arguments.
#
# The fonts, FreeType and Qt of the machine make the picture, so the reference is a build
# on the same machine, not a file kept in the tree.
set -euo pipefail

[ $# -ge 2 ] || { awk 'NR > 1 && !/^#/ {exit} NR > 1' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
reference=$(realpath "$1")
build=$(cd "$2" && pwd)
shift 2
keep=
while [ $# -gt 0 ]; do
  case $1 in
    --keep) keep=$2; shift 2 ;;
    *) echo "first_paint.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
program="$build/drawlet"
probe="$build/bench/startup/drawlet_startup_probe"
for f in "$reference" "$program" "$probe"; do
  [ -x "$f" ] || { echo "first_paint.sh: $f is missing" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "first_paint.sh: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/drawlet-paint.XXXXXX")
out=${keep:-$work/shots}
mkdir -p "$out" "$work/home" "$work/cache" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
xpid=
cleanup() {
  [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shoot <program> <scale> <file>: the first painted picture of one run.
shoot() {
  local program=$1 scale=$2 file=$3 fifo="$work/displayfd" config display rc=0
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xpid=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  config=$(mktemp -d "$work/config.XXXXXX")
  # The white inner line of the fifth card back, as run.sh waits for it, in device pixels.
  env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 DISPLAY=":$display" \
    XDG_CONFIG_HOME="$config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
    "$probe" --paint "$((383 * scale)),$((-117 * scale)),ffffff" --shot "$file" --rss-at 0 -- "$program" \
    >/dev/null 2>"$work/err" || rc=$?
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  xpid=
  rm -rf "$config"
  if [ $rc != 0 ]; then echo "first_paint.sh: no picture from $program at scale $scale:" >&2; cat "$work/err" >&2; exit 1; fi
  if command -v convert >/dev/null; then convert "$file" "${file%.ppm}.png"; fi
}

# Pixels that differ between two PPM files of the same size (-1: not the same size).
differing() {
  python3 - "$1" "$2" <<'EOF'
import sys
def read(path):
    data = open(path, 'rb').read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace(): at += 1
        end = at
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[at:end]); at = end
    return (int(fields[1]), int(fields[2])), data[at + 1:]
(size_a, a), (size_b, b) = read(sys.argv[1]), read(sys.argv[2])
if size_a != size_b or len(a) != len(b): print(-1)
else: print(sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]))
EOF
}

status=0
for scale in 1 2; do
  shoot "$reference" "$scale" "$out/reference.$scale.ppm"
  shoot "$program" "$scale" "$out/build.$scale.ppm"
  n=$(differing "$out/reference.$scale.ppm" "$out/build.$scale.ppm")
  size=$(sed -n 2p "$out/build.$scale.ppm")
  case $n in
    0) echo "scale $scale: the same ($size)" ;;
    -1) echo "scale $scale: DIFFERENT sizes ($(sed -n 2p "$out/reference.$scale.ppm") against $size)"; status=1 ;;
    *) echo "scale $scale: DIFFERENT, $n pixels of $size"; status=1 ;;
  esac
done
[ -z "$keep" ] || echo "(pictures in $keep)"
exit $status
