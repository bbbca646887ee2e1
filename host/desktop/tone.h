// The beep's sound for the sound device: the runtime's tone as 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

// The runtime's tone (runtime/tone.h) as signed 16-bit mono samples at `rate_hz`; nothing for a
// rate below 1000 Hz.
std::vector<std::int16_t> tone_samples(int rate_hz);

}  // namespace desktop
