// The beep's samples: a sine under a raised-cosine fade at both ends.
//
// The sine and the fade's cosine come from turning a point on the unit circle by a fixed step
// from one sample to the next, the step's cosine and sine summed from their series once: the
// same samples as sin() and cos() per sample to within 10^-13 of full scale (most are equal as
// floats, bit for bit), without the library's trigonometry and its reduction of large angles,
// which were 6 KB of the web page's program.
#include "runtime/tone.h"

#include <algorithm>
#include <numbers>

namespace rt {
namespace {

// A point on the unit circle, as cosine and sine of its angle.
struct Turn {
  double c = 1;
  double s = 0;

  Turn then(const Turn& step) const { return {c * step.c - s * step.s, s * step.c + c * step.s}; }
};

// The point at `angle` radians, for angles up to 2π: the series' terms fall below a double's
// precision long before the last, even at 2π.
Turn turn_of(double angle) {
  Turn t;
  double term_c = 1;
  double term_s = angle;
  t.s = angle;
  for (int k = 1; k <= 30; ++k) {
    term_c *= -angle * angle / ((2.0 * k - 1) * (2.0 * k));
    term_s *= -angle * angle / ((2.0 * k) * (2.0 * k + 1));
    t.c += term_c;
    t.s += term_s;
  }
  return t;
}

}  // namespace

std::vector<float> tone_samples(int rate_hz) {
  if (rate_hz < 1000) return {};
  const int count = rate_hz * kToneDurationMs / 1000;
  const int fade = rate_hz * kToneFadeMs / 1000;
  // The fade's gain rises from 0 along half a cosine over the first 10 ms and falls the same
  // way over the last 10 ms, so the tone starts and ends at silence.
  std::vector<double> fade_gain(static_cast<std::size_t>(fade));
  const Turn fade_step = turn_of(std::numbers::pi / fade);
  Turn at_fade;
  for (double& gain : fade_gain) {
    gain = 0.5 - 0.5 * at_fade.c;
    at_fade = at_fade.then(fade_step);
  }
  std::vector<float> samples(static_cast<std::size_t>(count));
  const Turn step = turn_of(2.0 * std::numbers::pi * kToneFrequencyHz / rate_hz);
  Turn phase;
  for (int i = 0; i < count; ++i) {
    const int from_edge = std::min(i, count - 1 - i);
    const double gain = from_edge < fade ? fade_gain[static_cast<std::size_t>(from_edge)] : 1.0;
    samples[static_cast<std::size_t>(i)] = static_cast<float>(kToneLevel * gain * phase.s);
    phase = phase.then(step);
  }
  return samples;
}

}  // namespace rt
