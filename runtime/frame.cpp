// Composition of the learner's picture: the text layer's glyphs over the picture, like a text
// screen laid over a graphics screen, with a transparent background.
#include "runtime/frame.h"

#include "runtime/font.h"
#include "runtime/screen.h"

namespace rt {
namespace {

// Bright enough that every colour the drill writes in (3, 5, 6, 7, 9, 11, 13, 15) keeps a
// contrast of at least 4.5:1 on black; 1 (blue) and 8 (grey) are never text colours.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000DD, 0xDD0000, 0xDD00DD, 0x00DD00, 0x00DDDD, 0xDDDD00, 0xDDDDDD,
    0x777777, 0x7777FF, 0xFF7777, 0xFF77FF, 0x77FF77, 0x77FFFF, 0xFFFF77, 0xFFFFFF,
};

// Draws a glyph of `width` dots per row (8 or 16, bit width - 1 leftmost) with its top-left
// corner at (x0, y0); blank dots leave the frame as it is.
template <typename Glyph>
void draw_glyph(std::vector<std::uint8_t>& frame, int x0, int y0, const Glyph& glyph, int width,
                std::uint8_t color) {
  const unsigned top_bit = 1u << (width - 1);
  for (std::size_t dy = 0; dy < glyph.size(); ++dy) {
    const unsigned bits = glyph[dy];
    if (bits == 0) continue;
    std::uint8_t* row = frame.data() + (static_cast<std::size_t>(y0) + dy) * kWidthPx + x0;
    for (int dx = 0; dx < width; ++dx) {
      if (bits & (top_bit >> dx)) row[dx] = color;
    }
  }
}

}  // namespace

const std::array<std::uint32_t, 16>& palette() {
  return kPalette;
}

void compose(const Screen& screen, std::vector<std::uint8_t>& frame) {
  frame = screen.pixels();
  for (int row = 0; row < kRows; ++row) {
    const int y0 = row * kCellHeightPx + kGlyphTopPx;
    for (int col = 0; col < kColumns; ++col) {
      const TextCell& c = screen.cell(col, row);
      if (!c.written || c.byte == ' ') continue;
      const int x0 = col * kCellWidthPx;
      if (c.part == CellPart::lead && col + 1 < kColumns) {
        const auto code = static_cast<std::uint16_t>(c.byte << 8 | screen.cell(col + 1, row).byte);
        draw_glyph(frame, x0, y0, font::glyph16x16(code), 16, c.color);
        ++col;
      } else if (c.part == CellPart::single) {
        draw_glyph(frame, x0, y0, font::glyph8x16(c.byte), 8, c.color);
      }
    }
  }
  if (screen.cursor_visible()) {
    const int x0 = screen.cursor_col() * kCellWidthPx;
    const int y0 = screen.cursor_row() * kCellHeightPx + kGlyphTopPx + 16;
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < kCellWidthPx; ++dx) {
        frame[static_cast<std::size_t>(y0 + dy) * kWidthPx + x0 + dx] = screen.cursor_color();
      }
    }
  }
}

void compose_rgb(const Screen& screen, std::vector<std::uint32_t>& frame) {
  std::vector<std::uint8_t> indices;
  compose(screen, indices);
  frame.resize(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) frame[i] = kPalette[indices[i] & 15];
}

}  // namespace rt
