# Cross-build for Debian's aarch64 with its g++-aarch64-linux-gnu cross compiler:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(crosstriple aarch64-linux-gnu)
set(crossprocessor aarch64)
set(debianarchitecture arm64)
set(crossqemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
