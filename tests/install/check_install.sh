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
for size in 16 24 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/marrow.png"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "no $size px PNG icon under hicolor"
done
for file in share/man/man1/marrow.1.gz share/metainfo/org.example.marrow.metainfo.xml \
            share/doc/marrow/copyright share/doc/marrow/changelog.Debian.gz; do
  [ -f "$root/$file" ] || fail "no $file"
done

# The lesson's sources, each as it is in the tree.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
lesson_sources=$(cd "$source_dir" && find shell generic conversion -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ -n "$lesson_sources" ] || fail "no lesson sources in $source_dir"
while read -r file; do
  cmp -s "$source_dir/$file" "$root/share/marrow/$file" || fail "share/marrow/$file is not the tree's $file"
done <<<"$lesson_sources"

cpack --config "$build/CPackConfig.cmake" -B "$stage/package" >/dev/null
deb=$(ls "$stage"/package/marrow_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
# The icon is a bitmap made at build time; the SVG library serves a build tool only.
if grep -q libqt6svg <<<"$depends"; then fail "the package depends on the SVG library: $depends"; fi
# Native Wayland needs the toolkit's Wayland plugin; without it XWayland serves.
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "the package does not recommend qt6-wayland"
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/marrow ./usr/share/applications/marrow.desktop \
            ./usr/share/icons/hicolor/scalable/apps/marrow.svg \
            ./usr/share/icons/hicolor/48x48/apps/marrow.png ./usr/share/man/man1/marrow.1.gz \
            ./usr/share/metainfo/org.example.marrow.metainfo.xml ./usr/share/doc/marrow/copyright; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
while read -r file; do
  grep -q " ./usr/share/marrow/$file\$" <<<"$contents" || fail "the package lacks /usr/share/marrow/$file"
done <<<"$lesson_sources"
echo "installed and packaged: $(basename "$deb")"
