# protokoll_settings: warnings (as errors when PROTOKOLL_WERROR is on) and the
# sanitizers, for every target of this project.
add_library(protokoll_settings INTERFACE)
target_compile_options(protokoll_settings INTERFACE
  $<BUILD_INTERFACE:-Wall -Wextra -Wpedantic $<$<BOOL:${PROTOKOLL_WERROR}>:-Werror>>)
if(PROTOKOLL_SANITIZE)
  target_compile_options(protokoll_settings INTERFACE
    $<BUILD_INTERFACE:-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer>)
  target_link_options(protokoll_settings INTERFACE
    $<BUILD_INTERFACE:-fsanitize=address,undefined>)
endif()
