#!/usr/bin/env bash
# A Windows installer as a user runs it, under Wine: installs silently (/S)
# into a copy of a build's Wine prefix, checks the files, the licence, the
# lesson's code, the Start Menu shortcuts and the uninstall entry (in the
# registry view that the program's width belongs in), runs the end-to-end
# session against the installed program, uninstalls silently and checks that
# nothing is left.
#
# Usage: check_windows_installer.sh <installer.exe> <wine prefix> <wine>
#   <wine prefix>  the build's prefix, copied (a 64-bit one must have been made
#                  with 32-bit support: the installer is a 32-bit program)
#   <wine>         the Wine that runs the installed program and reg.exe
#                  (/usr/lib/wine/wine64, or scripts/wine32.sh)
# The session is the Linux build's test end_to_end_windows (preset default).
# The installer and the uninstaller run under scripts/wine32.sh; the uninstaller
# starts a copy of itself, so 32-bit programs must be handed to qemu-i386 by
# the kernel meanwhile (the test fixture i386_handler registers that). Needs a
# display.
set -euo pipefail
installer=$(realpath "$1") template=$2 wine=$3
top=$(cd "$(dirname "$0")/../.." && pwd)
wine32=$top/scripts/wine32.sh
name=$(basename "$installer")
fail() { echo "check_windows_installer: $name: $*" >&2; exit 1; }

case $name in
  *-win64.exe) pe='PE32+ executable (GUI) x86-64' other_view='Software\Wow6432Node' ;;
  *-win32.exe) pe='PE32 executable (GUI) Intel 80386' other_view= ;;
  *) fail "neither a -win64.exe nor a -win32.exe" ;;
esac
[ -f "$template/system.reg" ] || fail "no Wine prefix at $template"

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$template" "$WINEPREFIX"
# Every process of the prefix ended, and the registry written to its files.
settle() { timeout 300 wineserver -w || fail "Wine's processes did not end"; }
settle

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Marrow"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Marrow"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Marrow'
# What the prefix holds, but for its Windows folder and the temporary files.
tree() {
  (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort)
}
# The registry's keys, without their time stamps.
keys() { sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sort; }
query() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }

