# Cross-build for Debian's armel (soft-float ARM) with its g++-arm-linux-gnueabi cross compiler:
#   cmake -S . -B build-armel -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake
set(crosstriple arm-linux-gnueabi)
set(crossprocessor armv5tel)
set(debianarchitecture armel)
set(crossqemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
