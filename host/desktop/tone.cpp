// The beep's samples in the sound device's format.
#include "host/desktop/tone.h"

#include <cmath>

#include "runtime/tone.h"

namespace desktop {

std::vector<std::int16_t> tone_samples(int rate_hz) {
  const std::vector<float> tone = rt::tone_samples(rate_hz);
  std::vector<std::int16_t> samples(tone.size());
  for (std::size_t i = 0; i < tone.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * tone[i]));
  }
  return samples;
}

}  // namespace desktop
