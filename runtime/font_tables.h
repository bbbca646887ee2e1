// Declarations of the tables that tools/make_font_tables.py writes at build time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace font_tables {

// One-byte glyphs, 8 rows of 8 dots and 16 rows of 8 dots per code, bit 7 leftmost.
extern const std::array<std::uint8_t, 8> kGlyph8x8[256];
extern const std::array<std::uint8_t, 16> kGlyph8x16[256];

// Two-byte glyphs: sorted Shift-JIS codes and their 16 rows each, bit 15 leftmost.
extern const std::size_t kWideCount;
extern const std::uint16_t kWideCodes[];
extern const std::array<std::uint16_t, 16> kWideGlyphs[];

// CP932: the code point of each one-byte code (0: none), of each defined two-byte code (sorted),
// and the code of each code point (sorted by code point).
extern const char32_t kSingleToUnicode[256];
extern const std::size_t kDoubleCount;
extern const std::uint16_t kDoubleCodes[];
extern const char32_t kDoubleToUnicode[];
extern const std::size_t kFromUnicodeCount;
extern const char32_t kFromUnicodePoints[];
extern const std::uint16_t kFromUnicodeCodes[];

}  // namespace font_tables
