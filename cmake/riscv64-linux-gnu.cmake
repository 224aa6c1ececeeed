# Cross-build for Debian's riscv64 with its g++-riscv64-linux-gnu cross compiler:
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/riscv64-linux-gnu.cmake
set(crosstriple riscv64-linux-gnu)
set(crossprocessor riscv64)
set(debianarchitecture riscv64)
set(crossqemu riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
