# The figures the manual states, each read from the one declaration that owns it, so that the
# manual changes with the code: `markreport_constant(FILE NAME VARIABLE)` takes the number in the
# declaration of NAME in FILE, "NAME = 100;" or "NAME{5};".
function(markreport_constant file name variable)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${file} declaration REGEX "[ ]${name}( = |{)[0-9]+")
  string(REGEX MATCH "${name}( = |{)([0-9]+)" declaration "${declaration}")
  if(NOT CMAKE_MATCH_2)
    message(FATAL_ERROR "${file} declares no number ${name}, which the manual states")
  endif()
  set(${variable} ${CMAKE_MATCH_2} PARENT_SCOPE)
  # A change to the declaration configures the manual again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
endfunction()
markreport_constant(platform/waitburst.hpp keypausemilliseconds keypausemilliseconds)
markreport_constant(platform/waitburst.hpp keybytes keybytes)
markreport_constant(platform/waitburst.hpp pastepausemilliseconds pastepausemilliseconds)
markreport_constant(platform/waitburst.hpp drainlimit drainlimitseconds)
markreport_constant(report/marktable.hpp markcapacity markcapacity)

# The times of the last commit (markreport_lastcommit, in seconds) and of the last commit that
# changed the manual (its date); empty outside a clone, where the manual's file gives its date.
find_package(Git QUIET)
set(markreport_lastcommit "")
set(manualdate "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE markreport_lastcommit
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cd --date=format:%Y-%m-%d
    -- doc/markreport.1.in
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE manualdate
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT manualdate)
  file(TIMESTAMP ${PROJECT_SOURCE_DIR}/doc/markreport.1.in manualdate "%Y-%m-%d" UTC)
endif()

# The manual page, with the version from project(), its date and those figures: installed
# compressed where manual pages live, and as plain text for the Windows package.
configure_file(doc/markreport.1.in ${CMAKE_BINARY_DIR}/markreport.1 @ONLY)

find_program(MANDOC mandoc)
find_program(GROFF groff)
if(MANDOC)
  set(plaintextmanual ${MANDOC} -T ascii ${CMAKE_BINARY_DIR}/markreport.1)
elseif(GROFF)
  set(plaintextmanual ${GROFF} -man -T ascii ${CMAKE_BINARY_DIR}/markreport.1)
endif()

if(WIN32)
  add_feature_info(plain-text-manual plaintextmanual "mandoc: Debian package mandoc")
  if(plaintextmanual)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/markreport.txt
      COMMAND ${CMAKE_COMMAND} "-DFORMATTER=${plaintextmanual}"
        -DOUTPUT=${CMAKE_BINARY_DIR}/markreport.txt -P ${CMAKE_SOURCE_DIR}/cmake/plaintextmanual.cmake
      DEPENDS ${CMAKE_BINARY_DIR}/markreport.1 ${CMAKE_SOURCE_DIR}/cmake/plaintextmanual.cmake
      VERBATIM)
    add_custom_target(manualpage ALL DEPENDS ${CMAKE_BINARY_DIR}/markreport.txt)
    install(FILES ${CMAKE_BINARY_DIR}/markreport.txt DESTINATION .)
  endif()
else()
  # gzip -n keeps the name and time out, so the bytes depend on the text alone.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/markreport.1.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/markreport.1 > ${CMAKE_BINARY_DIR}/markreport.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/markreport.1 VERBATIM)
  add_custom_target(manualpage ALL DEPENDS ${CMAKE_BINARY_DIR}/markreport.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/markreport.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
