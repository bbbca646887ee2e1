// What the runtime needs from the platform it runs on: events, a picture, a beep, a clock.
#pragma once

#include <string_view>

#include "runtime/frame.h"
#include "runtime/paint.h"
#include "runtime/reading.h"

namespace rt {

class Input;

// How the drill is waiting when it hands control to the host.
enum class Wait {
  none,  // between two statements: handle what is pending and return at once
  key,   // a key poll found nothing: block until the next event
  line,  // the line input waits for typing: block until the next event
};

// A platform under the runtime. The runtime composes the learner's picture itself and hands it
// over finished through present(); every hand-over of control, and so every wait, comes through
// pump(): a desktop host sleeps there, a browser host yields there, a headless host feeds keys.
class Host {
 public:
  virtual ~Host() = default;

  // Shows `frame`. Only the pixels inside `changed` differ from the frame presented before (the
  // first frame: all of them). The frame's pixels stay valid and unchanged until the next call,
  // so a host may draw from them again, after its window was covered, without a copy.
  virtual void present(const Frame& frame, const Rect& changed) = 0;

  // Handles pending events, putting keys, text and close requests into `input`. With Wait::key
  // or Wait::line it blocks until at least one key, text or close request has arrived, or, when
  // `wake_after_ms` is not negative, until that many milliseconds have passed; it returns false
  // only when it returns for the time. With Wait::none it never blocks.
  virtual bool pump(Wait wait, Input& input, int wake_after_ms) = 0;

  // The keys that mean something at the drill's next key waits, stated before them, for a host
  // that offers buttons for them; its texts last as long as the program. Other hosts ignore it.
  virtual void offer_keys(const KeyOffer& offer) { static_cast<void>(offer); }

  // Sounds a short beep, or nothing where there is no sound.
  virtual void beep() = 0;

  // Seconds since local midnight, for seeding the random generator.
  virtual double clock_seconds() = 0;

  // Called once as the program ends, before the runtime unwinds, after the last frame has been
  // presented: exit code 0 for the drill's end or a close request; 1 with the fault text (UTF-8,
  // ending in a line break) for a fault. The host shows the fault. A host that cannot unwind (a
  // web page) may never return from here.
  virtual void program_ended(int exit_code, std::string_view fault_utf8) = 0;
};

}  // namespace rt
