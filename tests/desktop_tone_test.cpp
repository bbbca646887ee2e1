// The beep's samples: length, a soft level, a fade at both ends and the pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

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

// The samples are made without sin() and cos() per sample; they must still be that wave.
TEST(DesktopTone, IsTheSineUnderTheRaisedCosineFade) {
  for (const int rate_hz : {1000, 8000, 44100, 48000, 192000}) {
    const std::vector<float> samples = rt::tone_samples(rate_hz);
    SCOPED_TRACE(rate_hz);
    const int count = static_cast<int>(samples.size());
    const int fade = rate_hz * rt::kToneFadeMs / 1000;
    for (int i = 0; i < count; ++i) {
      const int from_edge = std::min(i, count - 1 - i);
      const double gain =
          from_edge < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * from_edge / fade) : 1.0;
      const double wave = std::sin(2.0 * std::numbers::pi * rt::kToneFrequencyHz * i / rate_hz);
      ASSERT_NEAR(samples[static_cast<std::size_t>(i)], rt::kToneLevel * gain * wave, 1e-7) << i;
    }
  }
}

TEST(DesktopTone, HasNothingForAnUnusableRate) {
  EXPECT_TRUE(desktop::tone_samples(0).empty());
  EXPECT_TRUE(desktop::tone_samples(-48000).empty());
  EXPECT_TRUE(desktop::tone_samples(999).empty());
}

}  // namespace
