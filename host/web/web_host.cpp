// The browser host's side in C++: frames in the palette's colours, the queue of page events, the
// runtime's key texts and tone handed to the page, and the Asyncify sleeps that let the drill's
// straight-line code wait inside a web page.
#include "host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstring>
#include <utility>

#include "host/answers/json.h"
#include "runtime/input.h"
#include "runtime/screen.h"
#include "runtime/tone.h"

namespace {

// While the drill runs without waiting, the page gets a turn this often, so that it never freezes.
constexpr double kYieldEveryMs = 8;
// A wait looks at the event queue this soon even without a wake-up, in case one went astray;
// the page lengthens the interval while nothing happens.
constexpr int kWakeFallbackMs = 100;
// Longest key or typed text taken from the page, in UTF-8 bytes with the closing NUL.
constexpr int kEventBytes = 128;
// The rate of the tone's samples handed to the page; the browser converts them to its own.
constexpr int kToneRateHz = 48000;

// The keys that are not printable characters, by the browser's names (KeyboardEvent.key), with
// their texts for the runtime. The page takes these and the printable characters, no others.
struct NamedKey {
  const char* browser_name;
  const char* text;
};
constexpr NamedKey kNamedKeys[] = {
    {"Enter", rt::keys::kEnter},      {"Backspace", rt::keys::kBackspace},
    {"Escape", rt::keys::kEscape},    {"Tab", rt::keys::kTab},
    {"ArrowRight", rt::keys::kRight}, {"ArrowLeft", rt::keys::kLeft},
    {"ArrowUp", rt::keys::kUp},       {"ArrowDown", rt::keys::kDown},
};

// The calls into the page, all to its one object, the bridge (Page, page/bridge.js), which hands
// each to the part of the page that does the work. The program's memory is read here, so that
// the page needs none of Emscripten's names.
// clang-format off
EM_JS(void, page_present,
      (const void* rgba, int width_px, int height_px, int first_row, int row_count),
      { Page.present(HEAPU8, rgba, width_px, height_px, first_row, row_count); });
EM_JS(void, page_add_key, (const char* browser_name, const char* text),
      { Page.addKey(UTF8ToString(browser_name), UTF8ToString(text)); });
EM_JS(void, page_set_tone, (const float* samples, int count, int rate_hz),
      { Page.setTone(HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate_hz); });
EM_JS(void, page_show_wait, (int kind), { Page.showWait(kind); });
EM_JS(void, page_show_prompt, (const char* name, int bytes),
      { Page.showPrompt(UTF8ToString(name, bytes)); });
EM_JS(int, page_has_event, (), { return Page.hasEvent() ? 1 : 0; });
// The oldest event's kind (0 for none), its text written into `buffer`.
EM_JS(int, page_take_event, (char* buffer, int capacity), {
  const event = Page.takeEvent();
  if (event === undefined) return 0;
  stringToUTF8(event.text, buffer, capacity);
  return event.kind;
});
EM_JS(void, page_offer_keys, (const char* keys, int bytes),
      { Page.offerKeys(UTF8ToString(keys, bytes)); });
EM_JS(void, page_read_screen, (const char* lines, int bytes),
      { Page.readScreen(UTF8ToString(lines, bytes)); });
EM_JS(void, page_state_round, (int level, double count), { Page.noteRound(level, count); });
EM_JS(void, page_beep, (), { Page.beep(); });
EM_JS(int, page_answers_on, (), { return Page.answersOn() ? 1 : 0; });
EM_JS(void, page_show_answers, (const char* json, int bytes),
      { Page.showAnswers(UTF8ToString(json, bytes)); });
EM_JS(void, page_round_ended, (const char* json, int bytes),
      { Page.roundEnded(UTF8ToString(json, bytes)); });
// The self-check tally's counts of the round, into `right` and `wrong`.
EM_JS(void, page_tally_counts, (int* right, int* wrong), {
  const counts = Page.tallyCounts();
  HEAP32[right >> 2] = counts.right;
  HEAP32[wrong >> 2] = counts.wrong;
});
EM_JS(double, page_clock_seconds, (), { return Page.clockSeconds(); });
EM_JS(void, page_end, (int exit_code, const char* fault, int fault_bytes),
      { Page.end(exit_code, UTF8ToString(fault, fault_bytes)); });
// The two waits, which Asyncify suspends the drill's stack for (they are its imports that sleep,
// in CMakeLists.txt). Resumes after one turn of the browser's event loop:
EM_JS(void, page_yield, (), {
  Asyncify.handleSleep((wakeUp) => Page.nextTurn().then(() => Page.resume(wakeUp)));
});
// Resumes once an input event is waiting:
EM_JS(void, page_wait_event, (int fallback_ms), {
  Asyncify.handleSleep((wakeUp) => Page.nextEvent(fallback_ms).then(() => Page.resume(wakeUp)));
});
// clang-format on

// Kinds of event that page_take_event reports, as the page's input.js numbers them.
enum class PageEvent { none = 0, key = 1, text = 2 };

// The pad's わからない, as its button's key.
constexpr std::string_view kGiveUpKey = "わからない";

// Seconds on a steady clock, for the round's time.
double steady_seconds() {
  return emscripten_get_now() / 1000.0;
}

// Wait kinds as the page's button rows know them.
int wait_kind(rt::Wait wait) {
  return wait == rt::Wait::line ? 2 : 1;
}

}  // namespace

