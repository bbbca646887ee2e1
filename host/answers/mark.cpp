// Reading numbers as decimals and marking the pair.
#include "host/answers/mark.h"

#include "runtime/line_input.h"
#include "runtime/sjis.h"

namespace answers {
namespace {

constexpr int kMostDigits = 18;

}  // namespace

std::optional<Decimal> read_number(std::string_view text) {
  // Each character as a number's character counts it, the line input's way ("－０．３" is
  // "-0.3"); 0 for any other.
  std::string chars;
  for (const char32_t cp : sjis::code_points(text)) chars += rt::number_char(cp);
  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && chars[begin] == ' ') ++begin;
  while (end > begin && chars[end - 1] == ' ') --end;
  Decimal d;
  if (begin < end) {
    const char c = chars[begin];
    if (c == '-') {
      d.negative = true;
      ++begin;
    } else if (c == '+') {
      ++begin;
    }
  }
  // The digits as they stand, and where the point is among them.
  std::string digits;
  std::optional<std::size_t> point;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = chars[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '.' && !point) {
      point = digits.size();
    } else {
      return std::nullopt;
    }
  }
  if (digits.empty()) return std::nullopt;
  std::size_t whole = point.value_or(digits.size());
  // Trailing zeros after the point and leading zeros before the first digit say nothing.
  while (digits.size() > whole && digits.back() == '0') digits.pop_back();
  std::size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  if (first == digits.size()) return Decimal{};
  const std::string significant = digits.substr(first);
  if (significant.size() > kMostDigits) return std::nullopt;
  for (const char c : significant) d.digits = d.digits * 10 + static_cast<std::uint64_t>(c - '0');
  d.scale = static_cast<int>(digits.size() - whole);
  // Whole numbers with trailing zeros ("120") keep them in the digits, at scale 0.
  return d;
}

Mark mark(const Answer& answer, const std::array<std::string, 2>& pair) {
  if (answer.gave_up) return Mark::wrong;
  const std::optional<Decimal> a = read_number(answer.numbers[0]);
  const std::optional<Decimal> b = read_number(answer.numbers[1]);
  const std::optional<Decimal> x = read_number(pair[0]);
  const std::optional<Decimal> y = read_number(pair[1]);
  if (!a || !b || !x || !y) return Mark::wrong;
  return (*a == *x && *b == *y) || (*a == *y && *b == *x) ? Mark::right : Mark::wrong;
}

std::string_view mark_sign(Mark mark) {
  return mark == Mark::right ? "○" : "×";
}

}  // namespace answers
