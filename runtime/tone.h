// The beep's sound, one tone that every host plays the same: a sine that fades in and out along
// half a cosine at both ends, so that it never clicks.
#pragma once

#include <vector>

namespace rt {

// The tone's shape.
inline constexpr int kToneDurationMs = 100;
inline constexpr int kToneFadeMs = 10;
inline constexpr double kToneFrequencyHz = 880.0;
// Peak level as a share of full scale: soft, a third of the way up.
inline constexpr double kToneLevel = 0.3;

// The tone as mono samples from -1 to 1 at `rate_hz`; nothing for a rate below 1000 Hz.
std::vector<float> tone_samples(int rate_hz);

}  // namespace rt
