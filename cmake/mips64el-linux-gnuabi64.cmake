# Cross-build for Debian's mips64el with its g++-mips64el-linux-gnuabi64 cross compiler:
#   cmake -S . -B build-mips64el -DCMAKE_TOOLCHAIN_FILE=cmake/mips64el-linux-gnuabi64.cmake
set(crosstriple mips64el-linux-gnuabi64)
set(crossprocessor mips64)
set(debianarchitecture mips64el)
set(crossqemu mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
