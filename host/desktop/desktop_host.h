// The desktop's side of the runtime: the window's events become keys and close requests, the
// screen becomes frames in the window, and a waiting drill sleeps in SDL's event wait.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/answers/session.h"
#include "host/desktop/keyboard.h"
#include "host/desktop/sound.h"
#include "host/desktop/window.h"
#include "runtime/host.h"

namespace desktop {

class DesktopHost final : public rt::Host {
 public:
  // How the program was asked to run.
  struct Options {
    bool mute = false;       // no beeps
    std::optional<int> set;  // the seconds since midnight that seed every set of exercises
    // Answer mode: the two numbers typed at the hint line and marked, the strip under the
    // picture, each round's result line on standard output and the round kept in `records`.
    bool answers = false;
    std::optional<std::string> records;  // the records file; nothing keeps no rounds
  };

  // Opens the window; nullptr with `error` saying what failed.
  static std::unique_ptr<DesktopHost> start(const Options& options, std::string& error);

  // Draws the frame's changed part into the window, at most once a display refresh: a frame that
  // comes sooner is shown when the refresh is due.
  void present(const rt::Frame& frame, const rt::Rect& changed) override;
  // Takes the window's events; at a wait, sleeps until the learner does something or the
  // runtime's wake-up is due.
  bool pump(rt::Wait wait, rt::Input& input, int wake_after_ms) override;
  // The prompt and the exercise: the round's progress in the window's title, and in answer
  // mode the entry, the marks and the strip.
  void state_prompt(rt::Prompt prompt) override;
  void state_exercise(const rt::ExerciseStatement& exercise) override;
  // Sounds the beep, or nothing without an audio device.
  void beep() override;
  // The local time of day.
  double clock_seconds() override;
  // Reports a fault on standard error and in an error box over the window.
  void program_ended(int exit_code, std::string_view fault_utf8) override;

 private:
  DesktopHost(std::unique_ptr<Window> window, const Options& options);

  // Takes every event SDL has: window events at once, keyboard events into the feed.
  void take_events(rt::Input& input);
  void handle(const SDL_Event& event, rt::Input& input);
  // In answer mode at the hint line: hands the kept keystrokes to the entry, and the drill the
  // key that ends its wait once the answer is submitted.
  Delivery deliver_to_entry(rt::Input& input);
  // Draws the strip for the session's state.
  void show_strip();
  // Titles the window with the round's progress, or plainly for place 0 (outside a round).
  void show_title(int place, int count);
  // At the end of a round in answer mode: its result line on standard output, the round kept.
  void report_round();
  // Shows what is waiting to be shown, if the display's refresh is due; else returns when it is.
  std::uint64_t show_when_due(std::uint64_t now_ms);

  std::unique_ptr<Window> window_;
  Options options_;
  Sound sound_;
  KeyFeed keys_;
  answers::Session session_;
  rt::Frame frame_{};          // the runtime's latest frame
  rt::Rect unshown_{};         // the part of it that the window does not show yet
  bool must_show_all_ = true;  // nothing shown yet, or the window lost what it showed
  bool shown_ = false;         // a frame has been shown
  std::uint64_t shown_ms_ = 0;
  std::uint64_t polled_ms_ = 0;
  int refresh_ms_ = 16;
  std::string title_;    // the window's title as last set; empty for the one it opened with
  int typing_col_ = -1;  // the text cell last given to an input method
  int typing_row_ = -1;
};

}  // namespace desktop
