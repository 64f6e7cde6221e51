#!/usr/bin/env bash
# Cross-builds for 64-bit Windows everything that needs no Qt (the game, the odds engine, the
# platform layer, drawlet-odds and their tests) with MinGW-w64, in build/windows, and runs
# those tests under Wine. scripts/test.sh runs it after the Linux trees; it also runs alone.
#   scripts/test_windows.sh [ctest arguments]
# Works headless and as root: the Wine prefix lives in the build folder, and one Wine server
# stays up for the whole run instead of starting again for each test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${DRAWLET_BUILD_PACKAGES[@]}" "${DRAWLET_TEST_PACKAGES[@]}" "${DRAWLET_WINDOWS_PACKAGES[@]}"
jobs=$(nproc)
build=build/windows

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAWLET_QT_FREE=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build "$build" -j"$jobs"

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export DRAWLET_WINEPREFIX="$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# A persistent server for this prefix, ended when the script ends however it ends (one
# already running for it answers 2, and serves as well).
wineserver -p || [ $? -eq 2 ]
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first program in a fresh prefix sets it up (several seconds): done once, here.
sh "$build/wine-run.sh" wineboot -i </dev/null >/dev/null 2>&1 || true
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600 "$@")
