# What a cross-build for Windows needs beyond the compiler: a static SDL2 and libpng, built for
# this build tree beforehand from Debian's source packages by tools/build-windows-libs.sh (an
# explicit step, so that configuring never downloads), Debian's static zlib for mingw-w64, and
# GoogleTest compiled for Windows from Debian's googletest sources.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/windows-libs/prefix/.built)
  file(RELATIVE_PATH tree_shown ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  message(FATAL_ERROR "SDL2 and libpng for Windows are not built in this tree yet: run\n"
                      "  tools/build-windows-libs.sh ${tree_shown}\n"
                      "first (tools/check-windows.sh does), then configure again.")
endif()
set(SDL2_DIR ${CMAKE_BINARY_DIR}/windows-libs/prefix/lib/cmake/SDL2 CACHE PATH
    "SDL2 for Windows, built in this tree" FORCE)
# The static zlib, so that no zlib1.dll is needed beside the programs.
set(ZLIB_INCLUDE_DIR /usr/x86_64-w64-mingw32/include CACHE PATH "zlib for Windows" FORCE)
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "zlib for Windows" FORCE)

if(FACTOR_DRILL_TESTS)
  set(FACTOR_DRILL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest's sources (Debian's googletest package), compiled for Windows")
  if(NOT EXISTS ${FACTOR_DRILL_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${FACTOR_DRILL_GOOGLETEST_SOURCE}: "
                        "install Debian's googletest package")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own list names the targets GTest::gtest and GTest::gtest_main, as the tests use them.
  add_subdirectory(${FACTOR_DRILL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL)
endif()
