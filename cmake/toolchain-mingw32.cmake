# Cross-builds the 32-bit Windows program with Debian's MinGW-w64 for i686, in
# its POSIX threads variant (std::thread and std::mutex work there):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake
# Everything is linked statically, so the programs need no DLL beside them. The
# test programs run under Wine (cmake/ProtokollWine.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(PROTOKOLL_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${PROTOKOLL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PROTOKOLL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PROTOKOLL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PROTOKOLL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs and the test discovery run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
