// The runtime's pseudo-random generator: PCG32 (XSH RR), the same series for a seed everywhere.
#pragma once

#include <cstdint>

namespace rt {

// Where the runtime's random values come from: the generator below, or values chosen by a tool
// or a test that needs particular exercises.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Starts the series for a seed; a source of chosen values may ignore it.
  virtual void seed(std::uint64_t seed) = 0;
  // Next value r with 0 <= r < 1.
  virtual float next_unit() = 0;
};

class Random final : public RandomSource {
 public:
  // Starts the series for a seed; equal seeds give equal series on every platform.
  void seed(std::uint64_t seed) override;
  // Next 32 random bits.
  std::uint32_t next_u32();
  // Next value r with 0 <= r < 1, a multiple of 2^-24, so that it is exact in a single.
  float next_unit() override;

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
  std::uint64_t increment_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace rt
