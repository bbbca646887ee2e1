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

struct PlayOptions {
  double clock = 100;
  bool frames = false;
  // Values handed out in place of the generator's, in order; after the last, a generator of its
  // own with a fixed seed.
  std::vector<float> random;
};

// Plays the key script (tokens as the replay tool takes them).
inline Session play(const std::vector<std::string>& tokens, const PlayOptions& options = {}) {
  std::vector<headless::ScriptKey> keys;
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
    c.text = view.screen.text_layer();
    c.vars = drill_seen->vars();
    c.cursor_col = view.screen.cursor_col();
    c.cursor_row = view.screen.cursor_row();
    c.text_color = runtime_seen->text_color();
    if (options.frames) rt::compose(view.screen, c.frame);
    session.waits.push_back(std::move(c));
  });
  std::deque<float> stub(options.random.begin(), options.random.end());
  rt::Random after_stub;
  after_stub.seed(1);
  session.result = headless::run(host, [&](rt::Runtime& runtime) {
    if (!stub.empty()) {
      runtime.replace_random([&stub, &after_stub]() -> float {
        if (stub.empty()) return after_stub.next_unit();
        const float r = stub.front();
        stub.pop_front();
        return r;
      });
    }
    drill::Drill drill(runtime);
    drill_seen = &drill;
    runtime_seen = &runtime;
    drill.BAS_MAIN();
  });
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
inline std::string sj(std::string_view utf8) { return sjis::from_utf8(utf8); }

}  // namespace testing_drill
