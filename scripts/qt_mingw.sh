#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (MinGW-w64, posix threads) from Debian's own source package
# of Qt, the same version as the host tools installed here, and installs it once into a cache
# folder outside the work tree. Quick when that folder is there already. Prints the folder.
#   scripts/qt_mingw.sh            build if needed, print the install folder
#   scripts/qt_mingw.sh --path     print the folder it would use, build nothing
# DRAWLET_QT_MINGW_CACHE  where the installs are kept (default ~/.cache/drawlet)
# DRAWLET_QT_MINGW_JOBS   parallel jobs for the build (default: every core)
#
# Only what the game needs: Core, Gui, Widgets, the windows platform plugin, the
# windowsvista style, PNG images, FreeType and HarfBuzz for text (all bundled, linked in).
# The install folder's name holds the source version and a digest of everything that makes
# the build (its toolchain and configure line, the compilers' version, the recipe number
# below): any change builds a new one beside the old.
#
# The source: `apt-get source`, through an apt configuration of this script's own whose
# deb-src entries are the system's own deb entries (same URIs, suites, components and keys).
# The system's apt configuration is read, never changed. apt checks the downloaded files
# against the checksums of the signed Sources index and stops on any mismatch or bad
# signature; this script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD

host_pkg=qt6-base-dev-tools
version=$(dpkg-query -W -f='${Version}' "$host_pkg" 2>/dev/null) || {
  echo "qt_mingw: $host_pkg is not installed (the host tools the cross-build uses)" >&2; exit 1; }
upstream=${version%%+*}; upstream=${upstream#*:}
triple=x86_64-w64-mingw32

# The configure line: everything below is part of the cache key.
configure_args=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  -DBUILD_SHARED_LIBS=ON
  -DFEATURE_gui=ON -DFEATURE_widgets=ON
  -DFEATURE_png=ON -DFEATURE_system_png=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
  -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_icu=OFF
  # Debian's source leaves out the bundled Wintab headers; the game reads no tablet.
  -DFEATURE_tabletevent=OFF
)
toolchain=$(cat <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
)
compilers=$($triple-g++-posix --version | sed -n 1p)
# Raise when the way of building changes in a way the lines above do not show.
recipe=1
key=$(printf '%s\n' "$recipe" "$version" "$compilers" "$toolchain" "${configure_args[@]}" | sha256sum | cut -c1-12)
cache=${DRAWLET_QT_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/drawlet}
prefix=$cache/qt6-mingw-$upstream-$key

if [ "${1:-}" = --path ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

. scripts/deps.sh
ensure_packages "${DRAWLET_BUILD_PACKAGES[@]}" "${DRAWLET_WINDOWS_PACKAGES[@]}" "${DRAWLET_WINDOWS_QT_PACKAGES[@]}" >&2

jobs=${DRAWLET_QT_MINGW_JOBS:-$(nproc)}
mkdir -p "$cache"
work=$(mktemp -d "$cache/.build-$upstream-$key.XXXXXX")
# DRAWLET_QT_MINGW_KEEP=1 keeps the work folder of a failed build, to look into.
trap 'rc=$?; if [ $rc -ne 0 ] && [ "${DRAWLET_QT_MINGW_KEEP:-}" = 1 ]; then echo "qt_mingw: kept $work" >&2; else rm -rf "$work"; fi' EXIT
log() { echo "qt_mingw: $*" >&2; }
t0=$SECONDS

# --- The source, by apt-get source through an apt configuration of our own.
apt=$work/apt
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/src"
: >"$apt/sources.list"
# Every enabled entry of the system's, as deb-src: one-line entries (*.list) and deb822
# stanzas (*.sources); Types lists deb-src instead of deb. Entries of other types are dropped.
shopt -s nullglob
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  awk 'BEGIN { RS=""; ORS="\n\n" }
       { keep = 0; out = "";
         n = split($0, lines, "\n");
         for (i = 1; i <= n; i++) {
           line = lines[i];
           if (line ~ /^[[:space:]]*#/) continue;
           if (line ~ /^Types:/) {
             if (line ~ /[[:space:]]deb([[:space:]]|$)/) keep = 1;
             line = "Types: deb-src";
           }
           if (line ~ /^Enabled:[[:space:]]*(no|false)/) keep = 0;
           out = out line "\n";
         }
         if (keep) print out }' "$f" >"$apt/sources.list.d/$(basename "$f")"
done
shopt -u nullglob
if [ ! -s "$apt/sources.list" ] && ! grep -qs . "$apt"/sources.list.d/*; then
  log "no deb entry in the system's apt sources to derive a deb-src entry from"; exit 1
fi
apt_opts=(
  -o Dir::Etc::SourceList="$apt/sources.list"
  -o Dir::Etc::SourceParts="$apt/sources.list.d"
  -o Dir::State::Lists="$apt/lists"
  -o Dir::Cache="$apt/cache"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
  -o APT::Get::AllowUnauthenticated=false
  -o Acquire::AllowInsecureRepositories=false
  -o Acquire::AllowDowngradeToInsecureRepositories=false
)
# apt downloads as its own unprivileged user where it has one.
if id _apt >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then chown -R _apt "$apt"; fi
log "fetching the source of qt6-base $version (apt-get source)"
apt-get "${apt_opts[@]}" -q update </dev/null >&2
(cd "$apt/src" && apt-get "${apt_opts[@]}" -q source "qt6-base=$version" </dev/null >&2)
src=$(find "$apt/src" -mindepth 1 -maxdepth 1 -type d | sed -n 1p)
[ -n "$src" ] && [ -f "$src/CMakeLists.txt" ] || { log "apt-get source left no source tree"; exit 1; }
log "source unpacked in $((SECONDS - t0)) s"

# --- Configure, build, install.
printf '%s\n' "$toolchain" >"$work/toolchain.cmake"
rm -rf "$prefix"
t1=$SECONDS
cmake -S "$src" -B "$work/build" "${configure_args[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 \
  || { tail -40 "$work/configure.log" >&2; log "configure failed"; exit 1; }
log "configured in $((SECONDS - t1)) s; building with $jobs jobs"
t2=$SECONDS
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 \
  || { grep -B2 -A12 -m3 'FAILED\|error:' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; log "build failed"; exit 1; }
log "built in $((SECONDS - t2)) s"
cmake --install "$work/build" >"$work/install.log" 2>&1 \
  || { tail -20 "$work/install.log" >&2; log "install failed"; exit 1; }
cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$prefix/" 2>/dev/null || true
{ echo "qt6-base $version from Debian's source package, for $triple"; printf '%s\n' "${configure_args[@]}"; } >"$prefix/.complete"
log "installed in $prefix; $((SECONDS - t0)) s in all"
echo "$prefix"
