# toolchain-mingw-w64-x86_64.cmake -- cross-compiles for 64-bit Windows with Debian's MinGW-w64
# (the posix-threads compilers), linking every executable statically: no DLL beside it, and
# imports only from Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# GCC keeps Windows' 16-byte stack alignment, so a spilled 32- or 64-byte vector may sit on an
# address its aligned move faults on; the assembler then uses the unaligned moves, which cost
# the same on aligned data.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and headers for Windows only; packages (such as those built for this target under
# build/) also where CMAKE_PREFIX_PATH names them.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Test programs run under Wine.
find_program(OSTRAND_WINE NAMES wine64 wine)
if(OSTRAND_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${OSTRAND_WINE})
endif()
