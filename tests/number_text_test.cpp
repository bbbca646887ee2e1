// The text form of a single (PfSTR244) for every number the drill can show, and its edges; and
// which typed texts the line input takes as numbers.
#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/runtime.h"

namespace {

using rt::number_text;

// The text of a whole number as the learner should read it.
std::string whole_text(int n) {
  return (n < 0 ? "-" : " ") + std::to_string(std::abs(n));
}

// The numbers and texts of one exercise, computed as the drill computes them: each formula in
// double, stored as a single.
struct Exercise {
  float A1, A2, P1, P2;
};

Exercise exercise(double a1, double a2) {
  Exercise e{};
  e.A1 = static_cast<float>(a1);
  e.A2 = static_cast<float>(a2);
  e.P1 = static_cast<float>(static_cast<double>(e.A1) + e.A2);
  e.P2 = static_cast<float>(static_cast<double>(e.A1) * e.A2);
  return e;
}

TEST(NumberTextTest, EveryWholeNumberExercise) {
  // The levels' ranges: elementary 4 and 4, applied 9 and 16, mixed 9 and 9.
  const struct { int bai, bai1; } levels[] = {{4, 4}, {9, 16}, {9, 9}};
  int checked = 0;
  for (const auto& level : levels) {
    for (const int s : {-1, 1}) {
      for (int a = 1; a <= level.bai; ++a) {
        for (int b = 1; b <= level.bai1; ++b) {
          const Exercise e = exercise(a * s, b * s);
          ASSERT_EQ(number_text(e.A1), whole_text(a * s));
          ASSERT_EQ(number_text(e.A2), whole_text(b * s));
          ASSERT_EQ(number_text(e.P1), whole_text((a + b) * s)) << a << "+" << b;
          ASSERT_EQ(number_text(e.P2), whole_text(a * b)) << a << "*" << b;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 2 * (16 + 144 + 81));
}

TEST(NumberTextTest, EveryDecimalExercise) {
  // A decimal exercise: A1 = k / 10 with the common sign, A2 the same single, P1 their sum and
  // P2 their square. Texts of the positive sign; the negative ones differ in the first character,
  // except the product, which is always positive.
  const struct {
    int k;
    const char *number, *sum, *product;
  } cases[] = {
      {1, " .1", " .2", " .01"},  {2, " .2", " .4", " .04"},  {3, " .3", " .6", " .09"},
      {4, " .4", " .8", " .16"},  {5, " .5", " 1", " .25"},   {6, " .6", " 1.2", " .36"},
      {7, " .7", " 1.4", " .49"}, {8, " .8", " 1.6", " .64"}, {9, " .9", " 1.8", " .81"},
  };
  for (const auto& c : cases) {
    for (const int s : {1, -1}) {
      const float A1 = static_cast<float>(c.k * s / 10.0);
      const Exercise e = exercise(A1, A1);
      const auto signed_text = [s](std::string t) {
        if (s < 0) t[0] = '-';
        return t;
      };
      EXPECT_EQ(number_text(e.A1), signed_text(c.number)) << c.k * s;
      EXPECT_EQ(number_text(e.A2), signed_text(c.number)) << c.k * s;
      EXPECT_EQ(number_text(e.P1), signed_text(c.sum)) << c.k * s;
      EXPECT_EQ(number_text(e.P2), c.product) << c.k * s;
    }
  }
  // The stored square of 0.9 lies just below 0.81; six digits still read .81.
  EXPECT_EQ(exercise(0.9f, 0.9f).P2, 0.80999994f);
}

TEST(NumberTextTest, Edges) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float x;
    const char* want;
  } cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},  // minus zero reads as zero
      {15, " 15"},
      {-0.3f, "-.3"},
      {0.09f, " .09"},
      {0.80999994f, " .81"},
      {1.8f, " 1.8"},
      {144, " 144"},
      {-144, "-144"},
      {1.0f / 3, " .333333"},  // six significant digits, rounded
      {2.0f / 3, " .666667"},
      {123456.7f, " 123457"},
      {999999, " 999999"},
      {1e6f, " 1E+06"},
      {1e7f, " 1E+07"},
      {-1.5e7f, "-1.5E+07"},
      {0.0001f, " .0001"},
      {0.00001f, " 1E-05"},
      {1.5e-7f, " 1.5E-07"},
      {FLT_MAX, " 3.40282E+38"},
      {-FLT_MIN, "-1.17549E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.4013E-45"},
      {inf, " INF"},
      {-inf, "-INF"},
      {nan, " NaN"},
      {-nan, " NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.x), c.want) << c.x;
}

TEST(ParseNumberTest, AcceptedTexts) {
  const struct {
    const char* text;
    float want;
  } cases[] = {
      {"", 0},       {"   ", 0},     {"12", 12},
      {" 12 ", 12},  {"0", 0},       {"-3", -3},
      {"+4", 4},     {"2.9", 2.9f},  {"0.5", 0.5f},
      {".5", 0.5f},  {"5.", 5},      {"-.25", -0.25f},
      {"1e3", 1000}, {"1E+3", 1000}, {"25e-2", 0.25f},
      {"2.5d1", 25}, {"007", 7},     {"3.4e38", 3.4e38f},
      {"1e-50", 0},  {"-0", -0.0f},  {"123456789012", 123456789012.0f},
  };
  for (const auto& c : cases) {
    float value = -99;
    ASSERT_TRUE(rt::parse_number(c.text, value)) << c.text;
    EXPECT_EQ(value, c.want) << c.text;
  }
}

TEST(ParseNumberTest, RefusedTexts) {
  const char* cases[] = {"abc", "-",    ".",     "+",      "1e",    "1e+",   "e5",  "1.2.3",
                         "1 2", "--1",  "+-1",   "1-",     "0x10",  "inf",   "nan", "1,5",
                         "１",  "1e39", "-1e39", "3.5e38", "1e999", "12abc", "\t1"};
  for (const char* text : cases) {
    float value = 42;
    EXPECT_FALSE(rt::parse_number(text, value)) << text;
    EXPECT_EQ(value, 42) << text;  // left as it was
  }
}

}  // namespace
