#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${DRAWLET_BUILD_PACKAGES[@]}"
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAWLET_BUILD_TESTS=OFF -DDRAWLET_BUILD_BENCH=OFF >/dev/null
cmake --build build/play --target drawlet -j"$(nproc)"
exec build/play/drawlet "$@"
