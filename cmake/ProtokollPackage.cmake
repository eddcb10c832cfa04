# cpack packs what cmake --install installs, by component. On Linux the
# components become three .deb packages, as a distribution splits them:
#   protokoll         (command)      the command and its manual page
#   protokolltest     (testapp)      the test window, its manual page, desktop
#                                    entry and icons
#   libprotokoll-dev  (development)  the static libraries, headers, CMake
#                                    package files and protokoll.pc
# each with its copyright (made from LICENSE) and changelog (made from
# CHANGELOG.md). Configure with -DCMAKE_INSTALL_PREFIX=/usr, so that the
# libraries land in Debian's multiarch folder, and with the hardening flags of
# the "run" preset (CMakePresets.json). On Windows it is a .zip with
# protokolltest.exe, protokoll.exe, README.txt and LICENSE.txt, the programs
# alone: they need no library and no header.

# A project that takes this one in as a subdirectory packs its own way.
if(NOT PROTOKOLL_IS_TOP_LEVEL)
  return()
endif()
include(GNUInstallDirs)

# The test program and protokoll, the command-line writer. (The manual pages
# install with protokoll_add_manual_page.)
if(WIN32)
  set(protokoll_program_destination .)
else()
  set(protokoll_program_destination ${CMAKE_INSTALL_BINDIR})
endif()
set(protokoll_components)
foreach(program protokolltest:testapp protokoll_command:command)
  string(REPLACE ":" ";" program ${program})
  list(GET program 0 target)
  list(GET program 1 component)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${protokoll_program_destination}
            COMPONENT ${component})
    protokoll_strip_on_install(${protokoll_program_destination}/$<TARGET_FILE_NAME:${target}>
                               ${component} ${PROTOKOLL_STRIP_PROGRAM})
    list(APPEND protokoll_components ${component})
  endif()
endforeach()

set(CPACK_PACKAGE_NAME protokoll)
set(CPACK_PACKAGE_VENDOR "The TProtokoll developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # With CR LF line ends, as every Windows editor shows them.
  if(protokoll_components)
    list(GET protokoll_components 0 component)
    if(TARGET protokolltest)
      configure_file(${PROJECT_SOURCE_DIR}/cmake/package/README-windows.txt
                     ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
      install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT ${component})
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY
                   NEWLINE_STYLE WIN32)
    install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION . COMPONENT ${component})
  endif()
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TProtokoll's test program and command for Windows")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL ${protokoll_components})
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_PACKAGE_FILE_NAME protokolltest-${PROJECT_VERSION}-win32)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()

# pkg-config, for builds without CMake:
#   c++ app.cpp $(pkg-config --cflags --libs protokoll)
# Its paths are the install prefix's, as pkg-config files have them
# (-I/usr/include for the .deb); configure with the prefix to install to.
configure_file(${PROJECT_SOURCE_DIR}/cmake/package/protokoll.pc.in
               ${PROJECT_BINARY_DIR}/protokoll.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/protokoll.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
list(APPEND protokoll_components development)

set(PROTOKOLL_PACKAGE_MAINTAINER "The TProtokoll developers <protokoll@example.org>" CACHE STRING
    "The Maintainer field of the .deb packages and of their changelog")

# The copyright file in Debian's machine-readable format, the licence's text
# taken from LICENSE. Debian names the MIT licence's text "Expat".
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE is not the MIT licence with its copyright line")
endif()
set(copyright_holders ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" license_text)
# Each line indented by one space, an empty line as " .".
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright.new
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: protokoll
Upstream-Contact: ${PROTOKOLL_PACKAGE_MAINTAINER}

Files: *
Copyright: ${copyright_holders}
License: Expat
Comment: The MIT License, as LICENSE in the sources has it.

License: Expat
${license_text}
")
file(COPY_FILE ${PROJECT_BINARY_DIR}/copyright.new ${PROJECT_BINARY_DIR}/copyright
     ONLY_IF_DIFFERENT)
file(REMOVE ${PROJECT_BINARY_DIR}/copyright.new)

# The changelog, made from CHANGELOG.md at build time and compressed as Debian
# wants it: gzip -9, without the file's name and time.
set(changelog_script ${PROJECT_SOURCE_DIR}/cmake/ProtokollChangelog.cmake)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${PROJECT_BINARY_DIR}/changelog -DPACKAGE=protokoll
          -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${PROTOKOLL_PACKAGE_MAINTAINER}
          -P ${changelog_script}
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${changelog_script}
  COMMENT "Making the packages' changelog from CHANGELOG.md"
  VERBATIM)
add_custom_target(protokoll_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)

# Every package carries both in its own folder of /usr/share/doc.
set(CPACK_DEBIAN_COMMAND_PACKAGE_NAME protokoll)
set(CPACK_DEBIAN_TESTAPP_PACKAGE_NAME protokolltest)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libprotokoll-dev)
foreach(component IN LISTS protokoll_components)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
          COMPONENT ${component})
endforeach()

# What lintian reads wrongly, each with its reason (cmake/package/lintian/),
# in the packages only: EXCLUDE_FROM_ALL keeps them out of a plain install.
foreach(component IN LISTS protokoll_components)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  if(EXISTS ${PROJECT_SOURCE_DIR}/cmake/package/lintian/${package})
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/lintian/${package}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${protokoll_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PROTOKOLL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE protokoll)
# dpkg-shlibdeps reads each program's dependencies from its ELF file: the
# command, which carries its C++ run-time, needs the C library alone.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_COMMAND_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_COMMAND_DESCRIPTION [=[
write entries into a TProtokoll log file from the shell
protokoll writes one time-stamped entry into a plain text log file for its
words, or one for every line of its standard input, and keeps one backup
once the file has reached its size limit. Scripts, services and the test
program protokolltest can share one log.]=])

set(CPACK_DEBIAN_TESTAPP_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_TESTAPP_DESCRIPTION [=[
test program of the log file component TProtokoll
protokolltest is a German window with an edit box and two buttons: one
writes the edit box's text as a time-stamped entry into the log file
PROTOKOL.TXT, the other ends the program. It shows every error the
component reports as a message.]=])

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [=[
log file component TProtokoll for C++20 programs
TProtokoll writes one time-stamped entry into a plain text log file for
every line of text it is given, and keeps one backup once the file has
reached its size limit; several programs may write one log at once. This
package holds its static libraries and headers, with the files that CMake's
find_package(Protokoll) and pkg-config read.]=])

include(CPack)
