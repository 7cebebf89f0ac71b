#!/usr/bin/env bash
# Installs a build into a staging directory and packages it; checks that the
# files land where a desktop expects them and that the package names its
# runtime dependencies. Usage: check_install.sh <build directory>
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/root/usr"
[ -x "$root/bin/marrow" ] || fail "no executable bin/marrow"
desktop-file-validate "$root/share/applications/marrow.desktop" || fail "invalid .desktop entry"
grep -qx 'Exec=marrow' "$root/share/applications/marrow.desktop" || fail ".desktop does not start marrow"
grep -qx 'Icon=marrow' "$root/share/applications/marrow.desktop" || fail ".desktop names no icon marrow"
icon="$root/share/icons/hicolor/scalable/apps/marrow.svg"
[ -f "$icon" ] || fail "no icon under hicolor"
grep -q '<svg' "$icon" || fail "the icon is no SVG"

cpack --config "$build/CPackConfig.cmake" -B "$stage/package" >/dev/null
deb=$(ls "$stage"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
# The icon is a bitmap made at build time; the SVG library serves a build tool only.
if grep -q libqt6svg <<<"$depends"; then fail "the package depends on the SVG library: $depends"; fi
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/marrow ./usr/share/applications/marrow.desktop \
            ./usr/share/icons/hicolor/scalable/apps/marrow.svg; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
echo "installed and packaged: $(basename "$deb")"
