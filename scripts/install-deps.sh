#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Marrow needs.
# Idempotent: does nothing when all packages are present.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # the toolkit under the platform layer
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # renders the SVG icon to bitmaps at build time
  librsvg2-bin icoutils
  # the program's one library dependency
  libboost-dev
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format git
  # a real X server for the window, and the tools that look at it
  xvfb xauth imagemagick xdotool xclip desktop-file-utils libx11-dev dpkg-dev gnuplot-nox
  fonts-dejavu-core
  # the Windows builds: MinGW-w64 cross compilers (posix threads), Wine to run
  # the 64-bit tests, GoogleTest's sources, NSIS and zip for the packages
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 wine wine64 googletest
  nsis zip
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
