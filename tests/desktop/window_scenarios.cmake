# window_test_scenarios(SCRIPT OUT_VAR): the scenarios a window test script lists (its --list),
# so that every scenario the script has is a CTest test; a change to the script configures again.
# Included from tests/desktop/tests.cmake and tests/windows/tests.cmake.
function(window_test_scenarios script out_var)
  execute_process(COMMAND bash ${script} --list OUTPUT_VARIABLE listed RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR listed STREQUAL "")
    message(FATAL_ERROR "${script} --list gave no scenarios")
  endif()
  string(REPLACE "\n" ";" listed "${listed}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  set(${out_var} ${listed} PARENT_SCOPE)
endfunction()
