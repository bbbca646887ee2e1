// What the tests ask of the glyph tables beyond what the runtime draws with.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/font_tables.h"

namespace testing_font {

// True when the two-byte Shift-JIS code has a glyph of its own, rather than the box that codes
// without one get.
inline bool has_glyph16x16(std::uint16_t code) {
  const std::uint16_t* end = font_tables::kWideCodes + font_tables::kWideCount;
  return std::binary_search(font_tables::kWideCodes, end, code);
}

}  // namespace testing_font
