# Where the build finds make-icon, which draws the icon's PNGs. A native build has the target
# itself; a cross build (the web page's emscripten, a Windows compiler) cannot run what it
# compiles, so it builds the tool from the same sources with the build machine's own compiler,
# in native-tools/ under its build folder. Sets FACTOR_DRILL_MAKE_ICON, the command, and
# FACTOR_DRILL_MAKE_ICON_DEPENDS, what a rule that runs it depends on. A Windows build's tests
# compare its replay tool with the build machine's, so there the native build makes that too:
# FACTOR_DRILL_NATIVE_REPLAY.
# FACTOR_DRILL_ICON_OUTLINE is what make-icon takes to draw a large size from the outline font.
#   include(${PROJECT_SOURCE_DIR}/host/icon/tool.cmake)
set(FACTOR_DRILL_OUTLINE_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "The outline font the large icons' character is drawn from (Debian's fonts-ipafont-gothic)")
if(NOT EXISTS ${FACTOR_DRILL_OUTLINE_FONT})
  message(FATAL_ERROR "No outline font for the large icons at ${FACTOR_DRILL_OUTLINE_FONT}: "
                      "install Debian's fonts-ipafont-gothic, or set FACTOR_DRILL_OUTLINE_FONT")
endif()
set(FACTOR_DRILL_ICON_OUTLINE --outline ${FACTOR_DRILL_OUTLINE_FONT})
if(NOT CMAKE_CROSSCOMPILING)
  set(FACTOR_DRILL_MAKE_ICON $<TARGET_FILE:make-icon>)
  set(FACTOR_DRILL_MAKE_ICON_DEPENDS make-icon ${FACTOR_DRILL_OUTLINE_FONT})
  return()
endif()

set(native_dir ${CMAKE_BINARY_DIR}/native-tools)
set(FACTOR_DRILL_MAKE_ICON ${native_dir}/host/icon/make-icon)
set(FACTOR_DRILL_MAKE_ICON_DEPENDS native-tools ${FACTOR_DRILL_MAKE_ICON} ${FACTOR_DRILL_OUTLINE_FONT})
set(native_targets make-icon)
if(WIN32)
  set(FACTOR_DRILL_NATIVE_REPLAY ${native_dir}/host/headless/factor-drill-replay)
  list(APPEND native_targets factor-drill-replay)
endif()
if(NOT TARGET native-tools)
  include(ExternalProject)
  # The environment of a cross build may name its compilers; the native one must not see them.
  ExternalProject_Add(native-tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${native_dir}
    CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX ${CMAKE_COMMAND}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DFACTOR_DRILL_TESTS=OFF -DFACTOR_DRILL_DESKTOP=OFF
               -DFACTOR_DRILL_HEX_FONT=${FACTOR_DRILL_HEX_FONT}
               -DFACTOR_DRILL_PSF8_FONT=${FACTOR_DRILL_PSF8_FONT}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${native_dir} --target ${native_targets}
    # Its own make decides what changed, so a change to the drawing reaches the icons.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${FACTOR_DRILL_MAKE_ICON} ${FACTOR_DRILL_NATIVE_REPLAY}
    INSTALL_COMMAND ""
    LOG_CONFIGURE ON
    LOG_BUILD ON
    LOG_OUTPUT_ON_FAILURE ON)
endif()
