// The records file's text, and its place.
#include "host/answers/records.h"

#include <charconv>
#include <cstdlib>

namespace answers {
namespace {

// read_records compares the first line with this text exactly, so changing it makes every file
// already written unreadable.
constexpr std::string_view kHeader = "factor-drill records 1";
// Counted in bytes, for the sum, the product and the pair; the learner's own numbers are held to
// Entry::kMostChars instead.
constexpr std::size_t kMostNumberChars = 24;

// The text's tab-separated fields.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    // Empty fields are kept, so n tabs give n + 1 fields and even an empty line has a field 0. The
    // views point into the text being read, which must outlive them.
    out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

// A whole number from `low` to `high` written in ASCII digits alone.
std::optional<int> whole(std::string_view text, int low, int high) {
  // Ten digits are enough for 2147483647 and cannot overflow a long long, which is why the result
  // of from_chars needs no check below. Leading zeros are allowed, as the time's "05" needs.
  if (text.empty() || text.size() > 10) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  // Compared before narrowing: 9999999999 is refused here instead of turning into some other int.
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

// "2027-01-05 10:32:07".
std::optional<LocalTime> read_time(std::string_view text) {
  // The length is tested first, so the indexes and the substr calls below stay inside the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto y = whole(text.substr(0, 4), 1970, 9999);
  const auto mo = whole(text.substr(5, 2), 1, 12);
  const auto d = whole(text.substr(8, 2), 1, 31);
  const auto h = whole(text.substr(11, 2), 0, 23);
  const auto mi = whole(text.substr(14, 2), 0, 59);
  // 60 is allowed for a leap second.
  const auto s = whole(text.substr(17, 2), 0, 60);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  return LocalTime{*y, *mo, *d, *h, *mi, *s};
}

// A number as the screen shows it: one that reads, not over-long.
bool is_number(std::string_view text) {
  return text.size() <= kMostNumberChars && read_number(text).has_value();
}

// A learner's number as the entry takes it: empty, or its characters up to the entry's length.
bool is_typed(std::string_view text) {
  // Only the characters are checked, not that they form a number: a learner may have submitted "-"
  // or nothing, and mark() counts that as wrong.
  if (text.size() > Entry::kMostChars) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) return false;
  }
  return true;
}

std::optional<RoundRecord> read_round(const std::vector<std::string_view>& f, std::string& why) {
  // The nine include the word "round" itself. On failure `why` is set and nothing is returned; on
  // success `why` stays empty, which read_records relies on.
  if (f.size() != 9) {
    why = "a round has 9 fields";
    return std::nullopt;
  }
  RoundRecord r;
  const auto started = read_time(f[1]);
  const auto level = whole(f[2], 1, 4);
  const auto count = whole(f[3], 1, 2147483647);
  const auto right = whole(f[5], 0, 2147483647);
  const auto wrong = whole(f[6], 0, 2147483647);
  const auto seconds = whole(f[7], 0, 2147483647);
  std::optional<int> set;
  // "-" stands for no set and leaves `set` empty. The assignment inside the test asks whether a
  // number was read, not whether it is zero, so set 0 is accepted.
  if (f[4] != "-" && !(set = whole(f[4], 0, 86399))) {
    why = "the set is not one";
    return std::nullopt;
  }
  if (!started || !level || !count || !right || !wrong || !seconds) {
    why = "a field of the round does not read";
    return std::nullopt;
  }
  // Added as long long because two values near 2147483647 would overflow an int. Fewer marks than
  // exercises are accepted.
  if (static_cast<long long>(*right) + *wrong > *count) {
    why = "more marks than exercises";
    return std::nullopt;
  }
  if (f[8] != "answers" && f[8] != "self-check") {
    why = "the scoring is neither answers nor self-check";
    return std::nullopt;
  }
  r.started = *started;
  r.level = *level;
  r.count = *count;
  r.set = set;
  r.right = *right;
  r.wrong = *wrong;
  r.seconds = *seconds;
  r.scoring = f[8] == "answers" ? Scoring::answers : Scoring::self_check;
  return r;
}

std::optional<Missed> read_missed(const std::vector<std::string_view>& f, const RoundRecord& round,
                                  std::string& why) {
  if (f.size() != 8) {
    why = "a missed exercise has 8 fields";
    return std::nullopt;
  }
  const auto place = whole(f[1], 1, round.count);
  if (!place || !is_number(f[2]) || !is_number(f[3]) || !is_number(f[4]) || !is_number(f[5]) ||
      !is_typed(f[6]) || !is_typed(f[7])) {
    why = "a field of the missed exercise does not read";
    return std::nullopt;
  }
  // Tested before the new one is added: with 2 wrong answers, two missed lines are taken and a
  // third is refused. Fewer than `wrong` is no error.
  if (round.missed.size() >= static_cast<std::size_t>(round.wrong)) {
    why = "more missed exercises than wrong answers";
    return std::nullopt;
  }
  return Missed{*place,
                std::string(f[2]),
                std::string(f[3]),
                {std::string(f[4]), std::string(f[5])},
                {std::string(f[6]), std::string(f[7])}};
}

}  // namespace

