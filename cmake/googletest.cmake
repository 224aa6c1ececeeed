# GoogleTest for a cross-build's target: the build machine's libgtest-dev is built for the
# build machine, so the tests get one built alongside them from the sources that Debian's
# googletest package ships. Sets GTest_FOUND and the targets find_package(GTest) would give.
set(MARKREPORT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources, built for the target of a cross-build (Debian package googletest)")
if(EXISTS ${MARKREPORT_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "GoogleTest's mocks, which the tests do not use")
  set(INSTALL_GTEST OFF CACHE BOOL "Whether GoogleTest is installed with the program")
  add_subdirectory(${MARKREPORT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main)
    # Its sources are not the project's: the warnings a target's compiler finds there are not
    # shown, and they are optimized lightly, to compile sooner (GoogleTest's own speed does not
    # matter to what the tests check).
    target_compile_options(${library} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-w -O1>)
    # GoogleTest 1.11 and later name its targets as its package does; earlier ones do not.
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
  set(GTest_FOUND TRUE)
else()
  set(GTest_FOUND FALSE)
endif()
