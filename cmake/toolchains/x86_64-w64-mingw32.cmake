# Cross build for x86_64 Windows with Debian's MinGW-w64 (posix thread model:
# the win32 one lacks std::mutex, which GoogleTest needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MARROW_TOOL_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MARROW_TOOL_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARROW_TOOL_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MARROW_TOOL_PREFIX}-windres)

# Libraries and headers of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MARROW_TOOL_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine. Debian's `wine` wrapper also asks for the 32-bit Wine;
# the 64-bit loader alone is enough for a 64-bit program.
find_program(MARROW_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(MARROW_WINE64 NAMES wine64 wine)
if(MARROW_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MARROW_WINE64})
endif()
