# Cross-building for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix).
# The parts that need no Qt (scripts/test_windows.sh):
#
#   cmake -S . -B build/windows -DDRAWLET_QT_FREE=ON \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The whole program, against Qt built for MinGW by scripts/qt_mingw.sh
# (scripts/test_windows_program.sh):
#
#   cmake -S . -B build/windows-program -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="$(scripts/qt_mingw.sh)"
#
# The "posix" compilers: their C++ threads are winpthreads, which std::thread needs with this
# GCC. Without Qt everything is linked statically (libgcc, libstdc++, winpthreads), so the
# programs run without any DLL beside them. With Qt the programs share the runtime DLLs that
# Qt's own DLLs need (one C++ run-time in the process), deployed beside them by the install
# step. Tests run under Wine (wine64, Debian's wine and wine64), in a Wine prefix of the build
# folder's own: ctest in that folder needs nothing else.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_drawlet_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_drawlet_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_drawlet_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_drawlet_triple}-windres)
# The target's libraries are MinGW's, and Qt's where CMAKE_PREFIX_PATH names a Qt for it.
set(CMAKE_FIND_ROOT_PATH /usr/${_drawlet_triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(DRAWLET_QT_FREE)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
# Qt's build tools (moc, rcc, uic) are the host's own, of the same version (Debian:
# qt6-base-dev-tools).
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Where the host's Qt tools are")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The host Qt's CMake files")
endif()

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
