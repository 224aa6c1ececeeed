# fast_float (header-only) rounds decimal text to the nearest float on every compiler and C++
# library. On Debian, configuring installs it when it is missing, as root or through sudo.
find_package(FastFloat CONFIG QUIET CMAKE_FIND_ROOT_PATH_BOTH)
if(NOT FastFloat_FOUND AND NOT CMAKE_CROSSCOMPILING AND EXISTS /usr/bin/apt-get)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_program(SUDO sudo)
  if(uid STREQUAL "0")
    set(asroot "")
  elseif(SUDO)
    set(asroot ${SUDO})
  endif()
  if(DEFINED asroot)
    message(STATUS "Installing the Debian package libfast-float-dev, which reading reals needs")
    execute_process(COMMAND ${asroot} apt-get update -qq)
    execute_process(COMMAND ${asroot} env DEBIAN_FRONTEND=noninteractive
      apt-get install -y -qq --no-install-recommends libfast-float-dev)
    find_package(FastFloat CONFIG QUIET)
  endif()
endif()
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
