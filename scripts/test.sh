#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test, twice: in build/test
# (RelWithDebInfo), then in build/asan, the same sources built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any finding fails the test that made it. Between the
# two, scripts/test_windows.sh cross-builds the parts without Qt for Windows and runs their
# tests under Wine (build/windows), and scripts/test_windows_program.sh builds the whole
# program for Windows with Qt for MinGW, its ZIP, and plays it under Wine
# (build/windows-program).
#   DRAWLET_SANITIZERS=off scripts/test.sh ...   the first tree only, for a quick run
#   DRAWLET_WINDOWS=off scripts/test.sh ...      all but the Windows cross-build
#   DRAWLET_WINDOWS=on DRAWLET_SANITIZERS=off    the first tree and the Windows ones
#   DRAWLET_WINDOWS_PROGRAM=off|auto             without the Windows program, or only when
#                                                its Qt is in the cache already
# Extra arguments go to every ctest run (for example -R Hand).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${DRAWLET_BUILD_PACKAGES[@]}" "${DRAWLET_TEST_PACKAGES[@]}"
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
# The default bound of a test that sets none of its own.
(cd build/test && ctest --output-on-failure -j"$jobs" --timeout 600 "$@")

# The Windows cross-build of the Qt-free parts, its tests under Wine (build/windows).
if [ "${DRAWLET_WINDOWS:-${DRAWLET_SANITIZERS:-on}}" != off ]; then
  echo "== The parts without Qt cross-built for Windows, their tests under Wine (build/windows)"
  scripts/test_windows.sh "$@"
  # The whole program for Windows and its ZIP, played under Wine (build/windows-program). Its
  # Qt is built from Debian's source once, into a cache outside the tree (scripts/qt_mingw.sh):
  # on: always (building that Qt when the cache lacks it); auto: when the cache has it.
  case "${DRAWLET_WINDOWS_PROGRAM:-on}" in
    off) ;;
    auto)
      if [ -f "$(scripts/qt_mingw.sh --path)/.complete" ]; then
        echo "== The Windows program, its ZIP, played under Wine (build/windows-program)"
        scripts/test_windows_program.sh "$@"
      else
        echo "== The Windows program is left out: no Qt for MinGW in the cache (scripts/qt_mingw.sh builds it)"
      fi ;;
    *)
      echo "== The Windows program, its ZIP, played under Wine (build/windows-program)"
      scripts/test_windows_program.sh "$@" ;;
  esac
fi

[ "${DRAWLET_SANITIZERS:-on}" = off ] && exit 0
echo "== The same tests with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan)"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAWLET_SANITIZE=ON -DDRAWLET_BUILD_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
# Leaks are reported at exit and fail the test; tests/lsan.supp names the ones inside Qt
# that a bare Qt program shows as well.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
# The exhaustive tests run several times slower here: a wider default bound.
(cd build/asan && ctest --output-on-failure -j"$jobs" --timeout 1800 "$@")
