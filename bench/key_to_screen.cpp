// factor-drill-key-bench: how long the drill works after a key, from the moment the key reaches
// the runtime to its next wait, on the headless host, by the kind of wait the key was given at.
//   usage: factor-drill-key-bench [EXERCISES_PER_RUN] [RUNS]   (default 1000 10)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drill/drill.h"
#include "host/headless/headless_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the drill does after a key, by the statement whose hand-over waited for it.
std::string step_name(int line, const std::string& key, bool last_exercise) {
  switch (line) {
    case drill::kLineMenuKeyWait:
      return "menu key -> count prompt";
    case drill::kLineCountInput:
      return key == "\r" ? "Enter at the count -> first board and hint line"
                         : "digit at the count -> echo";
    case drill::kLineHintKeyWait:
      return "hint key -> answer and continue prompt";
    case drill::kLineContinueKeyWait:
      return last_exercise ? "last continue key -> end prompt"
                           : "continue key -> next board and hint line";
    case drill::kLineEndKeyWait:
      return "\"9\" at the end prompt -> menu";
    default:
      return "statement " + std::to_string(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int exercises = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  if (exercises < 1 || runs < 1) {
    std::fprintf(stderr, "usage: factor-drill-key-bench [EXERCISES_PER_RUN] [RUNS]\n");
    return 2;
  }
  // Each run: level "4", the count, two keys per exercise, "9" back to the menu; "1" at the end.
  std::vector<std::string> tokens;
  for (int r = 0; r < runs; ++r) {
    tokens.insert(tokens.end(), {"4", std::to_string(exercises), "{Enter}"});
    tokens.insert(tokens.end(), static_cast<std::size_t>(2 * exercises), "x");
    tokens.push_back(r + 1 < runs ? "9" : "1");
  }
  std::vector<headless::Arrival> keys;
  std::string error;
  if (!headless::parse_script(tokens, keys, error)) return 1;

  std::size_t next = 0;
  Clock::time_point key_given{};
  std::string pending_step;
  std::map<std::string, std::vector<double>> micros;
  const rt::Runtime* runtime = nullptr;
  const drill::Drill* drill = nullptr;
  headless::HeadlessHost host(
      [&]() -> std::optional<headless::Arrival> {
        if (next == keys.size()) return std::nullopt;
        const drill::Vars& v = drill->vars();
        pending_step = step_name(runtime->current_line(), keys[next].text,
                                 v.I >= static_cast<drill::Count>(v.limit));
        key_given = Clock::now();
        return keys[next++];
      },
      100.0);
  host.set_observer([&](const headless::WaitView&) {
    const Clock::time_point now = Clock::now();
    if (!pending_step.empty()) {
      micros[pending_step].push_back(
          std::chrono::duration<double, std::micro>(now - key_given).count());
    }
  });
  const headless::RunResult result = headless::run(host, [&](rt::Runtime& rt) {
    drill::Drill d(rt);
    runtime = &rt;
    drill = &d;
    d.BAS_MAIN();
  });
  if (result.end != headless::RunResult::End::exit) {
    std::fprintf(stderr, "the drill did not end as scripted\n");
    return 1;
  }
  std::printf("%-52s %8s %9s %9s %9s\n", "step", "samples", "median", "p99", "max");
  for (auto& entry : micros) {
    std::vector<double>& v = entry.second;
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
      return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    std::printf("%-52s %8zu %7.1fus %7.1fus %7.1fus\n", entry.first.c_str(), v.size(), at(0.5),
                at(0.99), v.back());
  }
  return 0;
}
