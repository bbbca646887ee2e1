// The pseudo-random generator: a fixed series per seed, values in [0, 1) that are never 1, draws
// INT(r * n + 1) that stay within 1 to n, and an even spread.
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/headless/headless_host.h"
#include "runtime/runtime.h"

namespace {

TEST(RandomTest, SameSeedSameSeries) {
  rt::Random a;
  rt::Random b;
  rt::Random c;
  a.seed(12345);
  b.seed(12345);
  c.seed(12346);
  int differ = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t x = a.next_u32();
    ASSERT_EQ(x, b.next_u32());
    differ += x != c.next_u32();
  }
  EXPECT_GT(differ, 990);
  // Seeding again starts the series again.
  a.seed(12345);
  b.seed(12345);
  EXPECT_EQ(a.next_unit(), b.next_unit());
}

TEST(RandomTest, SeriesIsTheSameOnEveryPlatform) {
  // PCG32 (XSH RR) with its reference seeding, worked out independently.
  rt::Random r;
  r.seed(42);
  const std::uint32_t want[] = {0xddaa6c75, 0x3237b41c, 0xe070ca56, 0xc17a7979};
  for (const std::uint32_t w : want) EXPECT_EQ(r.next_u32(), w);
}

TEST(RandomTest, RuntimeSeedsFromTheClockValue) {
  // PaRandomize(100) seeds with the single's bits, 0x42C80000, whose first output is 0xc12b7261.
  headless::HeadlessHost host(std::vector<headless::Arrival>{}, 100.0);
  float first = -1;
  float again = -1;
  headless::run(host, [&](rt::Runtime& r) {
    r.PaRandomize(r.PfTIME());
    first = r.PaRnd(1);
    r.PaRnd(1);
    r.PaRandomize(100.0f);
    again = r.PaRnd(1);
    r.PsEND(0);
  });
  EXPECT_EQ(first, static_cast<float>(0xc12b7261u >> 8) / 16777216.0f);
  EXPECT_EQ(again, first);
}

TEST(RandomTest, UnitValuesAreMultiplesOfTwoToTheMinus24BelowOne) {
  rt::Random r;
  r.seed(7);
  float lowest = 1;
  float highest = 0;
  for (int i = 0; i < 1000000; ++i) {
    const float u = r.next_unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    const float scaled = u * 16777216.0f;
    ASSERT_EQ(scaled, std::floor(scaled));
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
  }
  EXPECT_LT(lowest, 1e-5f);
  EXPECT_GT(highest, 1 - 1e-5f);
}

TEST(RandomTest, DrawsStayWithinOneToN) {
  // The largest value the generator gives, 1 - 2^-24. In single precision r * 16 + 1, that is
  // 17 - 2^-20, would round up to 17 (and r * 4 + 1 up to 5); in double, as the drill evaluates
  // it, every bound of the level table comes out as n.
  const float r_max = std::nextafter(1.0f, 0.0f);
  ASSERT_EQ(r_max, static_cast<float>(0xFFFFFFu) / 16777216.0f);
  headless::HeadlessHost host(std::vector<headless::Arrival>{});
  headless::run(host, [&](rt::Runtime& r) {
    for (const float n : {2.0f, 4.0f, 5.0f, 9.0f, 16.0f}) {
      EXPECT_EQ(r.PnFInt(static_cast<double>(r_max) * n + 1), n) << n;
      EXPECT_EQ(r.PnFInt(0.0 * n + 1), 1) << n;
    }
    r.PsEND(0);
  });
}

TEST(RandomTest, LooselyUniform) {
  // 160 000 draws of INT(r * 16 + 1) with a fixed seed: each of the 16 outcomes within 5% of its
  // share, and the low bits of the 24 vary as much as the high ones.
  rt::Random r;
  r.seed(2024);
  std::array<int, 16> counts{};
  std::array<int, 2> low_bit{};
  double sum = 0;
  const int draws = 160000;
  for (int i = 0; i < draws; ++i) {
    const float u = r.next_unit();
    sum += u;
    ++counts[static_cast<std::size_t>(std::floor(static_cast<double>(u) * 16 + 1)) - 1];
    ++low_bit[static_cast<std::uint32_t>(u * 16777216.0f) & 1];
  }
  for (int c : counts) {
    EXPECT_GT(c, 9500);
    EXPECT_LT(c, 10500);
  }
  EXPECT_NEAR(sum / draws, 0.5, 0.005);
  EXPECT_NEAR(low_bit[0], draws / 2, draws / 50);
}

}  // namespace
