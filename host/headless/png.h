// Writes a palette picture as a PNG file with nothing but the standard library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// Encodes width x height palette indices (0 to 15) with their 0xRRGGBB colours as an 8-bit
// palette PNG.
std::string encode_png(int width, int height, const std::vector<std::uint8_t>& indices,
                       const std::array<std::uint32_t, 16>& palette);

// Writes the encoding to `path`; false when the file cannot be written.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& indices,
               const std::array<std::uint32_t, 16>& palette);

}  // namespace headless