namespace web {

WebHost::WebHost() : last_yield_ms_(emscripten_get_now()) {
  // The page's key table and beep (send_tone) come from the runtime's, so that both hosts share
  // one of each.
  for (const NamedKey& key : kNamedKeys) page_add_key(key.browser_name, key.text);
}

void WebHost::send_tone() {
  if (tone_sent_) return;
  tone_sent_ = true;
  const std::vector<float> tone = rt::tone_samples(kToneRateHz);
  page_set_tone(tone.data(), static_cast<int>(tone.size()), kToneRateHz);
}

bool WebHost::pump(rt::Wait wait, rt::Input& input, int) {
  if (wait == rt::Wait::none) {
    // Between statements the page cannot have anything new unless it got a turn: only every few
    // milliseconds of running does it get one.
    if (emscripten_get_now() - last_yield_ms_ < kYieldEveryMs) return true;
    page_yield();
    last_yield_ms_ = emscripten_get_now();
    // In answer mode keys wait in the page's queue until the drill waits, as the desktop's do:
    // keys typed ahead of the hint line reach its entry, not the drill.
    if (page_answers_on() == 0) take_events(input);
    return true;
  }
  describe_wait(wait);
  if (wait != shown_wait_) {
    page_show_wait(wait_kind(wait));
    shown_wait_ = wait;
  }
  if (prompt_ != shown_prompt_) {
    shown_prompt_ = prompt_;
    const std::string_view name = rt::prompt_name(prompt_);
    page_show_prompt(name.data(), static_cast<int>(name.size()));
  }
  show_answers();
  // The page's cursor does not blink, so a wait ends only for an event. At the hint line in
  // answer mode the keys go to the entry until the answer is submitted.
  for (;;) {
    while (page_has_event() == 0) page_wait_event(kWakeFallbackMs);
    if (wait != rt::Wait::key || !answering()) break;
    take_answer_events(input);
    show_answers();
    if (!input.empty()) break;
  }
  last_yield_ms_ = emscripten_get_now();
  // In answer mode a key wait takes one key, the rest staying for the waits after it.
  const bool one_key = wait == rt::Wait::key && page_answers_on() != 0;
  take_events(input, one_key ? 1 : rt::Input::kCapacity);
  return true;
}

bool WebHost::answering() const {
  return session_.taking_answer() && page_answers_on() != 0;
}

void WebHost::take_answer_events(rt::Input& input) {
  char text[kEventBytes];
  while (session_.taking_answer()) {
    const auto kind = static_cast<PageEvent>(page_take_event(text, kEventBytes));
    if (kind == PageEvent::none) return;
    const answers::Step step = kind == PageEvent::text ? session_.text(text)
                               : text == kGiveUpKey    ? session_.give_up()
                                                       : session_.key(text);
    if (step == answers::Step::submitted) {
      input.push_key(std::string(answers::Session::kSubmitKey));
      return;
    }
  }
}

void WebHost::show_answers() {
  std::string json = answers::session_json(session_);
  if (json == shown_answers_) return;
  page_show_answers(json.data(), static_cast<int>(json.size()));
  shown_answers_ = std::move(json);
}

void WebHost::state_prompt(rt::Prompt prompt) {
  prompt_ = prompt;
  session_.prompt_stated(prompt, steady_seconds());
  if (session_.has_new_finished()) finish_round();
}

void WebHost::state_exercise(const rt::ExerciseStatement& exercise) {
  if (exercise.place == 1) page_state_round(exercise.level, exercise.count);
  session_.exercise_stated(answers::exercise_of(exercise), answers::local_time_now(),
                           steady_seconds());
}

void WebHost::finish_round() {
  session_.take_finished();
  answers::RoundRecord round = *session_.finished();
  if (round.right + round.wrong == 0) {
    int right = 0;
    int wrong = 0;
    page_tally_counts(&right, &wrong);
    if (right + wrong == 0) return;
    round.scoring = answers::Scoring::self_check;
    round.right = std::min(right, round.count);
    round.wrong = std::min(wrong, round.count - round.right);
  }
  // The round's set: the clock's whole seconds that seeded it, which the page shows as its set.
  if (seed_s_ >= 0 && seed_s_ < 86400 && seed_s_ == static_cast<int>(seed_s_)) {
    round.set = static_cast<int>(seed_s_);
  }
  const std::string json = answers::round_json(round);
  page_round_ended(json.data(), static_cast<int>(json.size()));
}

void WebHost::offer_keys(const rt::KeyOffer& offer) {
  offer_ = offer;
}

void WebHost::describe_wait(rt::Wait wait) {
  // The offer as the page reads it: "*" for any key, else a line of key, tab, meaning per key.
  if (wait == rt::Wait::key) {
    std::string keys;
    if (offer_.any_key) {
      keys = "*";
    } else {
      for (const rt::KeyChoice& choice : offer_.keys) {
        keys.append(choice.key).append("\t").append(choice.meaning).append("\n");
      }
    }
    if (!offer_sent_ || keys != shown_offer_) {
      page_offer_keys(keys.data(), static_cast<int>(keys.size()));
      shown_offer_ = std::move(keys);
      offer_sent_ = true;
    }
  }
  if (reading_ != shown_reading_) {
    page_read_screen(reading_.data(), static_cast<int>(reading_.size()));
    shown_reading_ = reading_;
  }
}

void WebHost::state_screen(const rt::ScreenStatement& screen) {
  reading_.clear();
  for (const std::string& line : screen.lines()) reading_.append(line).append("\n");
}

void WebHost::take_events(rt::Input& input, std::size_t most) {
  char text[kEventBytes];
  // Only as many as the runtime's queue has room for: the rest wait in the page's queue for the
  // next look, as the desktop keeps back what its window sent, so a burst of keys loses none.
  for (std::size_t taken = 0; taken < most && input.size() < rt::Input::kCapacity; ++taken) {
    const auto kind = static_cast<PageEvent>(page_take_event(text, kEventBytes));
    if (kind == PageEvent::none) return;
    if (kind == PageEvent::key) {
      input.push_key(text);
    } else {
      input.push_text(text);
    }
  }
}

void WebHost::present(const rt::Frame& frame, const rt::Rect& changed) {
  // Only the band of rows that changed is converted and sent: a key that echoes one digit sends
  // 20 rows, not 500.
  const int first_row = changed.y_px;
  const int end_row = changed.y_px + changed.h_px;
  // Canvas pixels are R, G, B, A bytes: on little-endian WebAssembly one 0xAABBGGRR word each.
  std::uint32_t lookup[16];
  for (std::size_t i = 0; i < frame.colors->size(); ++i) {
    const std::uint32_t rgb = (*frame.colors)[i];
    lookup[i] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
  }
  if (rgba_ == nullptr) {
    rgba_.reset(new std::uint32_t[static_cast<std::size_t>(rt::kWidthPx) * rt::kHeightPx]);
  }
  // Plain pointers, so that the compiler need not reload the storage at every pixel.
  const std::uint8_t* from = frame.pixels();
  std::uint32_t* to = rgba_.get();
  const std::size_t end = static_cast<std::size_t>(end_row) * rt::kWidthPx;
  // Four palette pixels at a time, read as one word: a quarter of the loop's turns, which counts
  // at the first frame, whose 320,000 pixels run before the browser has optimised the code.
  std::size_t i = static_cast<std::size_t>(first_row) * rt::kWidthPx;
  for (; i + 4 <= end; i += 4) {
    std::uint32_t four;
    std::memcpy(&four, from + i, sizeof four);
    to[i] = lookup[four & 15];
    to[i + 1] = lookup[four >> 8 & 15];
    to[i + 2] = lookup[four >> 16 & 15];
    to[i + 3] = lookup[four >> 24 & 15];
  }
  for (; i < end; ++i) to[i] = lookup[from[i] & 15];
  page_present(rgba_.get(), rt::kWidthPx, rt::kHeightPx, first_row, end_row - first_row);
  send_tone();
}

void WebHost::beep() {
  send_tone();
  page_beep();
}

double WebHost::clock_seconds() {
  seed_s_ = page_clock_seconds();
  return seed_s_;
}

void WebHost::program_ended(int exit_code, std::string_view fault_utf8) {
  page_end(exit_code, fault_utf8.data(), static_cast<int>(fault_utf8.size()));
  // The drill's stack is dropped and the browser's event loop goes on with the page; nothing
  // calls into the program after this. Ending by unwinding rather than by a wait that never
  // resumes keeps the end and the faults out of Asyncify's rewriting (see CMakeLists.txt).
  emscripten_unwind_to_js_event_loop();
}

}  // namespace web
