# Cross-build for Debian's armhf (hard-float ARMv7) with its g++-arm-linux-gnueabihf cross compiler:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(crosstriple arm-linux-gnueabihf)
set(crossprocessor armv7l)
set(debianarchitecture armhf)
set(crossqemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
