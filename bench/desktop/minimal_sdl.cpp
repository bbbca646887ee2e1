// The start-up yardstick: the least an SDL2 program does to show something, a window of the
// given size with one black frame presented, then waiting until it is closed. The frame goes
// through SDL's renderer, or straight into the window's pixels as factor-drill does. With
// "redraw" it is the key-to-pixels yardstick too: each key press fills the whole window's pixels
// with a new colour and presents the whole window. With "surface-audio" it opens an audio device
// first, as factor-drill does for its first beep (48 kHz, 16-bit, mono, 1,024 samples), so that
// the drill's memory after beeps has a baseline that did the same.
//   usage: minimal-sdl WIDTH HEIGHT [renderer|surface|surface-audio|redraw]
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 640;
  const int height = argc > 2 ? std::atoi(argv[2]) : 500;
  const bool redraw = argc > 3 && std::strcmp(argv[3], "redraw") == 0;
  const bool audio = argc > 3 && std::strcmp(argv[3], "surface-audio") == 0;
  const bool surface_only = redraw || audio || (argc > 3 && std::strcmp(argv[3], "surface") == 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  if (audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    if (SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0)
      return 1;
  }
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  if (surface_only) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_Event event;
  Uint8 shade = 0;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (!redraw || event.type != SDL_KEYDOWN) continue;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return 1;
    shade = static_cast<Uint8>(shade + 40);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, 0, 0));
    SDL_UpdateWindowSurface(window);
  }
  SDL_Quit();
  return 0;
}
