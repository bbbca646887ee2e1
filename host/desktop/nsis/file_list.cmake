# Run by CPack between staging the installer's files and making the installer
# (CPACK_PRE_BUILD_SCRIPTS): writes the list of every file the installer puts in its folder,
# which the installer keeps there, so that its uninstaller, and an upgrade, remove exactly those
# files and never one a user put beside them. One path a line, relative to the folder, with
# backslashes; the folders last, deepest first, each ending in a backslash, to be removed only
# when empty. ASCII only, so that the installer reads it the same under any code page.
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
  return()
endif()
set(list_name factor-drill-files.txt)
set(staged ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${staged} ${staged}/*)
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${staged} ${staged}/*)
list(REMOVE_ITEM folders ${files})
list(REMOVE_ITEM files ${list_name})
list(SORT files)
# Deepest first: by the number of separators, then by name backwards.
list(SORT folders ORDER DESCENDING)
set(depth_sorted)
foreach(depth RANGE 16 0 -1)
  foreach(folder IN LISTS folders)
    string(REGEX MATCHALL "/" separators "${folder}")
    list(LENGTH separators count)
    if(count EQUAL depth)
      list(APPEND depth_sorted "${folder}/")
    endif()
  endforeach()
endforeach()
set(text "")
foreach(path IN LISTS files depth_sorted)
  if(NOT path MATCHES "^[ -~]+$")
    message(FATAL_ERROR "the installer's file ${path} has a name that is not ASCII")
  endif()
  string(REPLACE "/" "\\" path "${path}")
  string(APPEND text "${path}\r\n")
endforeach()
file(WRITE ${staged}/${list_name} "${text}")
