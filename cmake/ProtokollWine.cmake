# The Windows test build: GoogleTest from Debian's sources, built with the cross
# compiler, and CTest running every test program through Wine
# (CMAKE_CROSSCOMPILING_EMULATOR, set by cmake/toolchain-mingw32.cmake).
# Included from tests/CMakeLists.txt in its own directory scope.

set(PROTOKOLL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${PROTOKOLL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are missing in ${PROTOKOLL_GOOGLETEST_SOURCE} "
                      "(scripts/install-deps.sh windows installs them)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${PROTOKOLL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Tests are listed when CTest runs, not after each build: listing runs the
# program under Wine, which would slow every build.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

set(PROTOKOLL_WINE_RUN ${CMAKE_CROSSCOMPILING_EMULATOR})

# CTest makes the Wine prefix before it lists any test: making one takes longer
# than the listing of a program may.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix.cmake
     "execute_process(COMMAND \"${PROTOKOLL_WINE_RUN}\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix.cmake)
