#!/usr/bin/env bash
# The whole program for 64-bit Windows: Qt for MinGW from Debian's source (scripts/qt_mingw.sh,
# built once into a cache outside the work tree), drawlet.exe and drawlet-odds.exe against it
# in build/windows-program, their ZIP (drawlet-<version>-win64.zip, by CPack), and the tests
# that play drawlet.exe from that ZIP under Wine (tests/windows). scripts/test.sh runs it when
# the cache is there or DRAWLET_WINDOWS_PROGRAM=on; it also runs alone.
#   scripts/test_windows_program.sh [ctest arguments]
#   DRAWLET_WINDOWS_PROGRAM_TESTS=off   build the ZIP, run no test
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${DRAWLET_BUILD_PACKAGES[@]}" "${DRAWLET_WINDOWS_PACKAGES[@]}" "${DRAWLET_WINDOWS_QT_PACKAGES[@]}"
jobs=$(nproc)
build=build/windows-program

qt=$(scripts/qt_mingw.sh)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$qt" >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G ZIP >/dev/null && ls -l ./*.zip)
[ "${DRAWLET_WINDOWS_PROGRAM_TESTS:-on}" = off ] && exit 0

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# The prefix is set up once (several seconds), here; each test then runs a Wine server of its
# own on its own display, and ends it.
trap 'wineserver -k 2>/dev/null || true' EXIT
env -u DISPLAY sh "$build/wine-run.sh" wineboot -i </dev/null >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600 "$@")
