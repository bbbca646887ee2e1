// Reading numbers as decimals and marking the pair.
#include "host/answers/mark.h"

#include "runtime/sjis.h"

namespace answers {
namespace {

constexpr int kMostDigits = 18;

bool is_blank(char32_t cp) {
  return cp == ' ' || cp == 0x3000;
}

}  // namespace

std::optional<Decimal> read_number(std::string_view text) {
  std::u32string cps = sjis::code_points(text);
  std::size_t begin = 0;
  std::size_t end = cps.size();
  while (begin < end && is_blank(cps[begin])) ++begin;
  while (end > begin && is_blank(cps[end - 1])) --end;
  Decimal d;
  if (begin < end) {
    const char32_t c = cps[begin];
    if (c == '-' || c == 0x2212 || c == 0xFF0D) {
      d.negative = true;
      ++begin;
    } else if (c == '+' || c == 0xFF0B) {
      ++begin;
    }
  }
  // The digits as they stand, and where the point is among them.
  std::string digits;
  std::optional<std::size_t> point;
  for (std::size_t i = begin; i < end; ++i) {
    char32_t c = cps[i];
    if (c >= 0xFF10 && c <= 0xFF19) c = '0' + (c - 0xFF10);
    if (c >= '0' && c <= '9') {
      digits += static_cast<char>(c);
    } else if ((c == '.' || c == 0xFF0E) && !point) {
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
