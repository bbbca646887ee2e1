// Plays the drill on the headless host and keeps what every wait showed, for the drill's tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drill/drill.h"
#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "runtime/frame.h"
#include "runtime/sjis.h"
#include "tests/runtime_probe.h"

namespace testing_drill {

// What one wait showed.
struct Capture {
  std::uint64_t number = 0;
  rt::Wait kind = rt::Wait::key;
  std::uint64_t beeps = 0;
  rt::TextLayer text{};
  drill::Vars vars;
  int cursor_col = 0;
  int cursor_row = 0;
  std::uint8_t text_color = 0;
  std::vector<std::uint8_t> frame;  // the composed picture, when asked for

  std::string row(int r) const { return headless::row_text(text, r); }
  std::string colors(int r) const { return headless::row_colors(text, r); }
  std::uint8_t pixel(int x_px, int y_px) const { return frame[y_px * rt::kWidthPx + x_px]; }
};

struct Session {
  std::vector<Capture> waits;
  headless::RunResult result;
  std::string fault;
  std::uint64_t beeps = 0;
};

// Hands out chosen values in order, then those of a generator of its own with a fixed seed; the
// drill's seed changes nothing.
class ChosenValues final : public rt::RandomSource {
 public:
  explicit ChosenValues(const std::vector<float>& values) : values_(values.begin(), values.end()) {
    after_.seed(1);
  }
  void seed(std::uint64_t) override {}
  float next_unit() override {
    if (values_.empty()) return after_.next_unit();
    const float r = values_.front();
    values_.pop_front();
    return r;
  }

 private:
  std::deque<float> values_;
  rt::Random after_;
};

struct PlayOptions {
  double clock = 100;
  bool frames = false;
  // Values handed out in place of the generator's, in order; after the last, a generator of its
  // own with a fixed seed.
  std::vector<float> random;
  // Where the exercise counter starts each run, in place of 1.
  drill::Count first_exercise = 1;
};

// Plays the key script (tokens as the replay tool takes them).
inline Session play(const std::vector<std::string>& tokens, const PlayOptions& options = {}) {
  std::vector<headless::Arrival> keys;
  std::string error;
  if (!headless::parse_script(tokens, keys, error)) throw std::runtime_error(error);
  headless::HeadlessHost host(std::move(keys), options.clock);
  Session session;
  const drill::Drill* drill_seen = nullptr;
  const rt::Runtime* runtime_seen = nullptr;
  host.set_observer([&](const headless::WaitView& view) {
    Capture c;
    c.number = view.number;
    c.kind = view.kind;
    c.beeps = view.beeps;
    c.text = view.words.text();
    c.vars = drill_seen->vars();
    c.cursor_col = rt::RuntimeProbe::screen(*runtime_seen).cursor_col();
    c.cursor_row = rt::RuntimeProbe::screen(*runtime_seen).cursor_row();
    c.text_color = runtime_seen->text_color();
    if (options.frames) {
      c.frame.assign(view.frame.pixels(), view.frame.pixels() + rt::kWidthPx * rt::kHeightPx);
    }
    session.waits.push_back(std::move(c));
  });
  ChosenValues chosen(options.random);
  session.result = headless::run(
      host,
      [&](rt::Runtime& runtime) {
        drill::Drill drill(runtime);
        drill.start_runs_at(options.first_exercise);
        drill_seen = &drill;
        runtime_seen = &runtime;
        drill.BAS_MAIN();
      },
      options.random.empty() ? nullptr : &chosen);
  session.fault = host.fault_text();
  session.beeps = host.beeps();
  return session;
}

// Repeats a token n times.
inline std::vector<std::string> repeat(const std::string& token, int n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), token);
}

// Joins token lists.
inline std::vector<std::string> keys(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Text as it shows in a row: UTF-8 source text.
inline std::string sj(std::string_view utf8) {
  return sjis::from_utf8(utf8);
}

}  // namespace testing_drill
