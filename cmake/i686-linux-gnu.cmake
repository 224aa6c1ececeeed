# Cross-build for Debian's i686 with its g++-i686-linux-gnu cross compiler:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(crosstriple i686-linux-gnu)
set(crossprocessor i686)
set(debianarchitecture i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
