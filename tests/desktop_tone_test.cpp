// The beep's samples: length, a soft level, a fade at both ends and the pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "host/desktop/tone.h"
#include "runtime/tone.h"

namespace {

TEST(DesktopTone, IsAShortSoftToneThatFadesInAndOut) {
  for (const int rate_hz : {48000, 44100, 22050, 8000}) {
    const std::vector<std::int16_t> samples = desktop::tone_samples(rate_hz);
    SCOPED_TRACE(rate_hz);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(rate_hz / 10));
    // Silence at both ends, so the tone never clicks.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LE(std::abs(samples.back()), 400);
    // The first and last millisecond stay far below the peak.
    const std::size_t ms = static_cast<std::size_t>(rate_hz / 1000);
    for (std::size_t i = 0; i < ms; ++i) {
      EXPECT_LE(std::abs(samples[i]), 1000);
      EXPECT_LE(std::abs(samples[samples.size() - 1 - i]), 1000);
    }
    int peak = 0;
    for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, static_cast<int>(32767 * rt::kToneLevel) + 1);
    EXPECT_GE(peak, static_cast<int>(32767 * rt::kToneLevel * 0.95));
    // 880 Hz for a tenth of a second: 88 cycles, two sign changes each.
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    }
    EXPECT_NEAR(changes, 176, 4);
  }
}

TEST(DesktopTone, HasNothingForAnUnusableRate) {
  EXPECT_TRUE(desktop::tone_samples(0).empty());
  EXPECT_TRUE(desktop::tone_samples(-48000).empty());
  EXPECT_TRUE(desktop::tone_samples(999).empty());
}

}  // namespace
