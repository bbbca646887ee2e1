// Numbers as the learner reads and types them.
#include "runtime/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rt {

// Six significant digits, as %G gives them, with the leading "0" of a value below 1 dropped and
// a sign position in front. The stored square of 0.9 is 0.80999994: six digits round it to .81,
// where seven would show the learner .8099999.
std::string number_text(float x) {
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return x < 0 ? "-INF" : " INF";
  const double v = x;
  std::string text(1, v < 0 ? '-' : ' ');
  if (v == 0) return text + "0";  // minus zero reads as zero
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.6G", std::fabs(v));
  const char* p = digits;
  if (p[0] == '0' && p[1] == '.') ++p;  // 0.09 -> .09
  return text + p;
}

bool parse_number(std::string_view text, float& value) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  const std::string_view t = text.substr(begin, end - begin);
  if (t.empty()) {
    value = 0;
    return true;
  }
  // Accept exactly: [+-] digits [. digits] | [+-] . digits, then [E|D [+-] digits].
  std::string normal;
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') normal += t[i++];
    return i - start;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal += t[i++];
  std::size_t mantissa_digits = digits();
  if (i < t.size() && t[i] == '.') {
    normal += t[i++];
    mantissa_digits += digits();
  }
  if (mantissa_digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    normal += 'E';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal += t[i++];
    if (digits() == 0) return false;
  }
  if (i != t.size()) return false;
  const double v = std::strtod(normal.c_str(), nullptr);
  // Checked before the conversion, which has no result for a double beyond a single's range.
  if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) return false;
  value = static_cast<float>(v);
  return true;
}

}  // namespace rt
