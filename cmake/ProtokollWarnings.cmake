# protokoll_compile_flags: the warnings (as errors when PROTOKOLL_WERROR is on)
# and the sanitizers, for every target of this project. The flags are those GCC
# and Clang share.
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
