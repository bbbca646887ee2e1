// The round's score, its time and its one-line result.
#include "host/answers/round.h"

#include <cmath>
#include <ctime>

namespace answers {

LocalTime local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
#ifdef _WIN32
  localtime_s(&t, &now);
#else
  localtime_r(&now, &t);
#endif
  // `std::tm` counts years from 1900 and months from 0, so January 2027 arrives as 127 and 0 and
  // leaves as 2027 and 1.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string zero_padded(int value, int width) {
  std::string text = std::to_string(value);
  const std::size_t sign = value < 0 ? 1 : 0;
  // Text already `width` long or longer is returned uncut. The check also keeps the unsigned
  // subtraction below from wrapping round to a huge count.
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(sign, static_cast<std::size_t>(width) - text.size(), '0');
  }
  return text;
}

std::string time_text(const LocalTime& t, TimeTo to) {
  std::string text = zero_padded(t.year, 4);
  text += '-';
  text += zero_padded(t.month, 2);
  text += '-';
  text += zero_padded(t.day, 2);
  text += ' ';
  text += zero_padded(t.hour, 2);
  text += ':';
  text += zero_padded(t.minute, 2);
  if (to == TimeTo::second) {
    text += ':';
    text += zero_padded(t.second, 2);
  }
  return text;
}

namespace {

// A place or a count as a whole number; a count typed beyond the range of int (the drill takes
// up to about 3.4e38) is held at its top, which no round reaches.
int whole_number(double value) {
  // Written as a negated comparison so that NaN, for which each comparison is false, gives 0 as
  // well as zero and negative values do.
  if (!(value > 0)) return 0;
  // The range is checked before the cast because converting a double that int cannot hold is
  // undefined. A fraction is cut off: 3.9 gives 3.
  return value < 2147483647.0 ? static_cast<int>(value) : 2147483647;
}

}  // namespace

Exercise exercise_of(const rt::ExerciseStatement& s) {
  return {whole_number(s.place),
          whole_number(s.count),
          s.level,
          std::string(s.p_text),
          std::string(s.q_text),
          {s.a1, s.a2},
          {std::string(s.a1_text), std::string(s.a2_text)}};
}

std::string level_name(int level) {
  static constexpr const char* kNames[] = {"基礎", "応用", "小数", "混合"};
  // A level outside 1 to 4 would index past `kNames`, so it is written as its bare number: 7 gives
  // "7".
  if (level < 1 || level > 4) return std::to_string(level);
  return std::to_string(level) + "．" + kNames[level - 1];
}

std::string duration_text(int seconds) {
  if (seconds < 0) seconds = 0;
  const int h = seconds / 3600;
  // The minutes left over from the hours: for 3605 seconds, 3605 / 60 is 60, and 60 % 60 is 0.
  const int m = seconds / 60 % 60;
  const int s = seconds % 60;
  if (h > 0)
    return std::to_string(h) + "時間" + std::to_string(m) + "分" + std::to_string(s) + "秒";
  if (m > 0) return std::to_string(m) + "分" + std::to_string(s) + "秒";
  return std::to_string(s) + "秒";
}

std::string result_line(const RoundRecord& r) {
  std::string line = "因数分解の練習 " + level_name(r.level);
  if (r.set) line += " セット " + std::to_string(*r.set);
  line += " " + std::to_string(r.count) + "問 ○" + std::to_string(r.right) + " ×" +
          std::to_string(r.wrong) + " " + time_text(r.started, TimeTo::minute) + " " +
          duration_text(r.seconds);
  return line;
}

std::string progress_text(int place, int count) {
  return std::to_string(place) + "／" + std::to_string(count);
}

void Round::begin(int level, int count, std::optional<int> set, LocalTime started, double start_s) {
  // Starting from a fresh record drops the score and the missed exercises of a round that was
  // under way.
  record_ = RoundRecord{};
  record_.started = started;
  record_.level = level;
  record_.count = count;
  record_.set = set;
  start_s_ = start_s;
  begun_ = true;
}

Mark Round::mark(const Exercise& exercise, const Answer& answer) {
  // The qualifier is needed: inside the class, plain `mark` would find this method and not the
  // namespace's function.
  const Mark m = answers::mark(answer, exercise.pair);
  if (m == Mark::right) {
    ++record_.right;
  } else {
    ++record_.wrong;
    record_.missed.push_back(
        {exercise.place, exercise.sum, exercise.product, exercise.pair, answer.numbers});
  }
  return m;
}

// Works on a copy, so the running record keeps its score and its `seconds` stay 0.
RoundRecord Round::finish(double end_s) const {
  RoundRecord r = record_;
  // Whole seconds only: from 10.5 to 262.9 is 252.4, kept as 252.
  const double seconds = std::floor(end_s - start_s_);
  // Held between 0 and 1000000000 before the cast, so an end before the start gives 0 and no
  // length overflows int.
  r.seconds = seconds > 0 ? (seconds < 1e9 ? static_cast<int>(seconds) : 1000000000) : 0;
  return r;
}

}  // namespace answers
