# Makes the program's AppStream metainfo from factor-drill.metainfo.xml.in.
#   cmake -DAPP_ID=ID -DVERSION=V -DRELEASE_DATE=YYYY-MM-DD [-DHOMEPAGE=URL]
#         [-DSCREENSHOT_URL=URL] -DOUTPUT=FILE -P make_metainfo.cmake
# APP_ID is the component's reverse-DNS name, which belongs to whoever publishes the program:
# the domain they control, reversed, then the program's name, e.g. org.school.factor_drill.
# HOMEPAGE and SCREENSHOT_URL are left out of the file when empty; the screenshot at that
# address is the picture the build makes as appstream-screenshot.png.
foreach(var IN ITEMS APP_ID VERSION RELEASE_DATE OUTPUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "make_metainfo.cmake: ${var} is not set")
  endif()
endforeach()
# At least two labels before the name, each a letter or _ followed by letters, digits and _.
if(NOT APP_ID MATCHES "^[a-z][a-z0-9_]*(\\.[a-zA-Z_][a-zA-Z0-9_]*)+\\.[a-zA-Z_][a-zA-Z0-9_]*$")
  message(FATAL_ERROR "The AppStream ID '${APP_ID}' is not a reverse-DNS name such as "
                      "org.school.factor_drill (lower-case letters, digits and _, in three or "
                      "more labels separated by dots)")
endif()
if(NOT RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  message(FATAL_ERROR "The release date '${RELEASE_DATE}' is not YYYY-MM-DD")
endif()
foreach(var IN ITEMS HOMEPAGE SCREENSHOT_URL)
  if(DEFINED ${var} AND NOT "${${var}}" STREQUAL "" AND NOT "${${var}}" MATCHES "^https?://[^ <>&\"']+$")
    message(FATAL_ERROR "${var} '${${var}}' is not an http or https address")
  endif()
endforeach()

set(URL_ELEMENT "")
if(HOMEPAGE)
  set(URL_ELEMENT "  <url type=\"homepage\">${HOMEPAGE}</url>\n")
endif()
set(SCREENSHOT_ELEMENT "")
if(SCREENSHOT_URL)
  string(CONCAT SCREENSHOT_ELEMENT
         "  <screenshots>\n"
         "    <screenshot type=\"default\">\n"
         "      <caption>An exercise with its answer shown</caption>\n"
         "      <caption xml:lang=\"ja\">解答を表示した問題</caption>\n"
         "      <image type=\"source\" width=\"640\" height=\"500\">${SCREENSHOT_URL}</image>\n"
         "    </screenshot>\n"
         "  </screenshots>\n")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/factor-drill.metainfo.xml.in ${OUTPUT} @ONLY)
