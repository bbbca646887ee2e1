// The problem generator: the two numbers of every level, their sum, product and text forms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "runtime/number_text.h"
#include "tests/drill_harness.h"

namespace {

using testing_drill::Capture;
using testing_drill::keys;
using testing_drill::play;
using testing_drill::PlayOptions;
using testing_drill::repeat;
using testing_drill::Session;

constexpr float kLargestBelowOne = 1.0f - 1.0f / 16777216.0f;

// The numbers of every exercise of a run, as the hint line's wait shows them.
std::vector<drill::Vars> exercises_of(const Session& s) {
  std::vector<drill::Vars> out;
  for (const Capture& c : s.waits) {
    if (c.row(13).find("たして") != std::string::npos) out.push_back(c.vars);
  }
  return out;
}

std::vector<drill::Vars> run_level(const std::string& level, int count, double clock) {
  PlayOptions o;
  o.clock = clock;
  const Session s =
      play(keys({{level, std::to_string(count), "{Enter}"}, repeat("x", 2 * count)}), o);
  return exercises_of(s);
}

bool is_decimal(const drill::Vars& v) {
  return v.II == "3";
}

// The values of a run, checked against what the level allows; returns the magnitudes seen.
void check_exercise(const std::string& level, const drill::Vars& v, std::set<int>& first,
                    std::set<int>& second) {
  ASSERT_TRUE(v.AX == 1 || v.AX == -1);
  EXPECT_EQ(v.AX, v.A3 == 1 ? -1.0f : 1.0f);
  EXPECT_EQ(v.IJ, level);
  EXPECT_NE(v.A1, 0);
  EXPECT_NE(v.A2, 0);
  EXPECT_EQ(std::signbit(v.A1), std::signbit(v.AX));
  EXPECT_EQ(std::signbit(v.A2), std::signbit(v.AX));
  if (is_decimal(v)) {
    const int k = static_cast<int>(std::lround(std::fabs(v.A1) * 10));
    ASSERT_GE(k, 1);
    ASSERT_LE(k, static_cast<int>(v.BAI));
    EXPECT_EQ(v.A1, static_cast<float>(static_cast<double>(k) * v.AX / 10.0));
    EXPECT_EQ(v.A2, v.A1);
    first.insert(k);
  } else {
    const float m1 = std::fabs(v.A1), m2 = std::fabs(v.A2);
    EXPECT_EQ(m1, std::floor(m1));
    EXPECT_EQ(m2, std::floor(m2));
    ASSERT_GE(m1, 1);
    ASSERT_LE(m1, v.BAI);
    ASSERT_GE(m2, 1);
    ASSERT_LE(m2, v.BAI1);
    first.insert(static_cast<int>(m1));
    second.insert(static_cast<int>(m2));
  }
  EXPECT_EQ(v.P1, static_cast<float>(static_cast<double>(v.A1) + v.A2));
  EXPECT_EQ(v.P2, static_cast<float>(static_cast<double>(v.A1) * v.A2));
  EXPECT_GT(v.P2, 0);
  EXPECT_EQ(v.K1, rt::number_text(v.P1));
  EXPECT_EQ(v.K2, rt::number_text(v.P2));
  EXPECT_EQ(v.K3, rt::number_text(v.A1));
  EXPECT_EQ(v.K4, rt::number_text(v.A2));
}

TEST(GeneratorTest, EveryLevelStaysInItsRangesAndReachesBothEnds) {
  struct Level {
    const char* key;
    int top1, top2;       // whole-number magnitudes
    bool whole, decimal;  // kinds of exercise that occur
  };
  const Level levels[] = {
      {"1", 4, 4, true, false},
      {"2", 9, 16, true, false},
      {"3", 9, 0, false, true},
      {"4", 9, 9, true, true},
  };
  for (const Level& level : levels) {
    std::set<int> first_whole, second_whole, tenths;
    int whole = 0, decimal = 0, negative = 0;
    for (const double clock : {1.0, 4711.25, 86399.0}) {
      for (const drill::Vars& v : run_level(level.key, 200, clock)) {
        std::set<int> f, s;
        check_exercise(level.key, v, f, s);
        if (is_decimal(v)) {
          ++decimal;
          tenths.insert(f.begin(), f.end());
        } else {
          ++whole;
          first_whole.insert(f.begin(), f.end());
          second_whole.insert(s.begin(), s.end());
          // Mixed whole-number exercises keep the mixed ranges, 9 and 9, under the code "2".
          if (std::string(level.key) == "4") {
            EXPECT_LE(std::fabs(v.A2), 9);
          }
        }
        negative += v.AX < 0;
      }
    }
    SCOPED_TRACE(level.key);
    ASSERT_EQ(whole + decimal, 600);
    if (level.whole) {
      EXPECT_EQ(first_whole.size(), static_cast<std::size_t>(level.top1));
      EXPECT_EQ(*first_whole.rbegin(), level.top1);
      EXPECT_EQ(*second_whole.begin(), 1);
      EXPECT_EQ(*second_whole.rbegin(), level.top2);
    } else {
      EXPECT_EQ(whole, 0);
    }
    if (level.decimal) {
      EXPECT_EQ(tenths, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    } else {
      EXPECT_EQ(decimal, 0);
    }
    // Loose bounds on fixed seeds: signs half and half, mixed three whole-number in five.
    EXPECT_GT(negative, 600 * 0.4);
    EXPECT_LT(negative, 600 * 0.6);
    if (level.whole && level.decimal) {
      EXPECT_GT(whole, 600 * 0.5);
      EXPECT_LT(whole, 600 * 0.7);
    }
  }
}

TEST(GeneratorTest, TenthsAreStoredSinglesAndReadRight) {
  // k = 9: the product of the stored 0.9 with itself is 0.80999994, and it reads .81.
  struct Case {
    float r;  // the draw of the first number
    float a1, p1, p2;
    const char *k1, *k2, *k3;
  };
  const Case cases[] = {
      {0.0f, 0.1f, 0.2f, 0.010000001f, " .2", " .01", " .1"},
      {0.25f, 0.3f, 0.6f, 0.09f, " .6", " .09", " .3"},
      {0.5f, 0.5f, 1.0f, 0.25f, " 1", " .25", " .5"},
      {kLargestBelowOne, 0.9f, 1.8f, 0.80999994f, " 1.8", " .81", " .9"},
  };
  for (const Case& c : cases) {
    PlayOptions o;
    o.random = {0.75f, 0.0f, 0.0f, c.r};  // positive sign, two spent draws, then k
    const std::vector<drill::Vars> ex = exercises_of(play({"3", "1", "{Enter}"}, o));
    ASSERT_EQ(ex.size(), 1u);
    EXPECT_EQ(ex[0].A1, c.a1);
    EXPECT_EQ(ex[0].A2, c.a1);
    EXPECT_EQ(ex[0].P1, c.p1);
    EXPECT_EQ(ex[0].P2, c.p2);
    EXPECT_EQ(ex[0].K1, c.k1);
    EXPECT_EQ(ex[0].K2, c.k2);
    EXPECT_EQ(ex[0].K3, c.k3);
    EXPECT_EQ(ex[0].K4, c.k3);
  }
}

TEST(GeneratorTest, ExtremeDrawsGiveTheEndsOfEachRange) {
  struct Case {
    const char* level;
    std::vector<float> draws;
    float a1, a2;
    const char* ii;
  };
  const float top = kLargestBelowOne;
  const Case cases[] = {
      {"1", {0, 0, 0}, -1, -1, "1"},
      {"1", {top, top, top}, 4, 4, "1"},
      {"2", {0, 0, 0}, -1, -1, "2"},
      {"2", {top, top, top}, 9, 16, "2"},
      {"3", {top, 0, 0, top}, 0.9f, 0.9f, "3"},
      {"3", {0, top, top, 0}, -0.1f, -0.1f, "3"},
      {"4", {0, top, top, top}, 9, 9, "2"},             // BB = 1: whole numbers, 9 and 9
      {"4", {0.5f, 0, 0, 0}, -1, -1, "2"},              // BB = 3: still whole numbers
      {"4", {0.6f, top, 0, 0, top}, 0.9f, 0.9f, "3"},   // BB = 4: tenths
      {"4", {top, 0, top, top, 0}, -0.1f, -0.1f, "3"},  // BB = 5
  };
  for (const Case& c : cases) {
    PlayOptions o;
    o.random = c.draws;
    const std::vector<drill::Vars> ex = exercises_of(play({c.level, "1", "{Enter}"}, o));
    ASSERT_EQ(ex.size(), 1u) << c.level;
    EXPECT_EQ(ex[0].A1, c.a1) << c.level << " " << c.draws[0];
    EXPECT_EQ(ex[0].A2, c.a2) << c.level << " " << c.draws[0];
    EXPECT_EQ(ex[0].II, c.ii) << c.level << " " << c.draws[0];
  }
}

TEST(GeneratorTest, DrawsPerExerciseFollowTheFixedOrder) {
  // Two exercises from one stream of draws: the second lands right only if the first took
  // exactly its number of draws (3 whole, 4 tenths, 4 or 5 mixed).
  struct Case {
    const char* level;
    std::vector<float> draws;
    float second_a1, second_a2;
  };
  const float top = kLargestBelowOne;
  const Case cases[] = {
      {"2", {0.9f, 0.5f, 0.5f, /**/ 0.9f, top, 0}, 9, 1},
      {"3", {0.9f, 0.1f, 0.1f, 0.5f, /**/ 0.9f, 0, 0, top}, 0.9f, 0.9f},
      {"4", {0, 0.9f, 0.5f, 0.5f, /**/ top, 0.9f, 0, 0, top}, 0.9f, 0.9f},
      {"4", {top, 0.9f, 0, 0, 0.5f, /**/ 0, 0.9f, top, 0}, 9, 1},
  };
  for (const Case& c : cases) {
    PlayOptions o;
    o.random = c.draws;
    const std::vector<drill::Vars> ex =
        exercises_of(play(keys({{c.level, "2", "{Enter}"}, repeat("x", 2)}), o));
    ASSERT_EQ(ex.size(), 2u) << c.level;
    EXPECT_EQ(ex[1].A1, c.second_a1) << c.level;
    EXPECT_EQ(ex[1].A2, c.second_a2) << c.level;
  }
}

}  // namespace
