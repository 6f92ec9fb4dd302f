# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64). The programs are linked statically, so they run on
# Windows and under wine without any DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALVORIN_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: GoogleTest and <mutex> need it.
set(CMAKE_C_COMPILER ${TALVORIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVORIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVORIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TALVORIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the Windows test binary through wine.
find_program(TALVORIN_WINE wine)
if(TALVORIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TALVORIN_WINE})
endif()
