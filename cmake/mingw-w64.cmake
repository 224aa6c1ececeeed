# Cross-build for 64-bit Windows with mingw-w64:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The POSIX-threads variant of Debian's g++-mingw-w64-x86-64: the win32 one has no std::mutex,
# which GoogleTest needs on Windows. The program itself starts no thread.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The tests built for Windows (-DMARKREPORT_TESTS=ON) run here under Wine (Debian package wine64).
find_program(MARKREPORT_EMULATOR wine64 PATHS /usr/lib/wine
  DOC "Wine, to run what is built for Windows (Debian package wine64)")
if(MARKREPORT_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MARKREPORT_EMULATOR})
endif()
