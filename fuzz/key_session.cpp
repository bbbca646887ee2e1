// The whole drill driven by arbitrary key events, checked before every statement and at every
// wait.
#include <cmath>
#include <string>

#include "drill/drill.h"
#include "fuzz/key_stream.h"
#include "fuzz/screen_checks.h"
#include "fuzz/sessions.h"
#include "runtime/runtime.h"
#include "tests/runtime_probe.h"

namespace fuzz {
namespace {

// The clock that seeds the exercises: fixed, so that a finding replays.
constexpr double kClockSeconds = 43210;
// The most statements between two waits. One exercise, from a key to the next wait, runs about a
// hundred; a run that goes on far longer without waiting is stuck.
constexpr int kMaxStatementsBetweenWaits = 20000;
// Text rows that the drill writes: the menu from row 3, the continue and end prompts on row 23.
constexpr int kFirstTextRow = 3;
constexpr int kLastTextRow = 23;

// The checks of every hand-over: those of the runtime's state always, those of the screen after
// it changed.
class Checks {
 public:
  // The runtime and drill to look at, from the start of the drill's main routine.
  void watch(const rt::Runtime& runtime, const drill::Drill& drill) {
    runtime_ = &runtime;
    drill_ = &drill;
  }

  void check(rt::Wait wait, const rt::Input& input) {
    if (wait == rt::Wait::none) {
      if (++statements_ > kMaxStatementsBetweenWaits) fail("no wait for a long run of statements");
    } else {
      statements_ = 0;
      ++waits_;
      if (!input.empty()) fail("blocks for an event with keys queued");
    }
    if (!runtime_) return;
    const rt::Screen& screen = rt::RuntimeProbe::screen(*runtime_);
    if (runtime_->stack_depth() != 0) {
      fail(std::to_string(runtime_->stack_depth()) + " texts left on the operand stack");
    }
    if (runtime_->gosub_depth() > 1)
      fail("GOSUB " + std::to_string(runtime_->gosub_depth()) + " deep");
    if (screen.version() != checked_version_) {
      // The screen's checks cost a pass over the text layer: only after it changed.
      checked_version_ = screen.version();
      if (const std::string p = screen_problem(screen); !p.empty()) fail(p);
      for (int r = 0; r < rt::kRows; ++r) {
        if (r >= kFirstTextRow && r <= kLastTextRow) continue;
        for (int c = 0; c < rt::kColumns; ++c) {
          if (screen.cell(c, r).written) fail("text written on row " + std::to_string(r));
        }
      }
    }
    const drill::Vars& v = drill_->vars();
    for (const float x : {v.NUM, v.limit, v.A1, v.A2, v.P1, v.P2, v.BAI, v.BAI1, v.BAE}) {
      if (!std::isfinite(x)) fail("a drill number is not finite");
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw Finding{what + " (statement " + std::to_string(runtime_ ? runtime_->current_line() : 0) +
                  ", wait " + std::to_string(waits_) + ")"};
  }

  const rt::Runtime* runtime_ = nullptr;
  const drill::Drill* drill_ = nullptr;
  std::uint64_t checked_version_ = ~std::uint64_t{0};
  int statements_ = 0;
  int waits_ = 0;
};

}  // namespace

std::string play_keys(const std::uint8_t* data, std::size_t size) {
  KeyStream stream(data, size);
  headless::HeadlessHost host([&stream] { return stream.next(); }, kClockSeconds);
  host.set_timed(true);
  Checks checks;
  host.set_hand_over_observer(
      [&checks](rt::Wait wait, const rt::Input& input) { checks.check(wait, input); });
  std::string end_key;
  try {
    const headless::RunResult result = headless::run(host, [&](rt::Runtime& runtime) {
      drill::Drill drill(runtime);
      checks.watch(runtime, drill);
      try {
        drill.BAS_MAIN();
      } catch (const rt::ProgramEnd&) {
        end_key = drill.vars().D;
        throw;
      }
    });
    // Waiting for the next key when the bytes ran out is as it should be.
    if (result.end == headless::RunResult::End::keys) return {};
    if (!host.fault_text().empty()) return "fault: " + host.fault_text();
    if (result.exit_code != 0 || host.exit_code() != 0) {
      return "ended with exit code " + std::to_string(result.exit_code);
    }
    if (!host.close_sent() && end_key != "1") return "ended without \"1\" or a close request";
  } catch (const Finding& f) {
    return f.message;
  }
  return {};
}

}  // namespace fuzz
