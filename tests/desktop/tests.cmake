# Tests of the desktop program: its parts on made-up events, and the real window driven under a
# virtual X display. Included from host/desktop/CMakeLists.txt.
if(NOT TARGET GTest::gtest)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

foreach(module IN ITEMS icon ico keyboard tone view)
  set(name desktop_${module}_test)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/${name}.cpp)
  target_link_libraries(${name} PRIVATE desktop_core GTest::gtest GTest::gtest_main
                                        project_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endforeach()

# A build of the program whose menu wait faults, so that the fault box can be seen and
# dismissed. Made from the drill's own sources; never installed.
get_target_property(drill_sources drill SOURCES)
get_target_property(drill_dir drill SOURCE_DIR)
list(TRANSFORM drill_sources PREPEND ${drill_dir}/)
add_library(drill_faulting STATIC ${drill_sources})
target_link_libraries(drill_faulting PUBLIC runtime)
target_compile_definitions(drill_faulting PRIVATE FACTOR_DRILL_FAULT_LINE=130)
add_executable(factor-drill-faulting ${PROJECT_SOURCE_DIR}/host/desktop/main.cpp)
target_link_libraries(factor-drill-faulting PRIVATE desktop_host drill_faulting)

# The window tests: one CTest test a scenario of tests/desktop/window_test.sh.
set(window_scenarios
    menu_1x menu_2x scale_with_frame count_prompt_3x fast_typing typed_run resize close_at_menu
    close_at_count beep beep_without_sound fault no_display)
foreach(scenario IN LISTS window_scenarios)
  add_test(NAME desktop_window_${scenario}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/desktop/window_test.sh ${scenario}
                   $<TARGET_FILE:factor-drill> $<TARGET_FILE:factor-drill-replay>
                   $<TARGET_FILE:factor-drill-faulting>)
  # SDL's D-Bus library keeps a buffer to the end; a sanitizer build is told it is not ours.
  set_tests_properties(desktop_window_${scenario} PROPERTIES TIMEOUT 90 LABELS desktop
    ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/desktop/lsan.supp:print_suppressions=0")
endforeach()

# What `cmake --install` and `cpack` make: the program, its menu entry, its icon, the package.
add_test(NAME desktop_install
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/desktop/install_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(desktop_install PROPERTIES TIMEOUT 180 LABELS desktop)
