# Tests of the desktop program: its parts on made-up events, and the real window driven under a
# virtual X display. Included from host/desktop/CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/unit_tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/window_scenarios.cmake)

# The program on the drill that faults at its menu, so that the fault box can be seen and
# dismissed; never installed.
add_desktop_program(factor-drill-faulting drill_faulting)
get_target_property(fault_line drill_faulting FAULT_LINE)

# The strip that the window shows in answer mode, drawn off-screen for a key script; never
# installed.
add_executable(factor-drill-strip ${PROJECT_SOURCE_DIR}/host/desktop/strip_picture.cpp)
target_link_libraries(factor-drill-strip PRIVATE desktop_strip headless png_writer project_warnings)

# The window tests: one CTest test a scenario of tests/desktop/window_test.sh, as the script lists
# them; a change to the script configures again.
window_test_scenarios(${PROJECT_SOURCE_DIR}/tests/desktop/window_test.sh window_scenarios)
foreach(scenario IN LISTS window_scenarios)
  add_test(NAME desktop_window_${scenario}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/desktop/window_test.sh ${scenario}
                   $<TARGET_FILE:factor-drill> $<TARGET_FILE:factor-drill-replay>
                   $<TARGET_FILE:factor-drill-faulting> ${fault_line}
                   $<TARGET_FILE:factor-drill-strip>)
  # SDL's D-Bus library keeps a buffer to the end; a sanitizer build is told it is not ours.
  set_tests_properties(desktop_window_${scenario} PROPERTIES TIMEOUT 90 LABELS desktop
    ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/desktop/lsan.supp:print_suppressions=0")
endforeach()
# The idle tests watch the waiting program for 10 s at two waits, up to three times each; the
# count prompt is watched over six starts.
set_tests_properties(desktop_window_idle_without_sound desktop_window_idle_with_sound
                     desktop_window_count_prompt_starts
                     PROPERTIES TIMEOUT 150)

# The worksheet of a round's missed exercises, from a records file of the test's own.
add_test(NAME desktop_missed_sheet
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/missed_sheet_test.sh $<TARGET_FILE:factor-drill>)
set_tests_properties(desktop_missed_sheet PROPERTIES TIMEOUT 60 LABELS desktop)

# What `cmake --install` and `cpack` make: the program, its menu entry, its icon, the package.
add_test(NAME desktop_install
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/desktop/install_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(desktop_install PROPERTIES TIMEOUT 180 LABELS desktop)

# The software centres' metainfo and its screenshot.
add_test(NAME desktop_metainfo
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/desktop/metainfo_test.sh ${PROJECT_SOURCE_DIR}
                 $<TARGET_FILE:factor-drill-replay>)
set_tests_properties(desktop_metainfo PROPERTIES TIMEOUT 60 LABELS desktop)
