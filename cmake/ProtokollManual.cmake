# protokoll_add_manual_page(PAGE COMPONENT component): a manual page of
# section 1 in roff beside the CMakeLists.txt that names it, compressed as
# Debian wants it (gzip -9, without the file's name and time) and installed in
# the install component of its program. Linux only.
include(GNUInstallDirs)

function(protokoll_add_manual_page page)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "COMPONENT" "")
  if(NOT ARG_COMPONENT OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "protokoll_add_manual_page(${page} COMPONENT <component>): got ${ARGN}")
  endif()
  if(WIN32)
    return()
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${compressed}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  string(REPLACE "." "_" target ${page})
  add_custom_target(${target}_manual ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ARG_COMPONENT})
endfunction()
