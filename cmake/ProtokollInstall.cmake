# cmake --install puts the component's library and headers in place, so that
# another project finds it with find_package(Protokoll) and links Protokoll::Protokoll.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS protokoll protokoll_classes protokoll_rtl
  EXPORT ProtokollTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY
  ${PROJECT_SOURCE_DIR}/component/include/
  ${PROJECT_SOURCE_DIR}/platform/classes/include/
  ${PROJECT_SOURCE_DIR}/platform/rtl/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT ProtokollTargets
  NAMESPACE Protokoll::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Protokoll)
configure_package_config_file(cmake/ProtokollConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ProtokollConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Protokoll)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ProtokollConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/ProtokollConfig.cmake
  ${PROJECT_BINARY_DIR}/ProtokollConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Protokoll)

# On a freedesktop.org desktop the test program's desktop entry and its icon in
# the hicolor theme's sizes, so that menus and task bars show it by name and
# icon (the program itself is installed with the package's files).
get_property(protokolltest_desktop_entry GLOBAL PROPERTY PROTOKOLLTEST_DESKTOP_ENTRY)
if(TARGET protokolltest AND protokolltest_desktop_entry)
  get_property(protokolltest_icons GLOBAL PROPERTY PROTOKOLLTEST_ICONS)
  install(FILES ${protokolltest_desktop_entry}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
  install(DIRECTORY ${protokolltest_icons}/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT program
          FILES_MATCHING PATTERN "*/apps/*.png")
endif()
