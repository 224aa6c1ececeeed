# Installing, and the packages: a Debian package (cpack -G DEB) from a Linux build, a ZIP
# (cpack -G ZIP) from the Windows build, and a source archive of the project's own files.

if(WIN32)
  # Everything at the top of the ZIP, beside the executable, with a text for its users.
  install(TARGETS markreport RUNTIME DESTINATION .)
  install(FILES packaging/README-windows.txt DESTINATION . RENAME README.txt)
  install(FILES LICENSE DESTINATION .)
else()
  install(TARGETS markreport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/markreport)
  install(FILES packaging/copyright DESTINATION ${docdir})
  configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/changelog.Debian > ${CMAKE_BINARY_DIR}/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian VERBATIM)
  add_custom_target(packagechangelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${docdir})
endif()

set(CPACK_PACKAGE_NAME markreport)
set(CPACK_PACKAGE_VENDOR "the markreport authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "A small console program: you type how many lessons there are and one mark per\n"
  "lesson, and it shows the average mark and the percentages of marks strictly\n"
  "below and strictly above that average, then waits for a key and ends. Marks\n"
  "are read and results written with exact single-precision rules.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "markreport developers <dev@markreport.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross-build's toolchain file names the Debian architecture it builds for; otherwise the
# package is for the build machine's, as dpkg names it.
if(debianarchitecture)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debianarchitecture})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries a dynamically linked executable needs become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# No source package from CPack, whose patterns would have to name everything that is not the
# project's: the source archive is git's, of the files it tracks (`--target sourcearchive`).
set(CPACK_SOURCE_GENERATOR "")
if(GIT_FOUND)
  add_custom_target(sourcearchive
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
      --prefix=markreport-${PROJECT_VERSION}/
      -o ${CMAKE_BINARY_DIR}/markreport-${PROJECT_VERSION}.tar.gz HEAD
    COMMENT "The source archive: the files of the last commit"
    VERBATIM)
endif()

# Every file in the archives dated by the last commit (unless SOURCE_DATE_EPOCH says otherwise),
# as in the Debian package, so that two builds of one commit give the same bytes. CPack reads
# the date when it runs, from its project configuration file.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackDates.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND \"${markreport_lastcommit}\")\n"
  "  set(ENV{SOURCE_DATE_EPOCH} ${markreport_lastcommit})\n"
  "endif()\n")

include(CPack)
