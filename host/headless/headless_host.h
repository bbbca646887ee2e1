// A host with no window: keys come from a script, and the screen is looked at in memory at every
// wait. The replay tool and the tests stand on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace headless {

// One step of a key script.
struct ScriptKey {
  enum class Kind { key, text, close };
  Kind kind = Kind::key;
  std::string text;  // the key's text, or UTF-8 typed through an input method
};

// Turns script tokens into keys: one character is that key ("1", "y"); {Enter}, {Esc}, {BS},
// {Tab}, {Space}, {Up}, {Down}, {Left}, {Right} those keys; {Close} the window's close request;
// a longer token is typed a character at a time, and a character outside ASCII ("２") arrives as
// input-method text. Returns false, with `error` set, for a token like "{Foo}".
bool parse_script(const std::vector<std::string>& tokens, std::vector<ScriptKey>& keys,
                  std::string& error);

// What the host hands to an observer at every wait.
struct WaitView {
  std::uint64_t number = 0;  // 1 for the first wait
  rt::Wait kind = rt::Wait::key;
  const rt::Screen& screen;
  std::uint64_t beeps = 0;  // beeps so far
};

// Thrown from pump() when the drill waits and the script has no key left.
struct KeysExhausted {};

class HeadlessHost : public rt::Host {
 public:
  using Observer = std::function<void(const WaitView&)>;
  // Gives the next key of a script, or nothing at its end.
  using KeySource = std::function<std::optional<ScriptKey>()>;

  // A host that feeds `keys` one at a time, each when the drill waits with nothing queued.
  // Without a clock it reads the real one.
  explicit HeadlessHost(std::vector<ScriptKey> keys, std::optional<double> clock_seconds = {});
  // The same with keys taken from a source as they are needed, so that a long script never has
  // to be held in memory.
  explicit HeadlessHost(KeySource keys, std::optional<double> clock_seconds = {});

  // Called at every wait, before the next key is given.
  void set_observer(Observer observer) { observer_ = std::move(observer); }

  // The host's side of the runtime.
  void pump(rt::Wait wait, const rt::Screen& screen, rt::Input& input) override;
  void beep() override { ++beeps_; }
  double clock_seconds() override;
  void program_ended(int exit_code, std::string_view fault_utf8) override;

  // Counts of the run so far, in 64 bits so that no soak can overflow them: beeps asked for, waits
  // observed and script keys handed to the runtime.
  std::uint64_t beeps() const { return beeps_; }
  std::uint64_t waits() const { return waits_; }
  std::uint64_t keys_given() const { return keys_given_; }
  // The fault text, empty unless the program ended in a fault.
  const std::string& fault_text() const { return fault_text_; }

 private:
  KeySource keys_;
  std::optional<double> clock_;
  Observer observer_;
  std::uint64_t beeps_ = 0;
  std::uint64_t waits_ = 0;
  std::uint64_t keys_given_ = 0;
  std::string fault_text_;
};

// How a headless run ended.
struct RunResult {
  enum class End { exit, fault, keys };
  End end = End::exit;
  int exit_code = 0;
};

// Runs a main routine on a fresh runtime over `host` until it ends or the keys run out.
RunResult run(HeadlessHost& host, const std::function<void(rt::Runtime&)>& main_routine);

// Runs the drill itself.
RunResult run_drill(HeadlessHost& host);

}  // namespace headless