std::string records_text(const std::vector<RoundRecord>& rounds) {
  // Every line, the last one too, ends in a line break; read_records takes a last line without one
  // as a sign that the file was cut short.
  std::string out = std::string(kHeader) + "\n";
  for (const RoundRecord& r : rounds) {
    out += "round\t" + time_text(r.started, TimeTo::second) + "\t" + std::to_string(r.level) +
           "\t" + std::to_string(r.count) + "\t" + (r.set ? std::to_string(*r.set) : "-") + "\t" +
           std::to_string(r.right) + "\t" + std::to_string(r.wrong) + "\t" +
           std::to_string(r.seconds) + "\t" +
           (r.scoring == Scoring::answers ? "answers" : "self-check") + "\n";
    for (const Missed& m : r.missed) {
      // The texts are written as they are, so none may contain a tab or a line break. Empty
      // answers leave empty fields between the tabs, and the line still has its 8 fields.
      out += "missed\t" + std::to_string(m.place) + "\t" + m.sum + "\t" + m.product + "\t" +
             m.pair[0] + "\t" + m.pair[1] + "\t" + m.answer[0] + "\t" + m.answer[1] + "\n";
    }
  }
  return out;
}

ReadRecords read_records(std::string_view text) {
  ReadRecords out;
  // An empty file holds no rounds, and nothing in it is damaged.
  const auto damaged = [&](std::size_t line_number, const std::string& why) {
    // Only the first damage is reported, but reading goes on, so the sound rounds after it are
    // still returned.
    if (!out.problem) out.problem = "line " + std::to_string(line_number) + ": " + why;
  };
  if (text.size() > kMostFileBytes) {
    out.problem = "larger than " + std::to_string(kMostFileBytes >> 20) + " MB";
    return out;
  }
  std::optional<RoundRecord> round;  // the round being read; nothing after a bad one
  bool in_bad_round = false;
  // A round is held back until the next "round" line or the end of the text, because a bad
  // "missed" line may still spoil it.
  const auto keep = [&] {
    if (round) add_round(out.rounds, *round);
    round.reset();
  };
  std::size_t line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const bool cut = end == std::string_view::npos;
    // With `end` at the text's size, `start` goes one past it below, which would end the loop
    // anyway.
    if (cut) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    // Lets a file saved with CR LF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line_number == 1) {
      // Any other first line stops the reading with no rounds at all, so a foreign file is not
      // taken for a damaged one.
      if (line != kHeader) {
        out.problem = "line 1: not a records file of this program";
        return out;
      }
      continue;
    }
    if (cut) {
      // The last line lacks its line break: the file was cut short, maybe in the middle of it.
      damaged(line_number, "cut short");
      // What came before the cut line stays: the keep() after the loop still adds the round that
      // was open.
      break;
    }
    const std::vector<std::string_view> f = fields(line);
    std::string why;
    if (f[0] == "round") {
      keep();
      round = read_round(f, why);
      in_bad_round = !round;
    } else if (f[0] == "missed" && (round || in_bad_round)) {
      // The lines under a bad round are passed over without a message, since the round's own line
      // has been reported. A "missed" line before any round falls through to the last branch
      // instead.
      if (in_bad_round) continue;
      if (const std::optional<Missed> m = read_missed(f, *round, why)) {
        round->missed.push_back(*m);
      } else {
        // One bad "missed" line drops its whole round, so a round is never kept with a part of its
        // list refused.
        round.reset();
        in_bad_round = true;
      }
    } else if (line.empty()) {
      continue;
    } else {
      // An unknown line is reported but leaves the open round as it is, and "missed" lines after
      // it still belong to that round.
      why = "not a round or a missed exercise";
    }
    if (!why.empty()) damaged(line_number, why);
  }
  // No "round" line follows the last round, so it is added here.
  keep();
  return out;
}

void add_round(std::vector<RoundRecord>& rounds, const RoundRecord& round) {
  rounds.push_back(round);
  if (rounds.size() > kMostRounds) {
    // Erases from the front, where the oldest rounds are, until kMostRounds remain. read_records
    // adds through here as well, so an over-long file yields its newest rounds.
    rounds.erase(rounds.begin(), rounds.end() - static_cast<std::ptrdiff_t>(kMostRounds));
  }
}

std::optional<std::string> records_path() {
#ifdef _WIN32
  const char* appdata = std::getenv("APPDATA");
  // An empty variable counts as unset, or the path would start at the root of the current drive.
  if (appdata && *appdata) return std::string(appdata) + "\\factor-drill\\records.txt";
  return std::nullopt;
#else
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is to be ignored, as if it were not set.
  if (data && data[0] == '/') return std::string(data) + "/factor-drill/records.txt";
  const char* home = std::getenv("HOME");
  // The test for "/" also refuses an empty HOME. With neither variable usable there is no path,
  // and the caller must do without a file.
  if (home && home[0] == '/') return std::string(home) + "/.local/share/factor-drill/records.txt";
  return std::nullopt;
#endif
}

}  // namespace answers
