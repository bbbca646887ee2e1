// Glyphs of the screen's two fonts, made at build time from the system's font files.
#pragma once

#include <array>
#include <cstdint>

namespace font {

// An 8 x 8 glyph of a one-byte character for magnified text: 8 rows, top first, bit 7 the
// leftmost dot. A code with no glyph gives a box.
const std::array<std::uint8_t, 8>& glyph8x8(std::uint8_t code);

// An 8 x 16 glyph of a one-byte character for the text layer, laid out the same way.
const std::array<std::uint8_t, 16>& glyph8x16(std::uint8_t code);

// A 16 x 16 glyph of a two-byte Shift-JIS character (lead << 8 | trail): 16 rows, bit 15 the
// leftmost dot. A code with no glyph gives a box.
const std::array<std::uint16_t, 16>& glyph16x16(std::uint16_t code);

}  // namespace font
