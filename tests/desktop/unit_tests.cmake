# The desktop program's parts on made-up events, each a GoogleTest program whose cases CTest
# lists one by one (on Windows through Wine, which is slower to start). Included from
# tests/desktop/tests.cmake and tests/windows/tests.cmake.
if(NOT TARGET GTest::gtest)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

foreach(module IN ITEMS keyboard options strip tone view)
  set(name desktop_${module}_test)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/${name}.cpp)
  target_link_libraries(${name} PRIVATE desktop_core GTest::gtest GTest::gtest_main
                                        project_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endforeach()
target_link_libraries(desktop_options_test PRIVATE desktop_options)
target_link_libraries(desktop_strip_test PRIVATE desktop_strip)
