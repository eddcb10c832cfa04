# protokoll_add_manual_page(PAGE): a manual page of section 1 in roff beside
# the CMakeLists.txt that names it, compressed as Debian wants it (gzip -9,
# without the file's name and time) and installed with the programs. Linux only.
include(GNUInstallDirs)

function(protokoll_add_manual_page page)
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
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endfunction()
