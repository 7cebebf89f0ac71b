# What both MinGW-w64 tool chains share; the including file sets
# CMAKE_SYSTEM_PROCESSOR and MARROW_TOOL_PREFIX first. Debian's posix thread
# model: the win32 one lacks std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MARROW_TOOL_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARROW_TOOL_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MARROW_TOOL_PREFIX}-windres)

# Libraries and headers of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MARROW_TOOL_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
