# What every cross-build with Debian's g++-<triple> compilers shares; the toolchain file for one
# architecture sets `crosstriple` and `crossprocessor` and includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${crossprocessor})
set(CMAKE_C_COMPILER ${crosstriple}-gcc)
set(CMAKE_CXX_COMPILER ${crosstriple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${crosstriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The target's executables run here through qemu-user (Debian package qemu-user-static): the
# tests run that way. A toolchain file whose target this machine runs itself sets no `crossqemu`.
if(crossqemu)
  find_program(MARKREPORT_EMULATOR qemu-${crossqemu}-static
    DOC "qemu-user for the target (Debian package qemu-user-static)")
  if(MARKREPORT_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MARKREPORT_EMULATOR})
  endif()
endif()
