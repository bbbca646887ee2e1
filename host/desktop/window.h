// The program's window: SDL's video started with the settings this program needs, one window at
// the largest whole scale that fits the screen, and the picture drawn straight into the
// window's pixels with crisp, whole-scale blocks.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/view.h"

namespace desktop {

// The window's title, also the title of the fault box.
inline constexpr char kTitle[] = "因数分解の練習";

class Window {
 public:
  // Starts SDL's video and opens the window; nullptr with `error` saying what failed.
  static std::unique_ptr<Window> open(std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Shows the picture (kWidthPx x kHeightPx palette indices): only the `changed` part of it
  // when the window still shows the rest, or, with nullptr, all of it and the bars around it.
  void present(const std::uint8_t* picture, const Rect* changed);
  // Switches between a window and the whole screen.
  void toggle_fullscreen();
  // Tells an input method where typing goes, as a text cell, so that its candidates appear
  // beside the line input.
  void set_typing_cell(int col, int row);
  // The time between two refreshes of the display the window is on.
  int refresh_interval_ms() const;
  // Shows a modal error box over the window, leaving full screen first; returns when it is
  // dismissed.
  void show_error(std::string_view text_utf8);

 private:
  Window() = default;
  // The palette in the pixel format of `surface`.
  void map_colors(const SDL_Surface& surface);

  SDL_Window* window_ = nullptr;
  bool video_started_ = false;
  // What the last picture was drawn into; another surface (after a resize) is drawn whole.
  const SDL_Surface* drawn_surface_ = nullptr;
  int drawn_w_ = 0;
  int drawn_h_ = 0;
  std::uint32_t mapped_format_ = SDL_PIXELFORMAT_UNKNOWN;
  std::array<std::uint32_t, 16> colors_{};
  std::uint32_t black_ = 0;
  // For a window whose pixels are not 32-bit: the picture drawn here, converted by SDL.
  SDL_Surface* staging_ = nullptr;
};

}  // namespace desktop
