// The beep's samples: a sine under a raised-cosine fade at both ends.
#include "runtime/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

std::vector<float> tone_samples(int rate_hz) {
  if (rate_hz < 1000) return {};
  const int count = rate_hz * kToneDurationMs / 1000;
  const int fade = rate_hz * kToneFadeMs / 1000;
  std::vector<float> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The fade's gain rises from 0 along half a cosine over the first 10 ms and falls the same
    // way over the last 10 ms, so the tone starts and ends at silence.
    double gain = 1.0;
    const int from_edge = std::min(i, count - 1 - i);
    if (from_edge < fade) {
      gain = 0.5 - 0.5 * std::cos(std::numbers::pi * from_edge / fade);
    }
    const double phase = 2.0 * std::numbers::pi * kToneFrequencyHz * i / rate_hz;
    samples[static_cast<std::size_t>(i)] = static_cast<float>(kToneLevel * gain * std::sin(phase));
  }
  return samples;
}

}  // namespace rt
