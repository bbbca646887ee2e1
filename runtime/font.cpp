// Glyph look-up in the generated tables; codes without a glyph get a box, never garbage.
#include "runtime/font.h"

#include <algorithm>

#include "runtime/font_tables.h"

namespace font {
namespace {

// Finds a two-byte code among the glyphs; kWideCount when it has none.
std::size_t wide_index(std::uint16_t code) {
  const std::uint16_t* end = font_tables::kWideCodes + font_tables::kWideCount;
  const std::uint16_t* it = std::lower_bound(font_tables::kWideCodes, end, code);
  return (it != end && *it == code) ? static_cast<std::size_t>(it - font_tables::kWideCodes)
                                    : font_tables::kWideCount;
}

constexpr std::array<std::uint16_t, 16> kBox16 = {0x0000, 0x7FFE, 0x4002, 0x4002, 0x4002, 0x4002,
                                                  0x4002, 0x4002, 0x4002, 0x4002, 0x4002, 0x4002,
                                                  0x4002, 0x4002, 0x7FFE, 0x0000};

}  // namespace

const std::array<std::uint8_t, 8>& glyph8x8(std::uint8_t code) {
  return font_tables::kGlyph8x8[code];
}

const std::array<std::uint8_t, 16>& glyph8x16(std::uint8_t code) {
  return font_tables::kGlyph8x16[code];
}

const std::array<std::uint16_t, 16>& glyph16x16(std::uint16_t code) {
  const std::size_t i = wide_index(code);
  return i == font_tables::kWideCount ? kBox16 : font_tables::kWideGlyphs[i];
}

}  // namespace font
