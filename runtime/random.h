// The runtime's pseudo-random generator: PCG32 (XSH RR), the same series for a seed everywhere.
#pragma once

#include <cstdint>

namespace rt {

class Random {
 public:
  // Starts the series for a seed; equal seeds give equal series on every platform.
  void seed(std::uint64_t seed);
  // Next 32 random bits.
  std::uint32_t next_u32();
  // Next value r with 0 <= r < 1, a multiple of 2^-24, so that it is exact in a single.
  float next_unit();

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
  std::uint64_t increment_ = 0xda3e39cb94b95bdbULL;
};

}  // namespace rt
