# Tests of the Windows build under Wine: the desktop program's parts on made-up events, through
# the emulator CTest puts before each test program. Included from host/desktop/windows.cmake.
include(${PROJECT_SOURCE_DIR}/tests/desktop/unit_tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/desktop/window_scenarios.cmake)

# A build of the program whose menu wait faults, for the fault box. Never installed.
add_desktop_program(factor-drill-faulting drill_faulting)
factor_drill_resources(factor-drill-faulting factor-drill-faulting.exe "因数分解の練習"
                       "Factoring practice, faulting at its menu (tests only)")
get_target_property(fault_line drill_faulting FAULT_LINE)

# A change of the monitor's scale, sent to the program's window, which Wine cannot make.
add_executable(send_dpi_change ${CMAKE_CURRENT_LIST_DIR}/send_dpi_change.cpp)

# The window tests, one a scenario of tests/windows/window_test.sh as the script lists them. They
# share a Wine prefix of their own, in which each starts a Wine session on its own display, and so
# run one at a time.
set(wine_run ${PROJECT_SOURCE_DIR}/tools/wine-run.sh)
window_test_scenarios(${PROJECT_SOURCE_DIR}/tests/windows/window_test.sh windows_window_scenarios)
foreach(scenario IN LISTS windows_window_scenarios)
  add_test(NAME windows_window_${scenario}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/window_test.sh ${scenario} ${wine_run}
                   $<TARGET_FILE:factor-drill> $<TARGET_FILE:factor-drill-replay>
                   $<TARGET_FILE:factor-drill-faulting> ${fault_line}
                   $<TARGET_FILE:send_dpi_change>)
  set_tests_properties(windows_window_${scenario} PROPERTIES TIMEOUT 120 LABELS windows
                       RESOURCE_LOCK wine_desktop
                       ENVIRONMENT WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix-desktop)
endforeach()

# The worksheet as a file, as on Linux (tests/desktop/tests.cmake), in a Wine prefix of its own
# whose server the test keeps running while a file-size limit is set.
add_test(NAME windows_sheet_files
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/sheet_files_test.sh $<TARGET_FILE:factor-drill>
                 ${wine_run})
set_tests_properties(windows_sheet_files PROPERTIES TIMEOUT 180 LABELS windows
                     ENVIRONMENT WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix-sheet)

# The Windows replay tool beside the build machine's own, on long key scripts.
add_test(NAME windows_replay_equals_native
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/replay_test.sh ${wine_run}
                 $<TARGET_FILE:factor-drill-replay> ${FACTOR_DRILL_NATIVE_REPLAY})
set_tests_properties(windows_replay_equals_native PROPERTIES TIMEOUT 300 LABELS windows)

# The zip and the installer, in a Wine prefix of their own.
add_test(NAME windows_install
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/install_test.sh ${PROJECT_BINARY_DIR}
                 ${wine_run} $<TARGET_FILE:factor-drill-replay>)
set_tests_properties(windows_install PROPERTIES TIMEOUT 300 LABELS windows
                     RESOURCE_LOCK wine_desktop)

# The programs' kinds, their DLLs and their resources, read from the .exe files.
add_test(NAME windows_resources
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/resources_test.sh
                 $<TARGET_FILE:factor-drill> $<TARGET_FILE:factor-drill-replay>)
set_tests_properties(windows_resources PROPERTIES LABELS windows)