# version_field <file> <field>: a field of a Windows file's version resource.
version_field() { exiftool -s3 -"$2" "$1"; }
# check_version <file> <field=value...>
check_version() {
  local file=$1 pair
  shift
  for pair in "$@"; do
    [ "$(version_field "$file" "${pair%%=*}")" = "${pair#*=}" ] ||
      fail "$(basename "$file")'s ${pair%%=*} is '$(version_field "$file" "${pair%%=*}")', not '${pair#*=}'"
  done
}
version=$(sed -n 's/^project(Marrow VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
copyright=$(grep -m1 '^Copyright ' "$top/LICENSE")
vendor=${copyright#Copyright (c) * }
check_version "$installer" ProductName=Marrow ProductVersion="$version" CompanyName="$vendor" \
  LegalCopyright="$copyright"
# The branding line at the foot of its pages is Marrow's, not the installer
# tool's own.
texts=$(/usr/bin/python3 "$top/tests/install/nsis_header_strings.py" "$installer") ||
  fail "its texts cannot be read"
grep -qxF "Marrow $version" <<<"$texts" || fail "the installer's branding is not 'Marrow $version'"
if grep -q 'Nullsoft Install System' <<<"$texts"; then fail "the installer shows NSIS's branding"; fi
echo "the installer's version resource and branding: Marrow $version, $vendor"

tree >"$work/tree.before"
keys >"$work/keys.before"

echo "== $name: install"
timeout 300 "$wine32" "$installer" /S || fail "the installer failed"
settle
file "$folder/bin/marrow.exe" | grep -q "$pe" || fail "no $pe bin/marrow.exe in $folder"
check_version "$folder/bin/marrow.exe" ProductName=Marrow ProductVersion="$version" \
  CompanyName="$vendor" LegalCopyright="$copyright"
[ -f "$folder/Uninstall.exe" ] || fail "no Uninstall.exe"
tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - "$top/LICENSE" || fail "LICENSE.txt is not the licence"
grep -q $'\r$' "$folder/LICENSE.txt" || fail "LICENSE.txt has no Windows line ends"
[ -f "$menu/Marrow.lnk" ] || fail "no Start Menu shortcut Marrow.lnk"
strings -a "$menu/Marrow.lnk" | grep -qxF 'C:\Program Files\Marrow\bin\marrow.exe' ||
  fail "the shortcut does not start C:\\Program Files\\Marrow\\bin\\marrow.exe"
[ -f "$menu/Uninstall.lnk" ] || fail "no Start Menu shortcut Uninstall.lnk"
# The lesson's code beside the program: each .h and .cpp of its folders, as
# the source tree has it, and nothing else; and the entry that opens it.
sources=$(cd "$top" && find shell generic conversion -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
installed=$(cd "$folder/source" 2>/dev/null && find . -type f | sed 's|^\./||' | sort) ||
  fail "no source folder"
[ "$installed" = "$sources" ] ||
  fail "source\\ is not the lesson's code: $(diff <(echo "$sources") <(echo "$installed") | tr '\n' ' ')"
while read -r file; do
  cmp -s "$top/$file" "$folder/source/$file" || fail "source\\$file is not the tree's"
done <<<"$sources"
[ -f "$menu/Marrow source code.lnk" ] || fail "no Start Menu shortcut 'Marrow source code.lnk'"
strings -a "$menu/Marrow source code.lnk" | grep -qxF 'C:\Program Files\Marrow\source' ||
  fail "the shortcut 'Marrow source code' does not open C:\\Program Files\\Marrow\\source"
entry=$(query "$uninstall_key") || fail "no uninstall entry $uninstall_key"
for value in 'DisplayName    REG_SZ    Marrow' "Publisher    REG_SZ    $vendor" \
             'DisplayIcon    REG_SZ    C:\Program Files\Marrow\bin\marrow.exe' \
             'UninstallString    REG_SZ    "C:\Program Files\Marrow\Uninstall.exe"'; do
  grep -qxF "    $value" <<<"$entry" || fail "the uninstall entry lacks $value: $entry"
done
grep -qE '^    DisplayVersion    REG_SZ    [0-9]+\.[0-9]+\.[0-9]+$' <<<"$entry" ||
  fail "the uninstall entry has no DisplayVersion: $entry"
if [ -n "$other_view" ] && query "${uninstall_key/Software/$other_view}" >/dev/null; then
  fail "the uninstall entry is (also) in the 32-bit registry view ($other_view)"
fi
echo "installed: files, licence, lesson's code, Start Menu shortcuts and uninstall entry as expected"

echo "== $name: the session against the installed program"
settle
(cd "$top" && MARROW_E2E_WINE=$wine MARROW_E2E_PROGRAM=$folder/bin/marrow.exe \
  MARROW_E2E_WINEPREFIX=$WINEPREFIX \
  ctest --preset default -R '^end_to_end_windows$' --output-on-failure) >"$work/session.log" ||
  { cat "$work/session.log"; fail "the session against the installed program failed"; }
grep -q '100% tests passed, 0 tests failed out of 1' "$work/session.log" ||
  { cat "$work/session.log"; fail "the session did not run"; }
echo "the session passed"

echo "== $name: uninstall"
settle
timeout 300 "$wine32" "$folder/Uninstall.exe" /S || fail "the uninstaller failed"
# It has started a copy of itself, which does the work: wait for it.
settle
[ ! -e "$folder" ] || fail "left behind: $(cd "$folder" && find . | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "left behind: the Start Menu folder $menu"
if query "$uninstall_key" >/dev/null; then fail "the uninstall entry is still there"; fi
tree >"$work/tree.after"
keys >"$work/keys.after"
diff "$work/tree.before" "$work/tree.after" >&2 || fail "files differ from before the install"
# Keys that Wine itself adds as programs run are no concern of the installer.
diff "$work/keys.before" "$work/keys.after" | grep -i 'marrow' >&2 &&
  fail "registry keys of Marrow are left"
echo "uninstalled: nothing left"
echo "installer $name: passed"
