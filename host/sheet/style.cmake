# sheet_style_header(DIR): writes DIR/host/sheet/sheet_style.h, which holds the worksheet's
# stylesheet (sheet_page.css) as a string, again whenever the stylesheet changes.
function(sheet_style_header dir)
  set(css ${PROJECT_SOURCE_DIR}/host/sheet/sheet_page.css)
  file(READ ${css} SHEET_STYLE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${css})
  configure_file(${PROJECT_SOURCE_DIR}/host/sheet/sheet_style.h.in ${dir}/host/sheet/sheet_style.h
                 @ONLY)
endfunction()
