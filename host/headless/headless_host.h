// A host with no window: keys come from a script, each at the moment it names, and the screen is
// looked at in memory at every wait and, for checks, at every hand-over. The replay tool, the
// tests and the fuzzers stand on it.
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

// One step of a key script: a key press, text typed through an input method, or the window's
// close request, and the moment it arrives.
struct Arrival {
  enum class Kind { key, text, close };
  // At the next wait (a script's keys); between two statements, as a key pressed while the drill
  // works; or together with the arrival after it, as keys typed in one burst.
  enum class When { next_wait, next_statement, with_next };
  Kind kind = Kind::key;
  std::string text;  // the key's text, or UTF-8 (possibly malformed) from an input method
  When when = When::next_wait;
};

// Turns script tokens into keys: one character is that key ("1", "y"); {Enter}, {Esc}, {BS},
// {Tab}, {Space}, {Up}, {Down}, {Left}, {Right} those keys; {Close} the window's close request;
// {GiveUp} answer mode's わからない (kGiveUpKey);
// a longer token is typed a character at a time, and a character outside ASCII ("２") arrives as
// input-method text. Returns false, with `error` set, for a token like "{Foo}".
bool parse_script(const std::vector<std::string>& tokens, std::vector<Arrival>& keys,
                  std::string& error);

// What the host hands to an observer at every wait.
struct WaitView {
  std::uint64_t number = 0;  // 1 for the first wait
  rt::Wait kind = rt::Wait::key;
  // What the screen says: its text layer and its lines.
  const rt::ScreenStatement& words;
  rt::Frame frame;          // the picture the learner sees
  std::uint64_t beeps = 0;  // beeps so far
  rt::KeyOffer offer{};     // the keys that mean something at a key wait
  // The prompt the wait belongs to, as the drill stated it.
  rt::Prompt prompt = rt::Prompt::none;
  // The exercise the drill stated last, valid during the call; nullptr before the first.
  const rt::ExerciseStatement* exercise = nullptr;
};

// Thrown from pump() when the drill waits and the script has no key left.
struct KeysExhausted {};

class HeadlessHost : public rt::Host {
 public:
  using Observer = std::function<void(const WaitView&)>;
  // Called at every hand-over, waits and the ones between statements alike, before anything due
  // is delivered: where checks of the runtime's state belong.
  using HandOverObserver = std::function<void(rt::Wait wait, const rt::Input& input)>;
  // Gives the next arrival of a script, or nothing at its end.
  using KeySource = std::function<std::optional<Arrival>()>;

  // A host that feeds `keys` one at a time, each at its moment. Without a clock it reads the real
  // one.
  explicit HeadlessHost(std::vector<Arrival> keys, std::optional<double> clock_seconds = {});
  // The same with arrivals taken from a source as they are needed, so that a long script never
  // has to be held in memory.
  explicit HeadlessHost(KeySource keys, std::optional<double> clock_seconds = {});

  // Called at every wait, before the next key is given.
  void set_observer(Observer observer) { observer_ = std::move(observer); }
  void set_hand_over_observer(HandOverObserver observer) {
    hand_over_observer_ = std::move(observer);
  }
  // Lets arrivals marked for the next statement come between statements. Without it the source
  // is asked for the next arrival only when the drill waits, as a script's keys all are, so that
  // it learns the moment each key is taken.
  void set_timed(bool timed) { timed_ = timed; }

  // The host's side of the runtime. At a wait the next arrival is delivered, with those that come
  // together with it; between statements only one meant for that moment is.
  void present(const rt::Frame& frame, const rt::Rect&) override { frame_ = frame; }
  bool pump(rt::Wait wait, rt::Input& input, int wake_after_ms) override;
  void offer_keys(const rt::KeyOffer& offer) override { offer_ = offer; }
  void state_prompt(rt::Prompt prompt) override { prompt_ = prompt; }
  void state_screen(const rt::ScreenStatement& words) override { words_ = &words; }
  void state_exercise(const rt::ExerciseStatement& exercise) override;
  void beep() override { ++beeps_; }
  double clock_seconds() override;
  void program_ended(int exit_code, std::string_view fault_utf8) override;

  // Counts of the run so far, in 64 bits so that no soak can overflow them: beeps asked for, waits
  // observed and script keys handed to the runtime.
  std::uint64_t beeps() const { return beeps_; }
  std::uint64_t waits() const { return waits_; }
  std::uint64_t keys_given() const { return keys_given_; }
  // How often the runtime said the program ended (once, when all is well), and with what.
  int ends() const { return ends_; }
  int exit_code() const { return exit_code_; }
  // The fault text, empty unless the program ended in a fault.
  const std::string& fault_text() const { return fault_text_; }
  // True once a close request has been delivered.
  bool close_sent() const { return close_sent_; }

 protected:
  // Offered each arrival before it is delivered: true when the host takes it for itself (answer
  // mode's entry does), having put into `input` what the drill is to see, if anything. A wait goes
  // on until an arrival reaches the drill.
  virtual bool take(const Arrival& arrival, rt::Input& input) {
    static_cast<void>(arrival);
    static_cast<void>(input);
    return false;
  }

 private:
  void deliver(const Arrival& arrival, rt::Input& input);

  KeySource keys_;
  std::optional<double> clock_;
  std::optional<Arrival> pending_;
  const rt::ScreenStatement* words_ = nullptr;  // the wait's, until the wait's observer is called
  rt::Frame frame_{};
  rt::KeyOffer offer_{};
  rt::Prompt prompt_ = rt::Prompt::none;
  // The last exercise stated, its texts held in `exercise_texts_`.
  std::optional<rt::ExerciseStatement> exercise_;
  std::string exercise_texts_[4];
  Observer observer_;
  HandOverObserver hand_over_observer_;
  std::uint64_t beeps_ = 0;
  std::uint64_t waits_ = 0;
  std::uint64_t keys_given_ = 0;
  int ends_ = 0;
  int exit_code_ = -1;
  bool close_sent_ = false;
  bool timed_ = false;
  std::string fault_text_;
};

// How a headless run ended.
struct RunResult {
  enum class End { exit, fault, keys };
  End end = End::exit;
  int exit_code = 0;
};

// Runs a main routine on a fresh runtime over `host` until it ends or the keys run out; the
// runtime draws its random values from `random` when one is given.
RunResult run(HeadlessHost& host, const std::function<void(rt::Runtime&)>& main_routine,
              rt::RandomSource* random = nullptr);

// Runs the drill itself.
RunResult run_drill(HeadlessHost& host);

}  // namespace headless
