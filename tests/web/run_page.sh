#!/bin/sh
# The form tests' emulator: runs a program built for the page in Chromium
# (run_page.mjs), so that CTest lists and runs its cases one by one.
exec node "$(dirname "$0")/run_page.mjs" "$@"
