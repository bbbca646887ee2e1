# Cross-building for 64-bit Windows on Debian with mingw-w64 (the posix thread model, for
# std::thread and std::mutex). Programs are linked statically, so that each .exe runs alone with
# no DLL beside it, and the build runs them under Wine, with a Wine prefix in the build tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${mingw_triple}-strip CACHE FILEPATH "")

# Libraries and packages from the mingw tree and from what the build installs for Windows (SDL2);
# programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${CMAKE_BINARY_DIR}/windows-libs/prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Test programs, and the test discovery that runs them at build time, go through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
