// A list of exercises for a sheet (a round's missed ones): read strictly, each exercise checked
// against the problems that the drill gives at the level.
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "drill/drill.h"
#include "host/printable.h"
#include "host/sheet/sheet.h"
#include "runtime/number_text.h"

namespace sheet {
namespace {

// The characters of an exercise that a message quotes, at most.
constexpr std::size_t kQuotedChars = 24;

// A number as the drill shows it, in hundredths: "-0.6" is -60, "12" 1200, "0.09" 9. Nothing for
// any other text ("", ".6", "1.", "1.234", "+1", "1e2", "０"); the drill's numbers are at most
// 144 in magnitude, so three digits before the point are enough.
std::optional<long> hundredths(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view t) {
    for (const char c : t) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  if (whole.empty() || whole.size() > 3 || !digits(whole)) return std::nullopt;
  if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2)) {
    return std::nullopt;
  }
  if (!digits(fraction)) return std::nullopt;
  long value = 0;
  for (const char c : whole) value = value * 10 + (c - '0');
  value *= 100;
  if (!fraction.empty()) value += (fraction[0] - '0') * 10;
  if (fraction.size() == 2) value += fraction[1] - '0';
  return negative ? -value : value;
}

// A value of the drill in hundredths, rounded: 0.80999994 (0.9 × 0.9 as a single) is 81.
long hundredths_of(float value) {
  return std::lround(static_cast<double>(value) * 100.0);
}

// The exercise that the drill makes of the draws a1 and a2, as it computes and shows it: the sum
// and product of the two singles, each rounded once to a single, and the board's texts.
Exercise drawn(float a1, float a2) {
  const auto shown = [](float value) { return drill::shown_text(value, rt::number_text(value)); };
  const float p = static_cast<float>(static_cast<double>(a1) + a2);
  const float q = static_cast<float>(static_cast<double>(a1) * a2);
  return {shown(p), shown(q), shown(a1), shown(a2), p, q, a1, a2};
}

// The exercise of the pair with values `first` and `second` (in hundredths) as the drill draws it
// at `level`, in the list's order; nothing when the level draws no such pair. Levels 1 and 2 draw
// a first number of 1 to 4 or 1 to 9 and a second of 1 to 4 or 1 to 16, of one sign; level 3 a
// tenth from 0.1 to 0.9 and the same again, of one sign; level 4 either level 2's whole numbers
// with 9 for both bounds, or level 3's tenths.
std::optional<Exercise> drawn_pair(int level, long first, long second) {
  const bool tenths_level = level == 3 || level == 4;
  const bool whole_level = level != 3;
  if ((first < 0) != (second < 0)) return std::nullopt;
  const long sign = first < 0 ? -1 : 1;
  const long a = std::labs(first);
  const long b = std::labs(second);
  if (tenths_level && a == b && a % 10 == 0 && a >= 10 && a <= 90) {
    // The drill's tenth: k × AX / 10 in double, stored as a single.
    const float tenth = static_cast<float>(static_cast<double>(sign * a / 10) / 10);
    return drawn(tenth, tenth);
  }
  if (!whole_level || a % 100 != 0 || b % 100 != 0) return std::nullopt;
  const long bound = level == 1 ? 4 : 9;
  const long bound1 = level == 1 ? 4 : level == 2 ? 16 : 9;
  const auto draws = [&](long x, long y) { return x >= 1 && x <= bound && y >= 1 && y <= bound1; };
  if (!draws(a / 100, b / 100) && !draws(b / 100, a / 100)) return std::nullopt;
  return drawn(static_cast<float>(sign * a / 100), static_cast<float>(sign * b / 100));
}

// "3 番目の問題「5,6,2,3」" and "exercise 3 (\"5,6,2,3\")": an exercise as a message names it,
// its text cut at kQuotedChars characters and safe to show.
std::pair<std::string, std::string> named(std::size_t index, std::string_view text) {
  std::size_t chars = 0;
  std::size_t end = 0;
  while (end < text.size() && chars < kQuotedChars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  const std::string cut = host::printable(text.substr(0, end)) + (end < text.size() ? "…" : "");
  const std::string n = std::to_string(index + 1);
  return {n + " 番目の問題「" + cut + "」", "exercise " + n + " (\"" + cut + "\")"};
}

// Why the exercise at `index`, written `text`, is not four numbers.
std::string not_four_numbers(std::size_t index, std::string_view text) {
  const auto [ja, en] = named(index, text);
  return ja + "は、たして・かけて・答え・答えの四つの数ではありません (" + en +
         " is not four numbers p,q,a,b as the drill shows them)";
}

std::string too_long() {
  const std::string n = std::to_string(kMostListed);
  return "リストの問題は " + n + " までです (a list names at most " + n + " exercises)";
}

}  // namespace

ListRead read_listed(int level, const std::vector<Listed>& listed) {
  if (level < 1 || level > 4) return {{}, "レベルは 1 から 4 です (the level is 1 to 4)"};
  if (listed.empty()) return {{}, "問題のリストが空です (the list of exercises is empty)"};
  if (listed.size() > static_cast<std::size_t>(kMostListed)) return {{}, too_long()};
  ListRead out;
  std::set<std::pair<long, long>> taken;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Listed& e = listed[i];
    const auto p = hundredths(e.sum);
    const auto q = hundredths(e.product);
    const auto a = hundredths(e.first);
    const auto b = hundredths(e.second);
    const std::string written = e.sum + "," + e.product + "," + e.first + "," + e.second;
    if (!p || !q || !a || !b) return {{}, not_four_numbers(i, written)};
    const auto [ja, en] = named(i, written);
    const std::optional<Exercise> made = drawn_pair(level, *a, *b);
    if (!made) {
      return {{},
              ja + "の答えは、レベル " + std::to_string(level) + " の問題にありません (" + en +
                  " has a pair that level " + std::to_string(level) + " does not give)"};
    }
    if (hundredths_of(made->p) != *p || hundredths_of(made->q) != *q) {
      return {{},
              ja + "のたして・かけてが答えと合いません (" + en +
                  ": the sum and the product are not those of the pair)"};
    }
    // "2 と 3" and "3 と 2" are one problem, as on a sheet made from a set.
    if (!taken.insert({*p, *q}).second) continue;
    out.exercises.push_back(*made);
  }
  if (out.exercises.size() > static_cast<std::size_t>(kMostExercises)) {
    return {{},
            "違う問題は " + std::to_string(kMostExercises) + " までです (a sheet holds at most " +
                std::to_string(kMostExercises) + " different problems)"};
  }
  return out;
}

ListRead read_list(int level, std::string_view text) {
  std::vector<Listed> listed;
  std::size_t start = 0;
  while (!text.empty()) {
    const std::size_t end = text.find(';', start);
    const std::string_view item =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    if (listed.size() == static_cast<std::size_t>(kMostListed)) return {{}, too_long()};
    // Four numbers between commas.
    Listed e;
    std::string* parts[] = {&e.sum, &e.product, &e.first, &e.second};
    std::size_t part = 0;
    bool shaped = true;
    for (const char c : item) {
      if (c != ',') {
        *parts[part] += c;
      } else if (part == 3) {
        shaped = false;
      } else {
        ++part;
      }
    }
    if (!shaped || part != 3) return {{}, not_four_numbers(listed.size(), item)};
    listed.push_back(e);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return read_listed(level, listed);
}

std::string list_text(const std::vector<Listed>& listed) {
  std::string out;
  for (const Listed& e : listed) {
    if (!out.empty()) out += ';';
    out += e.sum + "," + e.product + "," + e.first + "," + e.second;
  }
  return out;
}

}  // namespace sheet
