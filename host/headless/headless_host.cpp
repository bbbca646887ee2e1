// The headless host: scripted keys in, the screen observed at every wait.
#include "host/headless/headless_host.h"

#include <algorithm>

#include "drill/drill.h"
#include "host/headless/answer_host.h"
#include "runtime/clock.h"

namespace headless {
namespace {

struct NamedKey {
  std::string_view name;
  Arrival key;
};

const NamedKey kNamedKeys[] = {
    {"{Enter}", {Arrival::Kind::key, rt::keys::kEnter}},
    {"{Esc}", {Arrival::Kind::key, rt::keys::kEscape}},
    {"{BS}", {Arrival::Kind::key, rt::keys::kBackspace}},
    {"{Tab}", {Arrival::Kind::key, rt::keys::kTab}},
    {"{Space}", {Arrival::Kind::key, " "}},
    {"{Up}", {Arrival::Kind::key, rt::keys::kUp}},
    {"{Down}", {Arrival::Kind::key, rt::keys::kDown}},
    {"{Left}", {Arrival::Kind::key, rt::keys::kLeft}},
    {"{Right}", {Arrival::Kind::key, rt::keys::kRight}},
    {"{Close}", {Arrival::Kind::close, ""}},
    {"{GiveUp}", {Arrival::Kind::key, kGiveUpKey}},
};

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
std::size_t utf8_length(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool parse_script(const std::vector<std::string>& tokens, std::vector<Arrival>& keys,
                  std::string& error) {
  for (const std::string& token : tokens) {
    if (token.size() > 2 && token.front() == '{' && token.back() == '}') {
      bool found = false;
      for (const NamedKey& named : kNamedKeys) {
        if (named.name == token) {
          keys.push_back(named.key);
          found = true;
          break;
        }
      }
      if (!found) {
        error = "unknown key " + token;
        return false;
      }
      continue;
    }
    for (std::size_t i = 0; i < token.size();) {
      const std::size_t n =
          std::min(utf8_length(static_cast<unsigned char>(token[i])), token.size() - i);
      const std::string ch = token.substr(i, n);
      const bool ascii = n == 1 && static_cast<unsigned char>(ch[0]) < 0x80;
      keys.push_back({ascii ? Arrival::Kind::key : Arrival::Kind::text, ch});
      i += n;
    }
  }
  return true;
}

HeadlessHost::HeadlessHost(std::vector<Arrival> keys, std::optional<double> clock_seconds)
    : clock_(clock_seconds) {
  keys_ = [keys = std::move(keys), next = std::size_t{0}]() mutable -> std::optional<Arrival> {
    if (next == keys.size()) return std::nullopt;
    return keys[next++];
  };
}

HeadlessHost::HeadlessHost(KeySource keys, std::optional<double> clock_seconds)
    : keys_(std::move(keys)), clock_(clock_seconds) {}

void HeadlessHost::deliver(const Arrival& arrival, rt::Input& input) {
  ++keys_given_;
  switch (arrival.kind) {
    case Arrival::Kind::key:
      input.push_key(arrival.text);
      break;
    case Arrival::Kind::text:
      input.push_text(arrival.text);
      break;
    case Arrival::Kind::close:
      input.request_close();
      close_sent_ = true;
      break;
  }
}

bool HeadlessHost::pump(rt::Wait wait, rt::Input& input, int) {
  if (hand_over_observer_) hand_over_observer_(wait, input);
  // The runtime blocks only with nothing queued; should it ever, the queue is its to take first.
  const bool blocking = wait != rt::Wait::none && input.empty();
  if (blocking) {
    ++waits_;
    if (observer_ && words_) {
      observer_(WaitView{waits_, wait, *words_, frame_, beeps_, offer_, prompt_,
                         exercise_ ? &*exercise_ : nullptr});
    }
    words_ = nullptr;
  } else if (wait != rt::Wait::none || !timed_) {
    return true;
  }
  // Keys arrive at once whenever the drill waits, so a wait never ends for the time and the line
  // input's cursor is always seen shown.
  bool delivered = false;
  bool chained = false;
  for (;;) {
    if (!pending_) pending_ = keys_();
    if (!pending_) {
      if (blocking && !delivered) throw KeysExhausted{};
      return true;
    }
    // At a wait the first arrival is due whatever its moment; between statements only one meant
    // for the next statement is; an arrival marked "with the next" brings the next.
    const bool due =
        chained || (blocking ? !delivered : pending_->when == Arrival::When::next_statement);
    if (!due) return true;
    chained = pending_->when == Arrival::When::with_next;
    const bool taken = take(*pending_, input);
    if (!taken) deliver(*pending_, input);
    pending_.reset();
    // An arrival that the host took for itself ends no wait, unless it put a key in its place.
    if (!taken || !input.empty()) delivered = true;
    if (blocking && !delivered) continue;
    if (!chained) return true;
  }
}

void HeadlessHost::state_exercise(const rt::ExerciseStatement& exercise) {
  exercise_texts_[0] = exercise.p_text;
  exercise_texts_[1] = exercise.q_text;
  exercise_texts_[2] = exercise.a1_text;
  exercise_texts_[3] = exercise.a2_text;
  exercise_ = exercise;
  exercise_->p_text = exercise_texts_[0];
  exercise_->q_text = exercise_texts_[1];
  exercise_->a1_text = exercise_texts_[2];
  exercise_->a2_text = exercise_texts_[3];
}

double HeadlessHost::clock_seconds() {
  return clock_ ? *clock_ : rt::local_seconds_since_midnight();
}

void HeadlessHost::program_ended(int exit_code, std::string_view fault_utf8) {
  ++ends_;
  exit_code_ = exit_code;
  fault_text_ = std::string(fault_utf8);
}

RunResult run(HeadlessHost& host, const std::function<void(rt::Runtime&)>& main_routine,
              rt::RandomSource* random) {
  rt::Random generator;
  rt::Runtime runtime(host, random ? *random : generator);
  RunResult result;
  try {
    const int code = runtime.run([&] { main_routine(runtime); });
    result = {host.fault_text().empty() ? RunResult::End::exit : RunResult::End::fault, code};
  } catch (const KeysExhausted&) {
    result = {RunResult::End::keys, 3};
  }
  return result;
}

RunResult run_drill(HeadlessHost& host) {
  return run(host, [](rt::Runtime& runtime) {
    drill::Drill drill(runtime);
    drill.BAS_MAIN();
  });
}

}  // namespace headless
