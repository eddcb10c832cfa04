# cmake --install puts the component's library and headers in place, so that
# another project finds it with find_package(Protokoll) and links
# Protokoll::Protokoll: the install component "development" (libprotokoll-dev).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(protokoll_libraries protokoll protokoll_classes protokoll_rtl)
install(TARGETS ${protokoll_libraries}
  EXPORT ProtokollTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# protokoll_strip_on_install(PATH COMPONENT OPTION...): an install with
# --strip, and so every package, strips the installed file PATH (relative to
# the prefix) once more with the OPTIONs, as Debian's dh_strip does: CMake's
# own strip leaves a program's .comment section, and never touches a static
# library.
function(protokoll_strip_on_install path component)
  if(NOT CMAKE_STRIP OR WIN32)
    return()
  endif()
  list(JOIN ARGN " " options)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" ${options}
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${path}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()
set(PROTOKOLL_STRIP_PROGRAM --remove-section=.comment --remove-section=.note)
# A static library keeps its symbols and drops its debugging information.
foreach(library IN LISTS protokoll_libraries)
  protokoll_strip_on_install(${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${library}> development
    --strip-debug ${PROTOKOLL_STRIP_PROGRAM} --enable-deterministic-archives)
endforeach()
install(DIRECTORY
  ${PROJECT_SOURCE_DIR}/component/include/
  ${PROJECT_SOURCE_DIR}/platform/classes/include/
  ${PROJECT_SOURCE_DIR}/platform/rtl/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT ProtokollTargets
  NAMESPACE Protokoll::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Protokoll COMPONENT development)
configure_package_config_file(cmake/ProtokollConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ProtokollConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Protokoll)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ProtokollConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/ProtokollConfig.cmake
  ${PROJECT_BINARY_DIR}/ProtokollConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Protokoll COMPONENT development)

# On a freedesktop.org desktop the test program's desktop entry and its icon in
# the hicolor theme's sizes, so that menus and task bars show it by name and
# icon (the program itself is installed with the package's files).
get_property(protokolltest_desktop_entry GLOBAL PROPERTY PROTOKOLLTEST_DESKTOP_ENTRY)
if(TARGET protokolltest AND protokolltest_desktop_entry)
  get_property(protokolltest_icons GLOBAL PROPERTY PROTOKOLLTEST_ICONS)
  install(FILES ${protokolltest_desktop_entry}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT testapp)
  install(DIRECTORY ${protokolltest_icons}/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT testapp
          FILES_MATCHING PATTERN "*/apps/*.png")
endif()
