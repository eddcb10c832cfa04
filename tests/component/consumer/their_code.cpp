// Code of the project that uses the component, written to that project's own
// flags: it compiles with CMake's defaults, but under the component's
// -Wall -Wextra -Wpedantic each line marked below warns, and -Werror would
// stop the build. The checks build it with PROTOKOLL_WERROR on: it compiles
// only while the component's flags stay on the component's own targets.

int TheirCount(int unused_parameter) {  // -Wunused-parameter (-Wextra)
  int never_read = 0;                   // -Wunused-variable (-Wall)
  return 1;
};  // an extra ';' (-Wpedantic)
