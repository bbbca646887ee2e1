// The headless host: scripted keys in, the screen observed at every wait.
#include "host/headless/headless_host.h"

#include <algorithm>

#include "drill/drill.h"
#include "runtime/clock.h"

namespace headless {
namespace {

struct NamedKey {
  std::string_view name;
  ScriptKey key;
};

const NamedKey kNamedKeys[] = {
    {"{Enter}", {ScriptKey::Kind::key, rt::keys::kEnter}},
    {"{Esc}", {ScriptKey::Kind::key, rt::keys::kEscape}},
    {"{BS}", {ScriptKey::Kind::key, rt::keys::kBackspace}},
    {"{Tab}", {ScriptKey::Kind::key, rt::keys::kTab}},
    {"{Space}", {ScriptKey::Kind::key, " "}},
    {"{Up}", {ScriptKey::Kind::key, rt::keys::kUp}},
    {"{Down}", {ScriptKey::Kind::key, rt::keys::kDown}},
    {"{Left}", {ScriptKey::Kind::key, rt::keys::kLeft}},
    {"{Right}", {ScriptKey::Kind::key, rt::keys::kRight}},
    {"{Close}", {ScriptKey::Kind::close, ""}},
};

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
std::size_t utf8_length(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool parse_script(const std::vector<std::string>& tokens, std::vector<ScriptKey>& keys,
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
      keys.push_back({ascii ? ScriptKey::Kind::key : ScriptKey::Kind::text, ch});
      i += n;
    }
  }
  return true;
}

HeadlessHost::HeadlessHost(std::vector<ScriptKey> keys, std::optional<double> clock_seconds)
    : clock_(clock_seconds) {
  keys_ = [keys = std::move(keys), next = std::size_t{0}]() mutable -> std::optional<ScriptKey> {
    if (next == keys.size()) return std::nullopt;
    return keys[next++];
  };
}

HeadlessHost::HeadlessHost(KeySource keys, std::optional<double> clock_seconds)
    : keys_(std::move(keys)), clock_(clock_seconds) {}

void HeadlessHost::pump(rt::Wait wait, const rt::Screen& screen, rt::Input& input) {
  if (wait == rt::Wait::none || !input.empty()) return;
  ++waits_;
  if (observer_) observer_(WaitView{waits_, wait, screen, beeps_});
  const std::optional<ScriptKey> next = keys_();
  if (!next) throw KeysExhausted{};
  ++keys_given_;
  const ScriptKey& key = *next;
  switch (key.kind) {
    case ScriptKey::Kind::key:
      input.push_key(key.text);
      break;
    case ScriptKey::Kind::text:
      input.push_text(key.text);
      break;
    case ScriptKey::Kind::close:
      input.request_close();
      break;
  }
}

double HeadlessHost::clock_seconds() {
  return clock_ ? *clock_ : rt::local_seconds_since_midnight();
}

void HeadlessHost::program_ended(int, std::string_view fault_utf8) {
  fault_text_ = std::string(fault_utf8);
}

RunResult run(HeadlessHost& host, const std::function<void(rt::Runtime&)>& main_routine) {
  rt::Runtime runtime(host);
  try {
    const int code = runtime.run([&] { main_routine(runtime); });
    if (!host.fault_text().empty()) return {RunResult::End::fault, code};
    return {RunResult::End::exit, code};
  } catch (const KeysExhausted&) {
    return {RunResult::End::keys, 3};
  }
}

RunResult run_drill(HeadlessHost& host) {
  return run(host, [](rt::Runtime& runtime) {
    drill::Drill drill(runtime);
    drill.BAS_MAIN();
  });
}

}  // namespace headless
