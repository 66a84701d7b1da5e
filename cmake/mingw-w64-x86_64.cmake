# Cross-building the programs for 64-bit Windows with Debian's MinGW-w64 compilers.
#
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
#
# The "-posix" thread variant: std::thread and std::mutex, which GoogleTest uses, exist only there.
# Everything is linked statically, so that each .exe needs nothing but the DLLs every Windows has
# (KERNEL32, msvcrt, ...): the programs are copied and run, never installed with a runtime.
#
# The tests run under Wine: CTest starts each test executable through CMAKE_CROSSCOMPILING_EMULATOR.
# TEMPLOGGER_WINEPREFIX names the Wine prefix the tests run in (scripts/build-windows makes one
# inside the build folder), so that a plain `ctest` in the build folder uses it too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(templogger_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${templogger_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${templogger_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${templogger_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${templogger_mingw})
# Programs (the build's own tools) from the build machine; libraries and headers for Windows only,
# so that no Linux library is ever picked up by mistake.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread inside each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's wine64 installs its loader outside the PATH; the "wine" package adds /usr/bin/wine.
find_program(TEMPLOGGER_WINE NAMES wine64 wine PATHS /usr/lib/wine
             DOC "The Wine loader the Windows tests run under")
set(TEMPLOGGER_WINEPREFIX "" CACHE PATH "The Wine prefix the Windows tests run in (empty: Wine's own default)")
# Through cmake/run_under_wine, which starts a program again when Wine started nothing at all.
if(TEMPLOGGER_WINE)
  set(templogger_run_under_wine ${CMAKE_CURRENT_LIST_DIR}/run_under_wine)
  if(TEMPLOGGER_WINEPREFIX)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${TEMPLOGGER_WINEPREFIX} WINEDEBUG=-all ${templogger_run_under_wine} ${TEMPLOGGER_WINE})
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${templogger_run_under_wine} ${TEMPLOGGER_WINE})
  endif()
endif()
