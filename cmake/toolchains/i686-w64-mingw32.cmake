# Cross build for i686 Windows with Debian's MinGW-w64 (posix thread model:
# the win32 one lacks std::mutex, which GoogleTest needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MARROW_TOOL_PREFIX i686-w64-mingw32)

set(CMAKE_C_COMPILER ${MARROW_TOOL_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARROW_TOOL_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MARROW_TOOL_PREFIX}-windres)

# Libraries and headers of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MARROW_TOOL_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No emulator: the 32-bit build is built and linked only (a kernel without
# 32-bit support cannot run it under Wine).
