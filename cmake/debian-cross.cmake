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
