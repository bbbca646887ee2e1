// PCG32 after O'Neill's reference: a 64-bit linear congruential state and a permuted 32-bit output.
#include "runtime/random.h"

namespace rt {

void Random::seed(std::uint64_t seed) {
  // The reference seeding: a fixed odd stream, the state stepped once before and after the seed.
  state_ = 0;
  increment_ = 0xda3e39cb94b95bdbULL;
  next_u32();
  state_ += seed;
  next_u32();
}

std::uint32_t Random::next_u32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::next_unit() {
  // The top 24 bits: every value k / 2^24 for k in 0 .. 2^24 - 1 is exact in a single, so the
  // largest value is 1 - 2^-24 and 1 itself never comes.
  return static_cast<float>(next_u32() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace rt
