# Cross-build for macOS on arm64 with zig (found as ZIG, else on the PATH); nothing built runs
# here:
#   cmake -S . -B build-macos-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-apple-darwin.cmake
set(zigtarget aarch64-macos)
set(zigprocessor arm64)
include(${CMAKE_CURRENT_LIST_DIR}/apple-darwin-zig.cmake)
