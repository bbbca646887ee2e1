# Tests of the Windows build under Wine: the desktop program's parts on made-up events, through
# the emulator CTest puts before each test program. Included from host/desktop/windows.cmake.
if(NOT TARGET GTest::gtest)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

foreach(module IN ITEMS icon ico keyboard tone view)
  set(name desktop_${module}_test)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/${name}.cpp)
  target_link_libraries(${name} PRIVATE desktop_core GTest::gtest GTest::gtest_main
                                        project_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endforeach()
