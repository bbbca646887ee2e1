// The beep's sound: a short sine tone that fades in and out, so that it never clicks.
#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

// The beep's shape.
inline constexpr int kToneDurationMs = 100;
inline constexpr int kToneFadeMs = 10;
inline constexpr double kToneFrequencyHz = 880.0;
// Peak level as a share of full scale: soft, a third of the way up.
inline constexpr double kToneLevel = 0.3;

// The beep as signed 16-bit mono samples at `rate_hz`; nothing for a rate below 1000 Hz.
std::vector<std::int16_t> tone_samples(int rate_hz);

}  // namespace desktop
