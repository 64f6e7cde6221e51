# Cross-building for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix),
# for the parts that need no Qt:
#
#   cmake -S . -B build/windows -DDRAWLET_QT_FREE=ON \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The "posix" compilers: their C++ threads are winpthreads, which std::thread needs with this
# GCC. Everything is linked statically (libgcc, libstdc++, winpthreads), so the programs run
# without any DLL beside them. Tests run under Wine (wine64, Debian's wine and wine64), in a
# Wine prefix of the build folder's own: ctest in that folder needs nothing else.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_drawlet_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_drawlet_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_drawlet_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_drawlet_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_drawlet_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Each test program runs through wine-run.sh in the build folder: the prefix there, no
# debug output, and no offer to install Mono or Gecko, which nothing here uses.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(DRAWLET_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(DRAWLET_WINE64 NAMES wine64 wine)
  if(DRAWLET_WINE64)
    set(_drawlet_wine_run "${CMAKE_BINARY_DIR}/wine-run.sh")
    file(WRITE "${_drawlet_wine_run}"
      "#!/bin/sh\n"
      "# Runs a Windows program of this build under Wine (written by ${CMAKE_CURRENT_LIST_FILE}).\n"
      "export WINEPREFIX=\"\${DRAWLET_WINEPREFIX:-${CMAKE_BINARY_DIR}/wineprefix}\"\n"
      "export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='\n"
      "export WINELOADER=\"${DRAWLET_WINE64}\"\n"
      "exec \"${DRAWLET_WINE64}\" \"\$@\"\n")
    set(CMAKE_CROSSCOMPILING_EMULATOR sh "${_drawlet_wine_run}")
  endif()
endif()
