# Cross build for 32-bit Windows with Debian's MinGW-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MARROW_TOOL_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Tests run under Wine's 32-bit loader in qemu's user-mode emulation (a kernel
# without 32-bit support cannot start it itself): scripts/wine32.sh.
find_program(MARROW_QEMU_I386 qemu-i386)
if(MARROW_QEMU_I386 AND EXISTS /usr/lib/wine/wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine32.sh)
endif()
