#!/bin/sh
# Runs a program that Emscripten built for Node.js (the tests): Emscripten
# 3.1.6's output must not find Node.js 20's global fetch, which it would take
# for a browser's.
exec node --no-experimental-fetch "$@"
