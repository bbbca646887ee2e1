// The browser host: runs the drill inside a web page, with the canvas, keys, buttons and beep of
// the page script (page.js) on the other side.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/host.h"

namespace web {

class WebHost final : public rt::Host {
 public:
  WebHost();

  // Takes what the page has queued; yields to the browser now and then while the drill runs, and
  // sleeps until the next input event while it waits.
  void pump(rt::Wait wait, const rt::Screen& screen, rt::Input& input) override;
  // A short soft tone, once the learner has touched the page.
  void beep() override;
  // Local time of day from the browser's clock.
  double clock_seconds() override;
  // Shows the last screen dimmed (or the fault dialog over it) and suspends the drill for good:
  // a page cannot end its process, so this never returns.
  [[noreturn]] void program_ended(int exit_code, std::string_view fault_utf8) override;

 private:
  // Puts the screen onto the canvas when it changed since the last time.
  void present(const rt::Screen& screen);
  // True when pixel row y of the new frame equals the one on the canvas.
  bool same_row(int y_px) const;
  // Moves the page's queued keys and texts into the runtime's queue.
  void take_events(rt::Input& input);

  const rt::Screen* screen_ = nullptr;  // the runtime's screen, once it first handed over
  std::vector<std::uint8_t> indices_;   // the frame being made, in palette indices
  std::vector<std::uint8_t> shown_;     // the frame on the canvas
  std::vector<std::uint32_t> rgba_;     // the frame on the canvas, in canvas pixels
  bool presented_ = false;
  std::uint64_t presented_version_ = 0;
  rt::Wait shown_wait_ = rt::Wait::none;
  double last_yield_ms_ = 0;
};

}  // namespace web
