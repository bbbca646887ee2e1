// The program's window: SDL's video started with the settings this program needs, one window at
// the largest whole scale that fits the screen, and a renderer that shows the 640 x 500 frame
// in it with crisp pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  // Shows a frame of kWidthPx x kHeightPx 0xRRGGBB pixels, scaled to the window.
  void present(const std::vector<std::uint32_t>& frame);
  // Switches between a window and the whole screen.
  void toggle_fullscreen();
  // The time between two refreshes of the display the window is on.
  int refresh_interval_ms() const;
  // Throws the renderer's textures away and makes them again (after the graphics device was
  // reset).
  bool recreate_texture();
  // Shows a modal error box over the window; returns when it is dismissed.
  void show_error(std::string_view text_utf8);

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool video_started_ = false;
};

}  // namespace desktop
