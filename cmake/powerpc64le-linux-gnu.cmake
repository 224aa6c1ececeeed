# Cross-build for Debian's ppc64el with its g++-powerpc64le-linux-gnu cross compiler:
#   cmake -S . -B build-ppc64el -DCMAKE_TOOLCHAIN_FILE=cmake/powerpc64le-linux-gnu.cmake
set(crosstriple powerpc64le-linux-gnu)
set(crossprocessor ppc64le)
set(debianarchitecture ppc64el)
set(crossqemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
