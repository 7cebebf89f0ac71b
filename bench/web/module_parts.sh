#!/bin/sh
# The site's module linked again as the build links it, with --profiling-funcs
# (names of functions kept, nothing else changed), and its bytes by part
# (module_parts.mjs). Usage: bench/web/module_parts.sh [build folder] [--functions]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-web}
shift || true
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$build"
link=$(ninja -t commands shell/marrow.js | tail -n 1)
case $link in
*" -o shell/marrow.js "*) ;;
*) echo "module_parts.sh: no link of shell/marrow.js in $build" >&2; exit 1 ;;
esac
eval "$(printf '%s\n' "$link" | sed "s# -o shell/marrow.js # --profiling-funcs -o $out/marrow.js #")"
node "$here/module_parts.mjs" "$out/marrow.wasm" "$@"
