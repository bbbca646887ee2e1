# The desktop program on Windows: the programs' resources (icon, version information, manifest),
# what the zip and the installer hold, and the tests under Wine. Included from
# host/desktop/CMakeLists.txt on a Windows build.
# The .ico's images are made from the drawing at this side: 16, 32 and 48 are averaged from it;
# 256 is drawn at its own size with the character from the outline font.
set(icon_ico_base_px 64)
set(desktop_ico ${CMAKE_CURRENT_BINARY_DIR}/factor-drill.ico)
add_custom_command(
  OUTPUT ${desktop_ico}
  COMMAND ${FACTOR_DRILL_MAKE_ICON} ${desktop_ico} ${icon_ico_base_px} ${FACTOR_DRILL_ICON_OUTLINE}
  DEPENDS ${FACTOR_DRILL_MAKE_ICON_DEPENDS}
  COMMENT "Drawing the program's icon as an .ico"
  VERBATIM)

# factor_drill_resources(TARGET FILE_NAME DESCRIPTION_JA DESCRIPTION_EN [ICON]): gives a
# program its version information and manifest, and with ICON the program's icon.
function(factor_drill_resources target file_name description_ja description_en)
  set(rc_file_name ${file_name})
  set(rc_internal_name ${target})
  set(rc_description_ja ${description_ja})
  set(rc_description_en ${description_en})
  set(rc_manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(depends ${rc_manifest})
  if(ARGN STREQUAL "ICON")
    set(rc_icon_comment "its icon, ")
    set(rc_icon_line "1 ICON \"${desktop_ico}\"")
    list(APPEND depends ${desktop_ico})
  else()
    set(rc_icon_comment "")
    set(rc_icon_line "")
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/win32.manifest.in ${rc_manifest} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/win32_resources.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

factor_drill_resources(factor-drill factor-drill.exe "因数分解の練習"
                       "Factoring practice" ICON)
factor_drill_resources(factor-drill-replay factor-drill-replay.exe
                       "因数分解の練習 (画面なしの再生)" "Factoring practice, replay without a window")

# What the zip and the installer hold, all in one folder: the program, a short guide for Windows
# users (README.txt) and the licences. The replay tool is a tool for tests and stays out.
set(windows_readme ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
add_custom_command(
  OUTPUT ${windows_readme}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/windows/README.txt.in
          -DVERSION=${PROJECT_VERSION} -DOUTPUT=${windows_readme}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/make_readme.cmake
  DEPENDS windows/README.txt.in windows/make_readme.cmake
  COMMENT "Making the Windows packages' README.txt"
  VERBATIM)
add_custom_target(windows_readme ALL DEPENDS ${windows_readme})
install(TARGETS factor-drill RUNTIME DESTINATION . COMPONENT program)
install(FILES ${windows_readme} DESTINATION . COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT program)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSES)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/LICENSES DESTINATION . COMPONENT program)
endif()
# The program holds SDL2, libpng, zlib and the mingw-w64 runtime (threads, start-up code): their
# licences.
if(CMAKE_CROSSCOMPILING)
  install(FILES ${CMAKE_BINARY_DIR}/windows-libs/src/libsdl2/LICENSE.txt DESTINATION LICENSES
          RENAME SDL2.txt COMPONENT program)
  install(FILES ${CMAKE_BINARY_DIR}/windows-libs/src/libpng/LICENSE DESTINATION LICENSES
          RENAME libpng.txt COMPONENT program)
  if(EXISTS /usr/share/doc/libz-mingw-w64-dev/copyright)
    install(FILES /usr/share/doc/libz-mingw-w64-dev/copyright DESTINATION LICENSES
            RENAME zlib.txt COMPONENT program)
  endif()
  if(EXISTS /usr/share/doc/mingw-w64-x86-64-dev/copyright)
    install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION LICENSES
            RENAME mingw-w64-runtime.txt COMPONENT program)
  endif()
endif()

include(${CMAKE_CURRENT_SOURCE_DIR}/win32_packaging.cmake)
include(${PROJECT_SOURCE_DIR}/bench/desktop/windows.cmake)

if(FACTOR_DRILL_TESTS)
  include(${PROJECT_SOURCE_DIR}/tests/windows/tests.cmake)
endif()
