// The program's window: SDL's video started with the settings this program needs, one window at
// the largest whole scale that fits the usable screen (at least the monitor's scale on Windows;
// smaller than the picture where even 1x does not), kept on the screen when its size or scale
// changes, full screen with or without a window manager, and the picture drawn straight into the
// window's pixels for the size the window really has: crisp blocks at whole scales, even strokes
// at fractional ones.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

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
  // Switches between a window and the whole screen; where no window manager makes windows full
  // screen (an X session without one), the window is moved to the screen's origin and sized to
  // it, and put back.
  void toggle_fullscreen();
  // Takes the window system's own message about the window (SDL_SYSWMEVENT) once SDL has
  // handled it: on Windows, a new scale of the monitor fits the window to it again.
  void handle_system_event(const SDL_SysWMmsg* message);
  // Whether the window system gave the window another size since the last call, which SDL may
  // not have seen: the picture is then to be drawn whole, for that size.
  bool take_size_change();
  // Tells an input method where typing goes, as a text cell, so that its candidates appear
  // beside the line input.
  void set_typing_cell(int col, int row);
  // Gives the window the title `title_utf8`, also as the legacy title older window managers read.
  void set_title(const std::string& title_utf8);
  // The time between two refreshes of the display the window is on.
  int refresh_interval_ms() const;
  // Shows a modal error box over the window, leaving full screen first; returns when it is
  // dismissed.
  void show_error(std::string_view text_utf8);

 private:
  Window() = default;
  // Where windows may go on the window's screen now.
  bool usable_area(rt::Rect& area) const;
  // Shrinks and moves the window, where needed, so that it and its borders lie on the usable
  // screen; a full-screen or maximised window is left to the window manager, and one made full
  // screen by the program is sized to the screen again.
  void fit_to_screen();
  // The dots an inch of the window's monitor: its scale on Windows (96 at 100 %), 96 elsewhere.
  int monitor_dpi() const;
  // Gives the window the size it would open at on a monitor of `dpi`, kept on the screen.
  void fit_to_monitor(int dpi);
  // fit_to_screen(), or with `resize_for_monitor` fit_to_monitor() for the scale in dpi_.
  void fit(bool resize_for_monitor);
  // The whole screen, for a full screen made by the program.
  bool screen_area(rt::Rect& area) const;
  // The size the picture is drawn for: SDL's size of the window, within the size the window
  // system reports, so that a size SDL asked for and did not get never cuts the picture off.
  void output_size(int sdl_w, int sdl_h, int& w, int& h) const;
  // SDL's event watch: a changed screen makes the window fit itself again.
  static int SDLCALL on_event(void* window, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  bool video_started_ = false;
  bool watching_ = false;  // on_event() is installed
  bool fitting_ = false;   // fit_to_screen() is running
  int dpi_ = 96;           // the monitor's dots an inch that the window's size was chosen for
  // The window's inside as the window system last reported it (on X11), 0 x 0 where it reports
  // nothing SDL does not.
  int real_w_ = 0;
  int real_h_ = 0;
  bool size_changed_ = false;  // real_w_ or real_h_ changed since take_size_change()
  // Full screen made by the program itself, and where the window was before it.
  bool full_by_hand_ = false;
  rt::Rect windowed_{};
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
