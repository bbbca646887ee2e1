// A round of exercises in answer mode: the exercises as the drill states them, the learner's
// answers and marks, the score as it goes, and the round as it is kept and reported at its end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/answers/entry.h"
#include "host/answers/mark.h"
#include "runtime/host.h"

namespace answers {

// One exercise as the drill states it: its place in the round, the round's count and level, the
// sum p and the product q as the screen shows them, and the pair to find, as values and as shown.
struct Exercise {
  int place = 0;  // 1 for the round's first
  int count = 0;
  int level = 0;  // the level chosen at the menu, 1 to 4
  std::string sum;
  std::string product;
  std::array<float, 2> values{};
  std::array<std::string, 2> pair;
  friend bool operator==(const Exercise&, const Exercise&) = default;
};

// The exercise that the drill states, its texts copied.
Exercise exercise_of(const rt::ExerciseStatement& statement);

// An exercise that was missed, as it is kept: its place, p and q, the right pair and what the
// learner answered (both empty when the learner gave up).
struct Missed {
  int place = 0;
  std::string sum;
  std::string product;
  std::array<std::string, 2> pair;
  std::array<std::string, 2> answer;
  friend bool operator==(const Missed&, const Missed&) = default;
};

// A date and a time of day on the device's clock.
struct LocalTime {
  int year = 2000;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// The device's clock now.
LocalTime local_time_now();

// `value` in decimal, at least `width` characters, zeros put after any sign as printf's "%0*d"
// puts them: (7, 2) "07", (2027, 4) "2027", (-5, 3) "-05".
std::string zero_padded(int value, int width);

// A time as the records and the result line write it, to the minute ("2027-01-05 10:32") or to
// the second ("2027-01-05 10:32:07").
enum class TimeTo { minute, second };
std::string time_text(const LocalTime& t, TimeTo to);

// How a round was scored: answers marked by the program, or the learner's own ○ and × (the
// page's self-check).
enum class Scoring { answers, self_check };

// A finished round as it is kept on the device and reported.
struct RoundRecord {
  LocalTime started;
  int level = 1;
  int count = 0;
  std::optional<int> set;
  int right = 0;
  int wrong = 0;
  int seconds = 0;
  Scoring scoring = Scoring::answers;
  std::vector<Missed> missed;
  friend bool operator==(const RoundRecord&, const RoundRecord&) = default;
};

// The level as the menu names it: "1．基礎", "2．応用", "3．小数", "4．混合".
std::string level_name(int level);

// A length of time as the learner reads it: "12秒", "4分12秒", "1時間0分5秒".
std::string duration_text(int seconds);

// The one line for a class's learning platform:
// "因数分解の練習 3．小数 セット 4321 10問 ○8 ×2 2027-01-05 10:32 4分12秒"; without a set, the
// "セット" part is left out.
std::string result_line(const RoundRecord& round);

// The progress of a round: "3／10" while the third of ten is shown.
std::string progress_text(int place, int count);

// A round as it is played: started when its first exercise is stated, marked exercise by
// exercise, finished at the end prompt.
class Round {
 public:
  // Starts a round of `count` exercises of `level`, with its set when it has one, at `started`
  // on the device's clock and `start_s` seconds on a steady clock.
  void begin(int level, int count, std::optional<int> set, LocalTime started, double start_s);
  // Marks the learner's answer to `exercise` and counts it.
  Mark mark(const Exercise& exercise, const Answer& answer);
  // The round as kept, its time counted up to `end_s` on the steady clock.
  RoundRecord finish(double end_s) const;

  bool begun() const { return begun_; }
  int right() const { return record_.right; }
  int wrong() const { return record_.wrong; }
  int done() const { return record_.right + record_.wrong; }
  int count() const { return record_.count; }
  const std::vector<Missed>& missed() const { return record_.missed; }

 private:
  RoundRecord record_;
  double start_s_ = 0;
  bool begun_ = false;
};

}  // namespace answers
