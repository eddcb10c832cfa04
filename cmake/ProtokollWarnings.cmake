# protokoll_compile_flags: the warnings (as errors when PROTOKOLL_WERROR is on)
# and the sanitizers, for every target of this project and for nothing else.
# The flags are those GCC and Clang share. Each target links it PRIVATE, the
# installed libraries inside $<BUILD_INTERFACE:...>, so that a project that
# takes the libraries, through add_subdirectory or find_package, compiles its
# own sources with its own flags. A static library hands the sanitizers' link
# options on to what links it ($<LINK_ONLY:...>): an executable that links an
# instrumented library links the sanitizers' run-time with it.
add_library(protokoll_compile_flags INTERFACE)
target_compile_options(protokoll_compile_flags INTERFACE
  $<BUILD_INTERFACE:-Wall -Wextra -Wpedantic $<$<BOOL:${PROTOKOLL_WERROR}>:-Werror>>)

# PROTOKOLL_FUZZ (Clang): the sanitizers and libFuzzer's coverage
# instrumentation in every target; the targets in fuzz/ link libFuzzer
# itself. scripts/fuzz.sh sets it.
option(PROTOKOLL_FUZZ "Build the fuzz targets with libFuzzer (Clang only)" OFF)
if(PROTOKOLL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "PROTOKOLL_FUZZ needs Clang, which brings libFuzzer")
endif()

if(PROTOKOLL_SANITIZE OR PROTOKOLL_FUZZ)
  set(sanitizers address,undefined)
  if(PROTOKOLL_FUZZ)
    set(coverage -fsanitize=fuzzer-no-link)
  endif()
  target_compile_options(protokoll_compile_flags INTERFACE
    $<BUILD_INTERFACE:-fsanitize=${sanitizers} ${coverage} -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer>)
  target_link_options(protokoll_compile_flags INTERFACE $<BUILD_INTERFACE:-fsanitize=${sanitizers}>)
endif()

# protokoll_check_compile_flags(): fails the configure when a target that
# compiles sources in this project's folders does not link
# protokoll_compile_flags itself, so that no target goes without the warnings
# by relying on a library that once passed them on. Targets from elsewhere
# (GoogleTest's sources in the Windows build) are not looked at.
function(protokoll_check_compile_flags)
  set(folders ${PROJECT_SOURCE_DIR})
  set(missing)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(source_dir ${target} SOURCE_DIR)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" ours)
      if(NOT ours OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT "${libraries}" MATCHES "(^|[;:<])protokoll_compile_flags([;>]|$)")
        list(APPEND missing ${target})
      endif()
    endforeach()
  endwhile()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "These targets do not link protokoll_compile_flags, the project's "
                        "warnings and sanitizers: ${missing}")
  endif()
endfunction()
