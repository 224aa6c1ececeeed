# Cross-build for macOS on x86_64 with zig (found as ZIG, else on the PATH); nothing built runs
# here:
#   cmake -S . -B build-macos-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-apple-darwin.cmake
set(zigtarget x86_64-macos)
set(zigprocessor x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/apple-darwin-zig.cmake)
