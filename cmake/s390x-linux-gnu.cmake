# Cross-build for Debian's s390x with its g++-s390x-linux-gnu cross compiler:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(crosstriple s390x-linux-gnu)
set(crossprocessor s390x)
set(debianarchitecture s390x)
set(crossqemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
