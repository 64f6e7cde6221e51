#!/usr/bin/env bash
# The window's sources as the Windows compiler sees them (_WIN32, so Qt's Q_OS_WIN and every
# Windows branch of ui/): a syntax check against the Qt 6 headers of this machine, for want
# of a Qt built for Windows. It proves the Windows branches are well-formed C++ against
# Qt's interface, not that they link or run.
#   ui_syntax_check.sh <compiler> <qt6 include dir> <source dir> <generated headers dir>
set -uo pipefail
cxx=$1 qt=$2 src=$3 gen=$4
check() {
  "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -Wno-attributes \
    -DUNICODE -D_UNICODE -DDRAWLET_APP_ID='"io.github.qultor.Drawlet"' \
    -DDRAWLET_SHIPPED_FONT='"fonts/ipagp.ttf"' \
    -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" \
    -I"$src/platform" -I"$src/ui" -I"$src/core" -I"$src/odds" -I"$src/assets" -I"$gen" "$1" ||
    { echo "FAIL: ${1#"$src"/}"; return 1; }
}
export -f check
export cxx qt src gen
# One compiler per core: each file takes seconds with Qt's headers.
if printf '%s\0' "$src"/ui/*.cpp "$src"/main.cpp | xargs -0 -n1 -P"$(nproc)" bash -c 'check "$0"'; then
  echo "ok: ui/ and main.cpp compile for Windows"
else
  exit 1
fi
