// Preloaded into a program under measurement: at its first presented frame (SDL_RenderPresent,
// or an update of the window's own pixels) it lets the frame go out, then writes the time
// (CLOCK_MONOTONIC, ns), the peak memory so far (kB) and how the frame was drawn to the file
// named by FIRST_FRAME_PROBE_OUT, and ends the process.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long peak_kb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(status);
  return kb;
}

[[noreturn]] void report(const char* how) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (const char* path = std::getenv("FIRST_FRAME_PROBE_OUT")) {
    if (std::FILE* out = std::fopen(path, "w")) {
      std::fprintf(out, "%lld %ld %s\n",
                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, peak_kb(), how);
      std::fclose(out);
    }
  }
  _exit(0);
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  real<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  report(info.name != nullptr ? info.name : "renderer");
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
  report("window-surface");
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
  real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects")(window, rects,
                                                                                   n);
  report("window-surface");
}
