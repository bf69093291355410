# Cross build of the programs as Windows console programs with MinGW-w64 (the
# posix thread model, which std::thread needs). Tests and custom commands run
# under Wine through the emulator script. ZUV_WINDOWS_DEPS names the prefix
# where GoogleTest and liblhasa for MinGW were installed (scripts/setup-windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# One file per program: no MinGW run-time DLLs to ship or to find under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The compiler checks read this file again in folders of their own, where
# CMAKE_BINARY_DIR is elsewhere: they get the same prefix handed on.
if(NOT ZUV_WINDOWS_DEPS)
  set(ZUV_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "GoogleTest and liblhasa for MinGW")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUV_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${ZUV_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must see the MinGW liblhasa only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${ZUV_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
