// Numbers as the learner reads and types them, converted exactly with whole-number arithmetic:
// the same texts and values as the C library's "%.6G" and strtod give, without their
// floating-point support (on the web page, that and the 128-bit arithmetic it brings were a
// fifth of the program's code).
#include "runtime/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace rt {
namespace {

// An unsigned whole number of up to 4096 bits, in base-2^32 words, lowest first. The largest
// here is below 2^3900: a typed number's 801 digits times 2^1075, or 10^1130 times a double's
// mantissa and 2^82 (see nearest_double).
class Big {
 public:
  explicit Big(std::uint64_t n = 0) {
    for (; n != 0; n >>= 32) push(static_cast<std::uint32_t>(n));
  }

  bool is_zero() const { return size_ == 0; }

  // this = this * factor + addend.
  void mul_add(std::uint32_t factor, std::uint32_t addend = 0) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size_; ++i) {
      carry += static_cast<std::uint64_t>(words_[i]) * factor;
      words_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) push(static_cast<std::uint32_t>(carry));
    trim();
  }

  // this = this + other.
  void add(const Big& other) {
    std::uint64_t carry = 0;
    const int size = size_ > other.size_ ? size_ : other.size_;
    for (int i = 0; i < size; ++i) {
      carry += static_cast<std::uint64_t>(words_[i]) + other.words_[i];
      words_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    size_ = size;
    if (carry != 0) push(static_cast<std::uint32_t>(carry));
  }

  // this = this * 10^n, or * 5^n.
  void mul_pow10(std::int64_t n) {
    for (; n >= 9; n -= 9) mul_add(1000000000u);
    for (; n > 0; --n) mul_add(10);
  }
  void mul_pow5(std::int64_t n) {
    for (; n >= 13; n -= 13) mul_add(1220703125u);  // 5^13
    for (; n > 0; --n) mul_add(5);
  }

  // this = this * 2^n.
  void shift_left(std::int64_t n) {
    if (is_zero()) return;
    const int whole = static_cast<int>(n / 32);
    const int bits = static_cast<int>(n % 32);
    std::uint32_t top = 0;
    if (bits != 0) {
      std::uint32_t carry = 0;
      for (int i = 0; i < size_; ++i) {
        const std::uint32_t next = words_[i] >> (32 - bits);
        words_[i] = words_[i] << bits | carry;
        carry = next;
      }
      top = carry;
    }
    if (top != 0) push(top);
    if (size_ + whole > kWords) return;  // beyond the bound above: never
    for (int i = size_; i-- > 0;) words_[i + whole] = words_[i];
    for (int i = 0; i < whole; ++i) words_[i] = 0;
    size_ += whole;
  }

  // this = this / divisor; returns the remainder.
  std::uint32_t div(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (int i = size_; i-- > 0;) {
      rest = rest << 32 | words_[i];
      words_[i] = static_cast<std::uint32_t>(rest / divisor);
      rest %= divisor;
    }
    trim();
    return static_cast<std::uint32_t>(rest);
  }

  // -1, 0 or 1 as a is below, equal to or above b.
  friend int compare(const Big& a, const Big& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_; i-- > 0;) {
      if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  static constexpr int kWords = 128;

  void push(std::uint32_t word) {
    if (size_ < kWords) words_[size_++] = word;
  }
  void trim() {
    while (size_ > 0 && words_[size_ - 1] == 0) --size_;
  }

  std::uint32_t words_[kWords] = {};
  int size_ = 0;
};

// "%.6G" of a finite, non-zero float's exact value, without its sign and without the "0" before
// the point below 1: six significant digits, rounded half to even, in fixed form for decimal
// exponents -4 to 5 and in exponent form beyond, with trailing zeros dropped:
// 0.80999994 -> ".81", 65536.5 -> "65536" (a tie, to even), 1e7 -> "1E+07". Writes the text
// to `out`, which has room for 12 characters (".000123457", "1.23457E-05"), and returns its
// length.
int six_digits(float x, char* out) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>(bits >> 23 & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint32_t m = biased == 0 ? fraction : fraction | 0x800000;
  const int q = biased == 0 ? -149 : biased - 150;  // |x| = m * 2^q
  // |x| = n / 10^s with n whole: m * 2^q, or m * 5^-q / 10^-q.
  Big n(m);
  int s = 0;
  if (q >= 0) {
    n.shift_left(q);
  } else {
    n.mul_pow5(-q);
    s = -q;
  }
  // The exact digits of n, at most 112 (m * 5^149), written from the back, nine at a time.
  char all[120];
  char* first = all + sizeof all;
  do {
    std::uint32_t chunk = n.div(1000000000u);
    for (int i = 0; i < 9 && (chunk != 0 || !n.is_zero()); ++i) {
      *--first = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  } while (!n.is_zero());
  const auto count = static_cast<int>(all + sizeof all - first);
  int exponent = count - 1 - s;  // of the first digit
  char digits[6];
  int kept = count < 6 ? count : 6;
  std::memcpy(digits, first, static_cast<std::size_t>(kept));
  if (count > 6) {
    // Rounds at the sixth digit: up above half, and at exactly half to an even sixth digit.
    bool beyond = false;
    for (int i = 7; i < count; ++i) beyond = beyond || first[i] != '0';
    const char next = first[6];
    if (next > '5' || (next == '5' && (beyond || (digits[5] - '0') % 2 == 1))) {
      int i = 5;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        digits[0] = '1';  // 999999.5 -> 1000000
        ++exponent;
      } else {
        ++digits[i];
      }
    }
  }
  while (kept > 1 && digits[kept - 1] == '0') --kept;  // trailing zeros go in either form
  char* p = out;
  if (exponent >= -4 && exponent < 6) {
    if (exponent < 0) {
      *p++ = '.';  // the "0" before the point dropped: 0.09 -> .09
      for (int i = -1; i > exponent; --i) *p++ = '0';
      for (int i = 0; i < kept; ++i) *p++ = digits[i];
    } else {
      for (int i = 0; i <= exponent || i < kept; ++i) {
        if (i == exponent + 1) *p++ = '.';
        *p++ = i < kept ? digits[i] : '0';
      }
    }
    return static_cast<int>(p - out);
  }
  *p++ = digits[0];
  if (kept > 1) *p++ = '.';
  for (int i = 1; i < kept; ++i) *p++ = digits[i];
  // The exponent has two digits: it lies between -45 and 38.
  const int magnitude = exponent < 0 ? -exponent : exponent;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  *p++ = static_cast<char>('0' + magnitude / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return static_cast<int>(p - out);
}

// The double nearest to digits * 10^power (digits a decimal whole number without leading
// zeros, not zero, below 10^40 in all), ties to the even one, as strtod rounds. Found by
// bisecting the doubles' bit patterns, which order positive doubles as their values, each step
// comparing whole numbers exactly.
double nearest_double(const std::string& digits, std::int64_t power) {
  // x = scaled / factor, both whole, so that x compares with m * 2^q as scaled does with
  // m * 2^q * factor.
  Big scaled;
  for (const char c : digits) scaled.mul_add(10, static_cast<std::uint32_t>(c - '0'));
  Big factor(1);
  if (power >= 0) {
    scaled.mul_pow10(power);
  } else {
    factor.mul_pow10(-power);
  }
  // -1, 0 or 1 as x is below, equal to or above m * 2^q (m below 2^63).
  const auto compare_x = [&](std::uint64_t m, std::int64_t q) {
    Big left = scaled;
    Big right = factor;
    right.mul_add(static_cast<std::uint32_t>(m >> 32));
    right.shift_left(32);
    Big low = factor;
    low.mul_add(static_cast<std::uint32_t>(m));
    right.add(low);
    if (q >= 0) {
      right.shift_left(q);
    } else {
      left.shift_left(-q);
    }
    return compare(left, right);
  };
  // The value of a positive double's bit pattern as m * 2^q.
  struct Parts {
    std::uint64_t m;
    std::int64_t q;
  };
  const auto parts = [](std::uint64_t pattern) {
    const auto biased = static_cast<std::int64_t>(pattern >> 52);
    const std::uint64_t fraction = pattern & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return Parts{fraction, -1074};
    return Parts{fraction | std::uint64_t{1} << 52, biased - 1075};
  };
  // The last pattern whose double is at most x: 0 (zero) is, 2^134 is not.
  std::uint64_t below = 0;
  std::uint64_t above = std::uint64_t{1023 + 134} << 52;
  while (above - below > 1) {
    const std::uint64_t middle = below + (above - below) / 2;
    const Parts p = parts(middle);
    if (compare_x(p.m, p.q) >= 0) {
      below = middle;
    } else {
      above = middle;
    }
  }
  // x lies from that double up to the next: the nearer of the two, and at the midpoint
  // (2m + 1) * 2^(q - 1) the one with the even pattern.
  const Parts p = parts(below);
  std::uint64_t pattern = below;
  if (compare_x(p.m, p.q) != 0) {
    const int to_midpoint = compare_x(2 * p.m + 1, p.q - 1);
    if (to_midpoint > 0 || (to_midpoint == 0 && (below & 1) != 0)) ++pattern;
  }
  double value = 0;
  std::memcpy(&value, &pattern, sizeof value);
  return value;
}

}  // namespace

std::string number_text(float x) {
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return x < 0 ? "-INF" : " INF";
  char text[16];
  text[0] = x < 0 ? '-' : ' ';
  if (x == 0) return " 0";  // minus zero reads as zero
  return {text, static_cast<std::size_t>(1 + six_digits(x, text + 1))};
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
  // Accept exactly: [+-] digits [. digits] | [+-] . digits, then [E|D [+-] digits]. The value is
  // 0.d1d2... * 10^point with d1 the first significant digit: "-012.5e1" has the digits 125
  // and the point 3.
  std::size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::string digits;
  std::int64_t point = 0;
  std::size_t mantissa_digits = 0;
  bool after_point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++mantissa_digits;
    if (digits.empty() && c == '0') {
      if (after_point) --point;  // 0.005: the point stands two places before the 5
      continue;
    }
    if (!after_point) ++point;
    // Beyond the first 800 significant digits only whether any is not zero matters: no double
    // and no midpoint between two has more than 767, so one more digit 1 stands for them all.
    if (digits.size() < 800) {
      digits += c;
    } else if (c != '0' && digits.size() == 800) {
      digits += '1';
    }
  }
  if (mantissa_digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    const bool down = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t first = i;
    std::int64_t exponent = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      // Saturated far beyond any single: 1E999999999 overflows, 1E-999999999 is zero.
      if (exponent < 100000000) exponent = exponent * 10 + (t[i] - '0');
    }
    if (i == first) return false;
    point += down ? -exponent : exponent;
  }
  if (i != t.size()) return false;
  double v = 0;
  if (!digits.empty() && point > -330) {
    // From 10^40 up the value is beyond a single; below 10^-330 it rounds to a double zero.
    if (point > 40) return false;
    digits.erase(digits.find_last_not_of('0') + 1);
    v = nearest_double(digits, point - static_cast<std::int64_t>(digits.size()));
  }
  if (negative) v = -v;
  // Refused as the value read in double lies beyond a single's range: 3.4028235E38 is.
  if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) return false;
  value = static_cast<float>(v);
  return true;
}

}  // namespace rt
