# fast_float (header-only) rounds decimal text to the nearest float on every compiler and C++
# library. Configuring only finds it; tools/run.sh and tools/test.sh install it on Debian.
find_package(FastFloat CONFIG QUIET CMAKE_FIND_ROOT_PATH_BOTH)
if(NOT FastFloat_FOUND)
  # One line, short enough that CMake does not fold it; the README names the other packages.
  message(FATAL_ERROR "fast_float is missing: install libfast-float-dev, or see the README")
endif()

add_library(markreport_fastfloat INTERFACE)
if(CMAKE_CROSSCOMPILING)
  # The package may lie among the build machine's own headers (/usr/include), which a cross
  # compiler must not see: it gets a folder with fast_float's headers alone.
  get_target_property(fastfloatinclude FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
  file(COPY ${fastfloatinclude}/fast_float DESTINATION ${CMAKE_BINARY_DIR}/fastfloat)
  target_include_directories(markreport_fastfloat SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/fastfloat)
else()
  target_link_libraries(markreport_fastfloat INTERFACE FastFloat::fast_float)
endif()
