#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Marrow needs.
# Idempotent: does nothing when all packages are present.
set -euo pipefail

packages=(
  # build; Node.js and clang read the lesson's calls from the compiler's AST
  # (tools/calls), and llvm-nm checks them against the compiled symbols
  cmake ninja-build g++ pkg-config nodejs llvm
  # clang's own overload resolution for the lesson's calls (tools/verdicts):
  # the tool is built on clang 14's libraries
  libclang-cpp14-dev libclang-14-dev llvm-14-dev
  # one compiler cache for every build and every clone (CMakeLists.txt)
  ccache
  # the toolkit under the platform layer
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # renders the SVG icon at build time: the desktop's PNG icons and the Windows .ico
  librsvg2-bin icoutils
  # Boost, the program's one library dependency; JSON for Modern C++, which
  # the layer reads the calls' data with
  libboost-dev nlohmann-json3-dev
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format git
  # a real X server for the window, and the tools that look at it
  xvfb xauth x11-utils imagemagick xdotool xclip desktop-file-utils libx11-dev dpkg-dev gnuplot-nox
  fonts-dejavu-core
  # the users' languages that the tests run in
  locales
  # the program under Wayland: a headless compositor and the toolkit's plugin
  weston qt6-wayland
  # checking the Debian package and its desktop data
  lintian appstream man-db file
  # the Windows builds: MinGW-w64 cross compilers (posix threads), Wine to run
  # the tests, GoogleTest's sources, NSIS and zip for the packages
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 wine wine64 googletest
  nsis zip
  # reading the installers back: their version resources, and their texts
  libimage-exiftool-perl python3
  # the 32-bit Windows program and the installers (32-bit programs): Wine's
  # 32-bit loader, run by qemu's user-mode emulation, since this kernel cannot
  # start 32-bit Linux programs (qemu-user: see below)
  wine32:i386 qemu-user
  # the browser build and its tests: Emscripten (it brings clang, lld,
  # binaryen, Node.js and acorn), Debian's Chromium for playwright-core
  emscripten chromium
)
# npm for the browser tests' tools, where the machine's Node.js has none.
command -v npm >/dev/null || packages+=(npm)
# qemu-user 7.2, Debian 12's own, cannot run Wine's 32-bit loader ("failed to
# map the shared user data"); 10 from bookworm-backports can. The backports
# suite is added for that one package and pinned so that nothing else is taken
# from it.
qemu_user_at_least=1:10
backports_codename=bookworm
# The locales that the tests run in, generated once.
test_locales=(de_DE tr_TR)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
qemu_version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
if [ -n "$qemu_version" ] && dpkg --compare-versions "$qemu_version" lt "$qemu_user_at_least"; then
  missing+=(qemu-user)
fi
missing_locales=()
for name in "${test_locales[@]}"; do
  locale -a 2>/dev/null | grep -qx "$name.utf8" || missing_locales+=("$name")
done
# The browser tests' tools and the calls tool's schema validator (ajv) from
# the npm registry, as package-lock.json pins them (playwright-core drives
# Debian's Chromium: no browser is downloaded);
# again only when the lock file changed since the last install.
# Run at the top of the tree.
npm_tools() {
  cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null && return 0
  echo "install-deps: npm ci (package-lock.json)"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-lock.json
}

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ]; then
  (cd "$(dirname "$0")/.." && npm_tools)
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]} ${missing_locales[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
# wine32 is a package of the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "install-deps: adding the i386 architecture (for wine32)"
  "${sudo[@]}" dpkg --add-architecture i386
fi
# The backports suite, from the mirror this machine already uses, for qemu-user
# alone: every other package of it at priority -1 (never installed).
. /etc/os-release
if [ "${VERSION_CODENAME:-}" = "$backports_codename" ]; then
  sources=/etc/apt/sources.list.d/marrow-backports.sources
  pin=/etc/apt/preferences.d/marrow-backports
  if [ ! -f "$sources" ] || [ ! -f "$pin" ]; then
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' \
               "Release: $backports_codename" | head -n 1)
    [ -n "$mirror" ] || { echo "install-deps: no Debian mirror for $backports_codename is configured" >&2; exit 1; }
    echo "install-deps: adding $backports_codename-backports for qemu-user only"
    printf '%s\n' "Types: deb" "URIs: $mirror" "Suites: $backports_codename-backports" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      "${sudo[@]}" tee "$sources" >/dev/null
    printf '%s\n' "Package: *" "Pin: release n=$backports_codename-backports" "Pin-Priority: -1" "" \
      "Package: qemu-user" "Pin: release n=$backports_codename-backports" "Pin-Priority: 500" |
      "${sudo[@]}" tee "$pin" >/dev/null
  fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  qemu_version=$(dpkg-query -W -f='${Version}' qemu-user)
  if dpkg --compare-versions "$qemu_version" lt "$qemu_user_at_least"; then
    echo "install-deps: qemu-user $qemu_version cannot run Wine's 32-bit loader; $qemu_user_at_least or later is needed" >&2
    exit 1
  fi
fi
for name in "${missing_locales[@]}"; do
  echo "install-deps: generating the locale $name.UTF-8"
  "${sudo[@]}" localedef -i "$name" -c -f UTF-8 "$name.UTF-8"
done
(cd "$(dirname "$0")/.." && npm_tools)
