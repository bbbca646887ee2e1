// The beep's samples: a sine under a raised-cosine fade at both ends.
#include "host/desktop/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

std::vector<std::int16_t> tone_samples(int rate_hz) {
  if (rate_hz < 1000) return {};
  const int count = rate_hz * kToneDurationMs / 1000;
  const int fade = rate_hz * kToneFadeMs / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The fade's gain rises from 0 along half a cosine over the first 10 ms and falls the same
    // way over the last 10 ms, so the tone starts and ends at silence.
    double gain = 1.0;
    const int from_edge = std::min(i, count - 1 - i);
    if (from_edge < fade) {
      gain = 0.5 - 0.5 * std::cos(std::numbers::pi * from_edge / fade);
    }
    const double phase = 2.0 * std::numbers::pi * kToneFrequencyHz * i / rate_hz;
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(32767.0 * kToneLevel * gain * std::sin(phase)));
  }
  return samples;
}

}  // namespace desktop
