# Cross build for 64-bit Windows with Debian's MinGW-w64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MARROW_TOOL_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Tests run under Wine. Debian's `wine` wrapper also asks for the 32-bit Wine;
# the 64-bit loader alone is enough for a 64-bit program.
find_program(MARROW_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(MARROW_WINE64 NAMES wine64 wine)
if(MARROW_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MARROW_WINE64})
endif()
