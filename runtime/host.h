// What the runtime needs from the platform it runs on (events, a picture, a beep, a clock), and
// what it tells the platform beside the picture: the keys, the prompt and the screen's words of
// each wait, and each exercise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Which of the drill's prompts its next waits belong to, as the drill states it before them.
enum class Prompt {
  none,   // nothing stated yet
  menu,   // the level menu: "1" to "4"
  count,  // the count of exercises, typed as a line
  hint,   // an exercise's hint line: a key shows the answer
  next,   // the continue prompt under the answer: a key goes on
  end,    // the end prompt: "1" ends, "9" goes back to the menu
};

// The prompt's name as hosts write it ("menu", "count", "hint", "continue", "end"; "" for none).
constexpr std::string_view prompt_name(Prompt prompt) {
  switch (prompt) {
    case Prompt::menu:
      return "menu";
    case Prompt::count:
      return "count";
    case Prompt::hint:
      return "hint";
    case Prompt::next:
      return "continue";
    case Prompt::end:
      return "end";
    case Prompt::none:
      break;
  }
  return "";
}

// One exercise as the drill draws it, stated before its board is shown. Its texts are the numbers
// as the board shows them, leading zero completed ("-0.6", "0.09", "12"), ASCII, valid only
// during the call that states them.
struct ExerciseStatement {
  double place = 0;  // the exercise's place in its round, from 1
  double count = 0;  // the round's number of exercises
  int level = 0;     // the level chosen at the menu, 1 to 4
  float p = 0;       // the sum shown
  float q = 0;       // the product shown
  float a1 = 0;      // the answer's first number
  float a2 = 0;      // the answer's second number
  std::string_view p_text;
  std::string_view q_text;
  std::string_view a1_text;
  std::string_view a2_text;
};

// What the screen says at a wait: its text layer, and its words as a screen reader reads them, for
// a host that puts the screen into words or text (a live region, the replay tool's rows). A view
// of the runtime's screen, valid until the wait ends: until the pump() that ends it returns.
class ScreenStatement {
 public:
  explicit ScreenStatement(const Screen& screen) : screen_(&screen) {}
  // The text layer: every cell's byte, colour and part, row by row from the top.
  const TextLayer& text() const { return screen_->text_layer(); }
  // The screen in words, a line each (read_screen), made when first asked for.
  const std::vector<std::string>& lines() const {
    if (!lines_) lines_ = read_screen(*screen_);
    return *lines_;
  }

 private:
  const Screen* screen_;
  mutable std::optional<std::vector<std::string>> lines_;
};

// A platform under the runtime. The runtime composes the learner's picture itself and hands it
// over finished through present(); every hand-over of control, and so every wait, comes through
// pump(): a desktop host sleeps there, a browser host yields there, a headless host feeds keys.
class Host {
 public:
  virtual ~Host() = default;

  // Shows `frame`. Only the pixels inside `changed` differ from the frame presented before (the
  // first frame: all of them). The frame is a view: Frame says how long it stays valid.
  virtual void present(const Frame& frame, const Rect& changed) = 0;

  // Handles pending events, putting keys, text and close requests into `input`. With Wait::key
  // or Wait::line it blocks until at least one key, text or close request has arrived, or, when
  // `wake_after_ms` is not negative, until that many milliseconds have passed; it returns false
  // only when it returns for the time. With Wait::none it never blocks.
  virtual bool pump(Wait wait, Input& input, int wake_after_ms) = 0;

  // The keys that mean something at the drill's next key waits, stated before them, for a host
  // that offers buttons for them; its texts last as long as the program. Other hosts ignore it.
  virtual void offer_keys(const KeyOffer& offer) { static_cast<void>(offer); }

  // The prompt that the drill's next waits belong to, stated before them, for a host that shows
  // something beside one prompt (the self-check marks, the tally). Other hosts ignore it.
  virtual void state_prompt(Prompt prompt) { static_cast<void>(prompt); }

  // What the screen says, at the start of every wait, after the wait's first present(); for a
  // host that puts it into words. Other hosts ignore it.
  virtual void state_screen(const ScreenStatement& screen) { static_cast<void>(screen); }

  // The exercise whose board the drill is about to draw, for a host that needs its numbers (a
  // worksheet, an answer typed in). Other hosts ignore it.
  virtual void state_exercise(const ExerciseStatement& exercise) { static_cast<void>(exercise); }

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
