// The program's window: SDL's video started with the settings this program needs, one window at
// the largest whole scale that fits the usable screen (smaller than the picture where even 1x
// does not), kept on the screen when its size changes, and the picture drawn straight into the
// window's pixels: crisp blocks at whole scales, even strokes at fractional ones.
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
  // Starts SDL's video and opens the window, with room for answer mode's strip under the picture
  // when `with_strip`; nullptr with `error` saying what failed.
  static std::unique_ptr<Window> open(std::string& error, bool with_strip = false);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Shows the picture (kWidthPx x kHeightPx palette indices): only the `changed` part of it
  // when the window still shows the rest, or, with nullptr, all of it and the bars around it.
  void present(const std::uint8_t* picture, const rt::Rect* changed);
  // Shows answer mode's strip (kStripWidthPx x kStripHeightPx palette indices) under the picture,
  // in a window opened with room for it.
  void present_strip(std::vector<std::uint8_t> strip);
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
  // Where windows may go on the window's screen now.
  bool usable_area(rt::Rect& area) const;
  // Shrinks and moves the window, where needed, so that it and its frame lie on the usable
  // screen; a full-screen or maximised window is left to the window manager.
  void fit_to_screen();
  // SDL's event watch: a changed screen makes the window fit itself again.
  static int SDLCALL on_event(void* window, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  bool video_started_ = false;
  bool watching_ = false;  // on_event() is installed
  bool fitting_ = false;   // fit_to_screen() is running
  // What the last picture was drawn into; another surface (after a resize) is drawn whole.
  const SDL_Surface* drawn_surface_ = nullptr;
  int drawn_w_ = 0;
  int drawn_h_ = 0;
  // The picture the window shows, kWidthPx x kHeightPx palette indices, once it has been drawn.
  std::vector<std::uint8_t> shown_;
  // Answer mode: the picture goes above the strip, which shows `strip_` once it has one.
  bool with_strip_ = false;
  std::vector<std::uint8_t> strip_;
  // For a window whose pixels are not 32-bit: the picture drawn here, converted by SDL.
  SDL_Surface* staging_ = nullptr;
};

}  // namespace desktop
