#!/bin/sh
# Runs a 32-bit Windows program under Wine's 32-bit loader, itself run by
# qemu's user-mode emulation: this kernel cannot start 32-bit Linux programs.
# Usage: wine32.sh <program.exe> [arguments...]
# The loader must not re-execute itself through its preloader, which cannot
# work under the emulator. A program that starts another one needs the kernel
# to hand 32-bit programs to qemu-i386 (the test fixture i386_handler,
# tests/win32/, registers that), as does every Windows program: Wine starts
# its desktop, explorer.exe, as a process of its own.
WINELOADERNOEXEC=1 exec qemu-i386 /usr/lib/wine/wine "$@"
