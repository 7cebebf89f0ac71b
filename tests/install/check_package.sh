#!/usr/bin/env bash
# Builds the Debian package of a build and checks it as a Debian maintainer
# would: lintian finds nothing, even at its pedantic and informational levels;
# the program is stripped and hardened, its symbols in the dbgsym package;
# the manual page, the AppStream metainfo and the desktop entry are valid.
# Usage: check_package.sh <build directory>
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$stage/package" >/dev/null 2>&1 ||
  fail "cpack failed"
deb=$(ls "$stage"/package/marrow_*.deb)
ddeb=$(ls "$stage"/package/marrow-dbgsym_*.ddeb) || fail "no debug symbols package"

# lintian looks for the source package to tell whether the dbgsym package's
# documentation symlink points into its own source; given binaries alone it
# cannot, and says so at the informational level.
lintian --display-info --display-experimental --pedantic --fail-on error,warning,info,pedantic,experimental \
  --suppress-tags cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package \
  "$deb" "$ddeb" 2>"$stage/lintian.err" || {
  cat "$stage/lintian.err" >&2
  fail "lintian reports the tags above"
}

root="$stage/root"
dpkg-deb --extract "$deb" "$root"
dpkg-deb --extract "$ddeb" "$root"
program="$root/usr/bin/marrow"

# Hardened: lintian checks PIE, RELRO, immediate binding and the fortified
# calls; the stack protector it leaves to us.
# grep reads all of nm's output: with -q it would stop at the first match, and
# nm, still writing, would fail the pipe.
nm -D "$program" | grep ' U __stack_chk_fail' >/dev/null || fail "the program has no stack protector"
# Stripped, and its symbols where a debugger finds them by the build id.
file "$program" | grep -q ', stripped' || fail "the program is not stripped"
build_id=$(readelf --notes "$program" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
[ -n "$build_id" ] || fail "the program has no build id"
debug="$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
[ -f "$debug" ] || fail "the dbgsym package has no $debug"
readelf --sections "$debug" 2>/dev/null | grep ' \.debug_info ' >/dev/null || fail "the .debug file holds no debug information"

# The Debian revision in the changelog is the package's version.
changelog_version=$(zcat "$root/usr/share/doc/marrow/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "changelog version $changelog_version, package version $(dpkg-deb -f "$deb" Version)"

warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/marrow.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page does not render cleanly: $warnings"

metainfo="$root/usr/share/metainfo/org.example.marrow.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$stage/appstream.out" 2>&1 || {
  cat "$stage/appstream.out" >&2
  fail "the metainfo is not valid"
}
grep -q '^P:\|^I:\|^W:\|^E:' "$stage/appstream.out" && {
  cat "$stage/appstream.out" >&2
  fail "appstreamcli has remarks on the metainfo"
}
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] || fail "the metainfo launches $launchable, which is not installed"
desktop-file-validate "$root/usr/share/applications/$launchable" || fail "invalid desktop entry"
echo "package clean: $(basename "$deb") $(basename "$ddeb")"
