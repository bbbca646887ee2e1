// The browser host: runs the drill inside a web page, with the canvas, keys, buttons and beep of
// the page's script (its bridge, page/bridge.js) on the other side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/answers/session.h"
#include "runtime/host.h"
#include "runtime/input.h"

namespace web {

class WebHost final : public rt::Host {
 public:
  WebHost();

  // Converts the frame's changed rows to canvas pixels and puts them onto the canvas.
  void present(const rt::Frame& frame, const rt::Rect& changed) override;
  // Takes what the page has queued; yields to the browser now and then while the drill runs, and
  // sleeps until the next input event while it waits.
  bool pump(rt::Wait wait, rt::Input& input, int wake_after_ms) override;
  // Keeps the keys that the next key waits offer; the page's buttons show them when one begins.
  void offer_keys(const rt::KeyOffer& offer) override;
  // Keeps the prompt of the next waits; the page's tally and self-check marks learn it when one
  // begins. The session of answer mode follows it, and at the end prompt finishes the round.
  void state_prompt(rt::Prompt prompt) override;
  // The exercise for answer mode and the page's progress ("3／10"); at a round's first, the
  // level and the count for the page's link to the worksheet of the round.
  void state_exercise(const rt::ExerciseStatement& exercise) override;
  // Keeps the screen's words; the page's live region gets them when they changed.
  void state_screen(const rt::ScreenStatement& screen) override;
  // A short soft tone, once the learner has touched the page.
  void beep() override;
  // Local time of day from the browser's clock.
  double clock_seconds() override;
  // Shows the last screen dimmed (or the fault dialog over it) and drops the drill's stack,
  // returning to the browser's event loop: a page cannot end its process, so this never returns.
  [[noreturn]] void program_ended(int exit_code, std::string_view fault_utf8) override;

 private:
  // Moves the page's queued keys and texts into the runtime's queue, as many as it has room for
  // and at most `most`.
  void take_events(rt::Input& input, std::size_t most = rt::Input::kCapacity);
  // At the start of a wait: tells the page the keys it offers and the screen in words, each only
  // when it changed since the last wait.
  void describe_wait(rt::Wait wait);
  // True while answer mode is on (the page's switch) and the hint line takes the answer.
  bool answering() const;
  // At the hint line in answer mode: hands the page's queued keys to the entry, and the drill
  // Enter once the answer is submitted.
  void take_answer_events(rt::Input& input);
  // Tells the page answer mode's state when it changed: the progress, the entry, the mark.
  void show_answers();
  // At the end prompt: the round as kept, to the page, which shows and keeps it; a round of the
  // page's self-check marks instead when no answer was marked, none when neither.
  void finish_round();
  // Hands the page the beep's samples, once: after the first frame is on the canvas, so that
  // making them does not delay it, or at a beep that comes before it.
  void send_tone();

  // The frame on the canvas, in canvas pixels: made at the first present, without being cleared
  // first, since that present converts every row (nothing is on the canvas before it).
  std::unique_ptr<std::uint32_t[]> rgba_;
  rt::Wait shown_wait_ = rt::Wait::none;
  rt::KeyOffer offer_{};       // as the drill last stated it
  std::string shown_offer_;    // as the page was last told it
  std::string reading_;        // the screen's lines as the drill's last wait stated them
  std::string shown_reading_;  // the screen's lines as the page was last told them
  bool offer_sent_ = false;
  bool tone_sent_ = false;
  rt::Prompt prompt_ = rt::Prompt::none;        // as the drill last stated it
  rt::Prompt shown_prompt_ = rt::Prompt::none;  // as the page was last told it
  double last_yield_ms_ = 0;
  answers::Session session_;
  double seed_s_ = -1;         // the clock as the drill last read it, to seed a round
  std::string shown_answers_;  // the session's state as the page was last told it
};

}  // namespace web
