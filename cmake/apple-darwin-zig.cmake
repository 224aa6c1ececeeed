# What the macOS cross-builds with zig share: zig compiles, archives and links for macOS with
# the macOS headers and the libc++ it carries, without Xcode. The toolchain file for one
# processor sets `zigtarget` and `zigprocessor` and includes this. zig is taken from ZIG, in the
# environment or the cache, else from the PATH.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR ${zigprocessor})

if(NOT ZIG AND DEFINED ENV{ZIG})
  set(ZIG $ENV{ZIG})
endif()
if(NOT ZIG)
  find_program(ZIG zig)
endif()
if(NOT ZIG)
  message(FATAL_ERROR "zig was not found: set ZIG to its path, or put it on the PATH")
endif()
set(ZIG ${ZIG} CACHE FILEPATH "The zig that cross-builds for macOS")
# The checks CMake compiles in projects of their own see the same zig.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIG zigtarget zigprocessor)

# zig's subcommands stand in for the compiler and archiver programs CMake expects.
set(CMAKE_C_COMPILER ${ZIG})
set(CMAKE_C_COMPILER_ARG1 "cc -target ${zigtarget}")
set(CMAKE_CXX_COMPILER ${ZIG})
set(CMAKE_CXX_COMPILER_ARG1 "c++ -target ${zigtarget}")
set(CMAKE_AR ${ZIG} CACHE FILEPATH "zig, whose ar subcommand archives")
set(CMAKE_RANLIB ${ZIG} CACHE FILEPATH "zig, whose ranlib subcommand indexes archives")
# CMake learns a compiler's ABI by linking with -Wl,-v, which zig refuses; both targets are
# 64-bit.
set(CMAKE_SIZEOF_VOID_P 8)
foreach(language C CXX)
  set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> ar qc <TARGET> <OBJECTS>")
  set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> ar q <TARGET> <OBJECTS>")
  set(CMAKE_${language}_ARCHIVE_FINISH "<CMAKE_RANLIB> ranlib <TARGET>")
endforeach()

# Installing on macOS rewrites the load paths of what it installs; LLVM's tool does it here
# (Debian: the llvm-<version> packages).
find_program(CMAKE_INSTALL_NAME_TOOL NAMES install_name_tool llvm-install-name-tool
  llvm-install-name-tool-19 llvm-install-name-tool-16 llvm-install-name-tool-14)

# Libraries and packages come for the target only: none of the build machine's is for macOS.
set(CMAKE_FIND_ROOT_PATH ${CMAKE_BINARY_DIR}/no-macos-libraries)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
