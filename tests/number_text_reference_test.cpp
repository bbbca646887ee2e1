// The text form of a single and the parser of typed numbers against the C library, whose "%.6G"
// and strtod they replace: the same text for every float of whole binades and of a seeded sweep
// of bit patterns, and the same single, or the same refusal, for hard and random typed numbers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "runtime/number_text.h"

namespace {

float float_of(std::uint32_t bits) {
  float x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

std::uint32_t bits_of(float x) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The text form as it was made with the C library.
std::string library_text(float x) {
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return x < 0 ? "-INF" : " INF";
  const double v = x;
  std::string text(1, v < 0 ? '-' : ' ');
  if (v == 0) return text + "0";
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.6G", std::fabs(v));
  const char* p = digits;
  if (p[0] == '0' && p[1] == '.') ++p;
  return text + p;
}

// Every float from `first` up to `end` (bit patterns), both signs.
void expect_range_as_library(std::uint32_t first, std::uint32_t end) {
  for (std::uint32_t bits = first; bits != end; ++bits) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const float x = float_of(bits | sign);
      const std::string want = library_text(x);
      const std::string got = rt::number_text(x);
      if (got != want) {
        FAIL() << std::hexfloat << x << ": " << got << " instead of " << want;
      }
    }
  }
}

// The first bit pattern of the binade [2^e, 2^(e + 1)); e = -127 gives the subnormals.
std::uint32_t binade(int e) {
  return static_cast<std::uint32_t>(e + 127) << 23;
}

// Whole binades, each a case of its own: [1, 2); [2^19, 2^20), where 999999.5 turns to
// 1E+06; [2^13, 2^14) and [2^16, 2^17), the fixed form at its widest, ties of the sixth digit
// among them (65536.5 is one); [2^-14, 2^-13), where 0.0001 turns to 9.99999E-05; and the
// subnormals (exponent -127 here), whose exact values run to over a hundred digits.
class WholeBinadeTest : public testing::TestWithParam<int> {};

TEST_P(WholeBinadeTest, EveryFloatAsTheLibrary) {
  const int e = GetParam();
  expect_range_as_library(binade(e), binade(e + 1));
}

INSTANTIATE_TEST_SUITE_P(NumberTextReferenceTest, WholeBinadeTest,
                         testing::Values(0, 19, 13, 16, -14, -127));

TEST(NumberTextReferenceTest, SeededSweepOfBitPatterns) {
  std::mt19937 random(20261222);
  for (int i = 0; i < 2000000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    expect_range_as_library(bits, bits + 1);
  }
  // The largest float, infinities and the NaNs' edges.
  for (const std::uint32_t bits : {0x7F7FFFFFu, 0x7F800000u, 0x7F800001u, 0x7FFFFFFFu}) {
    expect_range_as_library(bits, bits + 1);
  }
}

// The parser as it was made with the C library: the same grammar, then strtod and a cast.
bool library_parse(const std::string& text, float& value) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  const std::string t = text.substr(begin, end - begin);
  if (t.empty()) {
    value = 0;
    return true;
  }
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
  if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) return false;
  value = static_cast<float>(v);
  return true;
}

void expect_parse_as_library(const std::string& text) {
  float want = 42;
  float got = 42;
  const bool want_ok = library_parse(text, want);
  const bool got_ok = rt::parse_number(text, got);
  ASSERT_EQ(got_ok, want_ok) << text;
  ASSERT_EQ(bits_of(got), bits_of(want)) << text << ": " << got << " instead of " << want;
}

// The exact decimal expansion of a long double, enough digits for any double's midpoint.
std::string exact(long double x) {
  std::vector<char> text(2000);
  std::snprintf(text.data(), text.size(), "%.900Le", x);
  std::string s = text.data();
  // "d.ddd...e+XX" with the trailing zeros of the mantissa dropped.
  const std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  mantissa.erase(mantissa.find_last_not_of('0') + 1);
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + s.substr(e);
}

