# cpack packs what cmake --install installs. On Linux that is one .deb: the
# programs with their manual pages, the libraries with their headers, the
# CMake package files and protokoll.pc (configure with
# -DCMAKE_INSTALL_PREFIX=/usr, so that the libraries land in Debian's multiarch
# folder). On Windows it is a .zip with protokolltest.exe, protokoll.exe and
# README.txt, the programs alone: they need no library and no header.

# A project that takes this one in as a subdirectory packs its own way.
if(NOT PROTOKOLL_IS_TOP_LEVEL)
  return()
endif()
include(GNUInstallDirs)

# The test program and protokoll, the command-line writer, beside it. (The
# manual pages install with protokoll_add_manual_page.)
if(WIN32)
  set(protokoll_program_destination .)
else()
  set(protokoll_program_destination ${CMAKE_INSTALL_BINDIR})
endif()
foreach(program protokolltest protokoll_command)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${protokoll_program_destination}
            COMPONENT program)
  endif()
endforeach()
if(WIN32 AND TARGET protokolltest)
  # With CR LF line ends, as every Windows editor shows them.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/README-windows.txt
                 ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT program)
endif()

set(CPACK_PACKAGE_NAME protokoll)
set(CPACK_PACKAGE_VENDOR "The Protokoll developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "log-file component TProtokoll, its command and its test program")
set(CPACK_PACKAGE_DESCRIPTION [=[
TProtokoll writes one time-stamped entry into a plain text log file for
every line of text it is given, and keeps one backup once the file has
reached its size limit. The package holds the component's static libraries,
headers, CMake package files and pkg-config file; protokoll, the command
that writes entries from the shell, from arguments or line by line from
standard input; and protokolltest, its German test program with one window.]=])
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL program)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_PACKAGE_FILE_NAME protokolltest-${PROJECT_VERSION}-win32)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  # pkg-config, for builds without CMake:
  #   c++ app.cpp $(pkg-config --cflags --libs protokoll)
  # Its paths are the install prefix's, as pkg-config files have them
  # (-I/usr/include for the .deb); configure with the prefix to install to.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/protokoll.pc.in
                 ${PROJECT_BINARY_DIR}/protokoll.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/protokoll.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

  # Every Debian package carries its copyright and its changelog, compressed as
  # Debian wants it: gzip -9, without the file's name and time.
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/protokoll)
  set(changelog ${PROJECT_SOURCE_DIR}/cmake/package/changelog)
  execute_process(COMMAND gzip -9nc ${changelog} OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz
                  COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${doc_dir})

  set(PROTOKOLL_PACKAGE_MAINTAINER "The Protokoll developers <protokoll@example.org>" CACHE STRING
      "The Maintainer field of the .deb")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PROTOKOLL_PACKAGE_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  # dpkg-shlibdeps reads the program's dependencies from its ELF file.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
