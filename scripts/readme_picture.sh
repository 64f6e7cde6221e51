#!/usr/bin/env bash
# Makes the README's picture: the table and the Odds window beside it, a hand dealt, taken
# from the built program on a display of its own (Xvfb) at 1280 x 1024.
#   scripts/readme_picture.sh [program] [picture]
# program: the built game (default build/play/drawlet, which scripts/play.sh builds);
# picture: the PNG to write (default docs/drawlet.png).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages xvfb xdotool imagemagick
program=${1:-build/play/drawlet}
picture=${2:-docs/drawlet.png}
[ -x "$program" ] || { echo "no program at $program: build it first (scripts/play.sh builds build/play/drawlet)" >&2; exit 1; }

home=$(mktemp -d)
server=
game=
finish() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap finish EXIT
mkdir -p "$home/config" "$home/runtime"
chmod 700 "$home/runtime"

# The display: Xvfb picks a free number and writes it to the pipe.
mkfifo "$home/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$home/display" 2>/dev/null &
server=$!
read -r display <"$home/display"
export DISPLAY=":$display" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb CANBERRA_DRIVER=null
unset WAYLAND_DISPLAY

"$program" &
game=$!
table=$(xdotool search --sync --onlyvisible --name '^Mildanor \(Drawlet\)$' | sed -n 1p)
eval "$(xdotool getwindowgeometry --shell "$table")"
# The client area's top left: the menu bar and the table under it, 340 px tall.
cx=$X
cy=$((Y + HEIGHT - 340))

# The table takes the click and the focus before the key follows.
xdotool mousemove --sync $((cx + 100)) $((cy + 100)) click 1
for _ in $(seq 150); do
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$table" ] && break
  sleep 0.1
done
xdotool key ctrl+o
odds=$(xdotool search --sync --onlyvisible --name '^Odds$' | sed -n 1p)
sleep 0.5  # the table may have moved aside for it
eval "$(xdotool getwindowgeometry --shell "$table")"
cx=$X
cy=$((Y + HEIGHT - 340))
xdotool mousemove --sync $((cx + 318)) $((cy + 170)) click 1  # Draw: the deal

# Kept once the screen has settled: the same picture twice in a row, the odds worked out.
shot() { import -window root -depth 8 "$home/$1.png"; }
shot last
for _ in $(seq 120); do
  sleep 0.5
  shot now
  if cmp -s "$home/now.png" "$home/last.png"; then break; fi
  mv "$home/now.png" "$home/last.png"
done

# Both windows and a margin round them.
eval "$(xdotool getwindowgeometry --shell "$table")"
tx=$X ty=$Y tw=$WIDTH th=$HEIGHT
eval "$(xdotool getwindowgeometry --shell "$odds")"
left=$((tx < X ? tx : X)); top=$((ty < Y ? ty : Y))
right=$((tx + tw > X + WIDTH ? tx + tw : X + WIDTH)); bottom=$((ty + th > Y + HEIGHT ? ty + th : Y + HEIGHT))
left=$((left > 8 ? left - 8 : 0)); top=$((top > 8 ? top - 8 : 0))
right=$((right + 8 < 1280 ? right + 8 : 1280)); bottom=$((bottom + 8 < 1024 ? bottom + 8 : 1024))
mkdir -p "$(dirname "$picture")"
# 256 colours keep it small; the windows have few more.
convert "$home/last.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -colors 256 -strip "PNG8:$picture"
echo "$picture: $(stat -c %s "$picture") bytes"
