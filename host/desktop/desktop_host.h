// The desktop's side of the runtime: the window's events become keys and close requests, the
// screen becomes frames in the window, and a waiting drill sleeps in SDL's event wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/keyboard.h"
#include "host/desktop/sound.h"
#include "host/desktop/window.h"
#include "runtime/host.h"
#include "runtime/screen.h"

namespace desktop {

class DesktopHost final : public rt::Host {
 public:
  // Opens the window; nullptr with `error` saying what failed.
  static std::unique_ptr<DesktopHost> start(std::string& error);

  // Takes the window's events; at a wait, shows the screen if it changed and sleeps until the
  // learner does something.
  void pump(rt::Wait wait, const rt::Screen& screen, rt::Input& input) override;
  // Sounds the beep, or nothing without an audio device.
  void beep() override;
  // The local time of day.
  double clock_seconds() override;
  // Reports a fault on standard error and in an error box over the window.
  void program_ended(int exit_code, std::string_view fault_utf8) override;

 private:
  explicit DesktopHost(std::unique_ptr<Window> window);

  // Takes every event SDL has: window events at once, keyboard events into the feed.
  void take_events(rt::Input& input);
  void handle(const SDL_Event& event, rt::Input& input);
  // Shows the screen, or the version of it with the line input's cursor blinked off.
  void present(const rt::Screen& screen, bool cursor_on, std::uint64_t now_ms);

  std::unique_ptr<Window> window_;
  Sound sound_;
  KeyFeed keys_;
  std::vector<std::uint8_t> frame_;  // the picture being made
  std::vector<std::uint8_t> shown_;  // the picture the window shows
  rt::Screen cursor_off_;  // a copy of the screen with the cursor hidden, for blinking
  std::uint64_t shown_version_ = 0;
  bool shown_cursor_on_ = true;
  bool must_present_ = true;  // nothing shown yet, or the window lost what it showed
  bool presented_ = false;    // a frame has been shown
  std::uint64_t presented_ms_ = 0;
  std::uint64_t polled_ms_ = 0;
  std::uint64_t seen_version_ = 0;
  std::uint64_t blink_from_ms_ = 0;
  int refresh_ms_ = 16;
  int typing_col_ = -1;  // the text cell last given to an input method
  int typing_row_ = -1;
};

}  // namespace desktop
