// Linked into a Windows program under measurement, which is linked with --wrap for SDL's three
// ways of presenting: at its first presented frame it lets the frame go out, then writes the
// wall-clock time (ns since 1970; under Wine, the build machine's own clock), the peak working
// set so far (kB) and how the frame was drawn to the file named by FIRST_FRAME_PROBE_OUT, and
// ends the process.
#include <SDL.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
void __real_SDL_RenderPresent(SDL_Renderer* renderer);
int __real_SDL_UpdateWindowSurface(SDL_Window* window);
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n);
}

namespace {

[[noreturn]] void report(const char* how) {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const unsigned long long ticks =
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // 100 ns ticks since 1601; 11644473600 s lie between 1601 and 1970.
  const unsigned long long unix_ns = (ticks - 116444736000000000ULL) * 100ULL;
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  if (const char* path = std::getenv("FIRST_FRAME_PROBE_OUT")) {
    if (std::FILE* out = std::fopen(path, "w")) {
      std::fprintf(out, "%llu %llu %s\n", unix_ns,
                   static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024), how);
      std::fclose(out);
    }
  }
  ExitProcess(0);
}

}  // namespace

extern "C" void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
  __real_SDL_RenderPresent(renderer);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  report(info.name != nullptr ? info.name : "renderer");
}

extern "C" int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
  __real_SDL_UpdateWindowSurface(window);
  report("window-surface");
}

extern "C" int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects,
                                                   int n) {
  __real_SDL_UpdateWindowSurfaceRects(window, rects, n);
  report("window-surface");
}
