// What the runtime needs from the platform it runs on: events, a picture, a beep, a clock.
#pragma once

#include <string_view>

namespace rt {

class Input;
class Screen;

// How the drill is waiting when it hands control to the host.
enum class Wait {
  none,  // between two statements: handle what is pending and return at once
  key,   // a key poll found nothing: block until the next event
  line,  // the line input waits for typing: block until the next event
};

// A platform under the runtime. Every hand-over of control, and so every wait, comes through
// pump(); a desktop host sleeps there, a browser host yields there, a headless host feeds keys.
class Host {
 public:
  virtual ~Host() = default;

  // Handles pending events, putting keys, text and close requests into `input`. With Wait::key
  // or Wait::line it first presents `screen` if it changed and then blocks until at least one
  // event has arrived; with Wait::none it never blocks.
  virtual void pump(Wait wait, const Screen& screen, Input& input) = 0;

  // Sounds a short beep, or nothing where there is no sound.
  virtual void beep() = 0;

  // Seconds since local midnight, for seeding the random generator.
  virtual double clock_seconds() = 0;

  // Called once as the program ends, before the runtime unwinds: exit code 0 for the drill's end
  // or a close request; 1 with the fault text (UTF-8, ending in a line break) for a fault. The
  // host shows the fault. A host that cannot unwind (a web page) may never return from here.
  virtual void program_ended(int exit_code, std::string_view fault_utf8) = 0;
};

}  // namespace rt
