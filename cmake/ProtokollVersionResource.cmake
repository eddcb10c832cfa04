# protokoll_add_version_resource(<target> DESCRIPTION <text> LANGUAGE <id>)
#
# Gives the Windows program <target> its version resource, which Explorer shows
# in the file's properties and the Task Manager beside the program: the
# description, the product TProtokoll, the project's version, the copyright and
# the licence. LANGUAGE is the Windows language id of the texts, as four hex
# digits (0407 German, 0409 English):
#   protokoll_add_version_resource(protokolltest
#     DESCRIPTION "Test der Komponente TProtokoll" LANGUAGE 0407)
include_guard(GLOBAL)

function(protokoll_add_version_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "DESCRIPTION;LANGUAGE" "")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_DESCRIPTION OR NOT ARG_LANGUAGE MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "protokoll_add_version_resource(${target} DESCRIPTION <text> "
                        "LANGUAGE <hex id>): got ${ARGN}")
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(PROTOKOLL_RC_DESCRIPTION "${ARG_DESCRIPTION}")
  set(PROTOKOLL_RC_LANGUAGE ${ARG_LANGUAGE})
  set(PROTOKOLL_RC_NAME ${name})
  # Windows counts four parts: 1.0.0 is 1,0,0,0.
  set(PROTOKOLL_RC_VERSION_PARTS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
