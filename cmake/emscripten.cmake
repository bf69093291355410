# Build for the browser (and node) with Debian's emscripten. Emscripten's own
# platform file sets the compilers and the system; this file adds what the
# project needs on top, as cmake/mingw-w64.cmake does for Windows: the prefix
# with GoogleTest and liblhasa built for WebAssembly (scripts/setup-web), and
# node to run the tests. Debian's emscripten keeps a frozen cache of its
# system libraries, so EM_CACHE must stay unset.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT ZUV_WEB_DEPS)
  set(ZUV_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "GoogleTest and liblhasa for WebAssembly")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUV_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH "${ZUV_WEB_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must see the WebAssembly liblhasa only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${ZUV_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# A test is a .js file beside its .wasm, run by node. NODERAWFS lets a test
# program reach the build machine's files (its test data) as they are.
find_program(ZUV_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
# Without node's fetch the module loads its .wasm from the file (emscripten
# 3.1.6 would fetch() a file path under a node that has one, and fail).
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZUV_NODE};--no-experimental-fetch")
set(CMAKE_EXECUTABLE_SUFFIX ".js")

# The tools that run during the build are built for the build machine.
find_program(ZUV_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# The front end ends a stopped run by an exception that main catches, so
# exceptions are caught (emscripten leaves them out by default). The SSE2
# paths of the ISH coders compile to WebAssembly SIMD, which node and current
# browsers run.
set(CMAKE_C_FLAGS_INIT "-msimd128 -msse2")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -msimd128 -msse2")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# At -O1 and above em++ runs its acorn optimizer under node, which finds
# Debian's node-acorn only along NODE_PATH.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
