# Sourced by play.sh and test.sh: installs the Debian packages a step needs, only when missing.
# Quick when everything is in place: one dpkg-query, no network.

# What building and running the game needs.
DRAWLET_BUILD_PACKAGES=(
  cmake g++ make pkgconf
  qt6-base-dev libcanberra-dev
  fonts-ipafont-gothic
)
# What the tests and benchmarks need on top.
DRAWLET_TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  desktop-file-utils appstream dpkg-dev file
  libxcb1-dev
  dbus-daemon dbus-session-bus-common at-spi2-core python3 python3-gi python3-pyatspi
  poppler-utils
)
# The cross-build for Windows and its tests under Wine (scripts/test_windows.sh); GoogleTest
# is built for it from the sources of package googletest above.
DRAWLET_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix wine wine64
)
# Qt for MinGW built from Debian's source package (scripts/qt_mingw.sh), and the Windows
# program's tests under Wine on a display of their own.
DRAWLET_WINDOWS_QT_PACKAGES=(
  dpkg-dev xz-utils gpgv perl ninja-build qt6-base-dev-tools
  xvfb xauth xdotool x11-utils imagemagick xclip unzip python3
)

ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "These packages are missing and I am not root and there is no sudo: ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq </dev/null
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}
