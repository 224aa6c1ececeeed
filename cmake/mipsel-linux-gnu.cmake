# Cross-build for Debian's mipsel (32-bit little-endian MIPS) with its g++-mipsel-linux-gnu cross
# compiler:
#   cmake -S . -B build-mipsel -DCMAKE_TOOLCHAIN_FILE=cmake/mipsel-linux-gnu.cmake
set(crosstriple mipsel-linux-gnu)
set(crossprocessor mips)
set(debianarchitecture mipsel)
set(crossqemu mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