// A decimal text from exact() moved by 10^-30 of its leading digit's place up or down:
// "1.5e+00" -> "1.5000...01e+00" or "1.4999...99e+00".
std::string nudged(const std::string& text, int step) {
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  if (step > 0) {
    mantissa += std::string(30, '0') + "1";
  } else {
    std::size_t last = mantissa.size() - 1;
    if (mantissa[last] == '.') --last;
    --mantissa[last];  // the last digit is not 0: exact() drops trailing zeros
    mantissa += std::string(30, '9');
  }
  return mantissa + text.substr(e);
}

TEST(NumberTextReferenceTest, HardTypedNumbers) {
  // Overflow and underflow far out, the largest single and double, the smallest subnormals and
  // the midpoints below them, ties of the last place of a single and of a double, long texts.
  const char* const kTexts[] = {"1E999999999",
                                "1E-999999999",
                                "-1E-999999999",
                                "0E999999999",
                                "3.4E38",
                                "3.4028235E38",
                                "3.40282346638528859811704183484516925440E38",
                                "1.17549435E-38",
                                "1.4E-45",
                                "7E-46",
                                "7.0064923216240854E-46",
                                "2.4703282292062327E-324",
                                "2.4703282292062328E-324",
                                "4.9406564584124654E-324",
                                "1.7976931348623157E308",
                                "1E-400",
                                "0.5",
                                "1.5",
                                "2.5",
                                "16777217",
                                "16777216.5",
                                "33554435",
                                "9007199254740993",
                                "9007199254740992.5",
                                "-0",
                                "-0.0",
                                "0000.0000",
                                "007.500e-0",
                                "123456789012345678901234567890",
                                "1E+39",
                                "1E+38",
                                "-3.4028234E+38",
                                "+0E5"};
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  for (const std::string& text :
       std::vector<std::string>{"1" + std::string(1000, '0'), "0." + std::string(1000, '0') + "1",
                                "." + std::string(40, '0') + "1E+45", std::string(1200, '9'),
                                "1." + std::string(900, '0') + "1"}) {
    texts.push_back(text);
  }
  // The largest float's neighbours in double: it, the midpoint to the next double (a tie, kept)
  // and just beyond (refused); the next float and the midpoint of the two floats.
  const long double flt_max = FLT_MAX;
  const long double ulp_double = std::ldexp(1.0L, 127 - 52);
  for (const long double x : {flt_max, flt_max + ulp_double / 2, flt_max + ulp_double,
                              flt_max + std::ldexp(1.0L, 103), flt_max + std::ldexp(1.0L, 104)}) {
    texts.push_back(exact(x));
    texts.push_back(nudged(exact(x), 1));
    texts.push_back(nudged(exact(x), -1));
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 3000; ++i) {
    // Midpoints between neighbouring doubles, where strtod's rounding to even decides; between
    // neighbouring floats, where the double is the midpoint and the cast's rounding to even
    // decides; and between subnormal doubles. Each exact and nudged either way.
    const double d = std::ldexp(1.0 + static_cast<double>(random() >> 12) / 0x1p52,
                                static_cast<int>(random() % 1200) - 1070);
    const float f = float_of(static_cast<std::uint32_t>(random() % 0x7F7FFFFFu));
    const long double midpoints[] = {
        (static_cast<long double>(d) + std::nextafter(d, 1e300)) / 2,
        (static_cast<long double>(f) + std::nextafter(f, 1e30f)) / 2,
        std::ldexp(static_cast<long double>(random() % 4000) + 0.5L, -1074)};
    for (const long double x : midpoints) {
      texts.push_back(exact(x));
      texts.push_back(nudged(exact(x), 1));
      texts.push_back(nudged(exact(x), -1));
    }
  }
  for (const std::string& text : texts) expect_parse_as_library(text);
}

TEST(NumberTextReferenceTest, RandomTypedNumbers) {
  std::mt19937 random(99);
  const char* signs[] = {"", "-", "+"};
  for (int i = 0; i < 300000; ++i) {
    std::string text = signs[random() % 3];
    const int whole = static_cast<int>(random() % 25);
    const int fraction = static_cast<int>(random() % 25);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + random() % 10);
    if (fraction > 0 || random() % 4 == 0) text += '.';
    for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) {
      text += "EeDd"[random() % 4];
      text += signs[random() % 3];
      text += std::to_string(random() % 420);
    }
    expect_parse_as_library(text);
  }
}

}  // namespace
