# Measuring tools for the Windows build, built on request: the program and the minimal SDL2
# program, each with the probe that stops it at its first presented frame.
#   cmake --build build/windows --target windows_bench_tools
#   python3 bench/desktop/run_windows_bench.py build/windows
# Included from host/desktop/windows.cmake.
add_library(first-frame-probe OBJECT EXCLUDE_FROM_ALL
            ${CMAKE_CURRENT_LIST_DIR}/win32_first_frame_probe.cpp)
target_link_libraries(first-frame-probe PUBLIC SDL2::SDL2 psapi)
target_link_options(first-frame-probe INTERFACE -Wl,--wrap=SDL_RenderPresent
                    -Wl,--wrap=SDL_UpdateWindowSurface -Wl,--wrap=SDL_UpdateWindowSurfaceRects)

add_executable(minimal-sdl-probe EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/minimal_sdl.cpp)
target_link_libraries(minimal-sdl-probe PRIVATE first-frame-probe SDL2::SDL2main SDL2::SDL2)
set_target_properties(minimal-sdl-probe PROPERTIES WIN32_EXECUTABLE ON)

add_desktop_program(factor-drill-probe drill)
target_link_libraries(factor-drill-probe PRIVATE first-frame-probe)
set_target_properties(factor-drill-probe PROPERTIES EXCLUDE_FROM_ALL ON)
factor_drill_resources(factor-drill-probe factor-drill-probe.exe "因数分解の練習"
                       "Factoring practice, stopping at its first frame (measurements only)")

add_custom_target(windows_bench_tools DEPENDS minimal-sdl-probe factor-drill-probe factor-drill
                                              factor-drill-replay)
