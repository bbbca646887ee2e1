// Preloaded into a program under measurement: the time from each key press that SDL hands the
// program (SDL_PollEvent, SDL_WaitEvent, SDL_WaitEventTimeout returning an SDL_KEYDOWN) to the
// end of the next frame it presents (SDL_RenderPresent, or an update of the window's own pixels,
// which over X returns once the server has the pixels). Each time, in ns, is appended as a line
// to the file named by KEY_PROBE_OUT. A key pressed before the last one showed its frame is not
// timed on its own: the frame answers the first.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long now_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long key_at_ns = 0;  // 0: no key waits for its frame

void saw(int returned, const SDL_Event* event) {
  if (returned == 1 && event != nullptr && event->type == SDL_KEYDOWN && event->key.repeat == 0 &&
      key_at_ns == 0) {
    key_at_ns = now_ns();
  }
}

void presented() {
  if (key_at_ns == 0) return;
  const long long took_ns = now_ns() - key_at_ns;
  key_at_ns = 0;
  if (const char* path = std::getenv("KEY_PROBE_OUT")) {
    if (std::FILE* out = std::fopen(path, "a")) {
      std::fprintf(out, "%lld\n", took_ns);
      std::fclose(out);
    }
  }
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
  const int returned = real<int (*)(SDL_Event*)>("SDL_PollEvent")(event);
  saw(returned, event);
  return returned;
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
  const int returned = real<int (*)(SDL_Event*)>("SDL_WaitEvent")(event);
  saw(returned, event);
  return returned;
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout_ms) {
  const int returned = real<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout")(event, timeout_ms);
  saw(returned, event);
  return returned;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  real<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
  presented();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  const int result = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
  presented();
  return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
  const int result = real<int (*)(SDL_Window*, const SDL_Rect*, int)>(
      "SDL_UpdateWindowSurfaceRects")(window, rects, n);
  presented();
  return result;
}
