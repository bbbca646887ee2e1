// Answer mode as a host plays it around the drill: the drill states each exercise and which
// prompt each wait is; at the hint line the learner's keys go to the entry instead of the drill,
// and once the answer is submitted the host hands the drill the key that ends the wait, and
// the answer is marked. At the end prompt the round is finished, to be shown, reported and kept.
#pragma once

#include <optional>
#include <string_view>

#include "host/answers/entry.h"
#include "host/answers/mark.h"
#include "host/answers/round.h"
#include "runtime/host.h"

namespace answers {

// The prompts of the drill's waits, as far as answer mode tells them apart.
enum class Prompt {
  menu,
  count,
  hint,  // the hint line: the answer is typed here
  next,  // the continue prompt under the shown answer
  end,   // the end prompt
};

// The last answer marked: what the learner gave, the mark, and the right pair.
struct Marked {
  Answer answer;
  Mark mark = Mark::wrong;
  std::array<std::string, 2> pair;
};

class Session {
 public:
  // The key that the host hands the drill when an answer is submitted: Enter, which ends the
  // hint line's wait like any key.
  static constexpr std::string_view kSubmitKey = "\r";

  // The set that the rounds are played with, when there is one.
  void use_set(std::optional<int> set) { set_ = set; }

  // The drill stated an exercise; its first begins a round, at `now` on the device's clock and
  // `steady_s` on a steady one.
  void exercise_stated(const Exercise& exercise, LocalTime now, double steady_s);
  // The drill stated the prompt of its next waits. At the end prompt a round that was played
  // is finished.
  void prompt_stated(rt::Prompt prompt, double steady_s);

  // True while the learner's keys belong to the entry: at the hint line, until an answer is
  // submitted.
  bool taking_answer() const { return prompt_ == rt::Prompt::hint && !answered_; }
  // The learner's key, text or わからない while taking the answer. On Step::submitted the answer
  // has been marked and the host hands the drill kSubmitKey.
  Step key(std::string_view text);
  Step text(std::string_view utf8);
  Step give_up();

  // What there is to show.
  rt::Prompt prompt() const { return prompt_; }
  const Entry& entry() const { return entry_; }
  // The exercise on the screen, from its statement until the round ends.
  const std::optional<Exercise>& exercise() const { return exercise_; }
  // The mark of the exercise on the screen, once its answer is submitted.
  const std::optional<Marked>& marked() const { return marked_; }
  const Round& round() const { return round_; }
  // The round that the end prompt finished, until the next begins.
  const std::optional<RoundRecord>& finished() const { return finished_; }
  // True once after a round finished: the host reports and keeps it, then calls take_finished.
  bool has_new_finished() const { return new_finished_; }
  void take_finished() { new_finished_ = false; }

 private:
  Step after(Step step);

  std::optional<int> set_;
  rt::Prompt prompt_ = rt::Prompt::none;
  Entry entry_;
  std::optional<Exercise> exercise_;
  std::optional<Marked> marked_;
  bool answered_ = false;
  Round round_;
  std::optional<RoundRecord> finished_;
  bool new_finished_ = false;
};

}  // namespace answers
