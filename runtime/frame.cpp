// Composition of the learner's picture: the text layer's glyphs over the picture, like a text
// screen laid over a graphics screen, with a transparent background.
#include "runtime/frame.h"

#include <algorithm>
#include <cstring>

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

constexpr Rect kWhole{0, 0, kWidthPx, kHeightPx};
// The cursor bar: two pixel rows right under the glyph of its cell.
constexpr int kBarTopPx = kGlyphTopPx + 16;
constexpr int kBarHeightPx = 2;

}  // namespace

const std::array<std::uint32_t, 16>& palette() {
  return kPalette;
}

const std::uint8_t* Frame::pixels() const {
  return buffer->pixels().data();
}

std::uint8_t Frame::pixel(int x_px, int y_px) const {
  return pixels()[static_cast<std::size_t>(y_px) * kWidthPx + x_px];
}

FrameBuffer::FrameBuffer() = default;

Rect FrameBuffer::cursor_bar(const Screen& screen, bool cursor_on) {
  if (!screen.cursor_visible() || !cursor_on) return {};
  const Rect cell = cell_rect(screen.cursor_col(), screen.cursor_row());
  return Rect{cell.x_px, cell.y_px + kBarTopPx, kCellWidthPx, kBarHeightPx};
}

Rect FrameBuffer::update(const Screen& screen, const Rect& changed, bool cursor_on) {
  const Rect bar = cursor_bar(screen, cursor_on);
  screen_ = &screen;
  typing_col_ = screen.cursor_visible() ? screen.cursor_col() : -1;
  typing_row_ = screen.cursor_visible() ? screen.cursor_row() : -1;
  Rect region = drawn_ ? intersect(changed, kWhole) : kWhole;
  // A moved, shown or hidden cursor redraws where its bar was and where it is now.
  if (!(bar == bar_)) region = unite(region, unite(bar_, bar));
  drawn_ = true;
  bar_ = bar;
  stale_ = unite(stale_, region);
  return region;
}

const std::vector<std::uint8_t>& FrameBuffer::pixels() const {
  // The picture is made only once a host asks for it, so that one that never does pays nothing.
  if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(kWidthPx) * kHeightPx, 0);
  if (!stale_.empty() && screen_ != nullptr) {
    compose(*screen_, stale_, bar_);
    stale_ = {};
  }
  return pixels_;
}

void FrameBuffer::compose(const Screen& screen, const Rect& region, const Rect& bar) const {
  const Canvas canvas{pixels_.data(), kWidthPx, kHeightPx, kWidthPx, region};
  for (int y = region.y_px; y < region.y_px + region.h_px; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kWidthPx + region.x_px;
    std::memcpy(pixels_.data() + at, screen.pixels().data() + at,
                static_cast<std::size_t>(region.w_px));
  }
  // The cells that the region touches; a two-byte character whose lead lies left of the region
  // is drawn from its lead, clipped to the region.
  const int first_col = std::max(0, region.x_px / kCellWidthPx - 1);
  const int last_col = std::min(kColumns - 1, (region.x_px + region.w_px - 1) / kCellWidthPx);
  const int first_row = region.y_px / kCellHeightPx;
  const int last_row = std::min(kRows - 1, (region.y_px + region.h_px - 1) / kCellHeightPx);
  for (int row = first_row; row <= last_row; ++row) {
    const int y0 = row * kCellHeightPx + kGlyphTopPx;
    for (int col = first_col; col <= last_col; ++col) {
      const TextCell& c = screen.cell(col, row);
      if (!c.written || c.byte == ' ') continue;
      const int x0 = col * kCellWidthPx;
      if (c.part == CellPart::lead && col + 1 < kColumns) {
        const auto code = static_cast<std::uint16_t>(c.byte << 8 | screen.cell(col + 1, row).byte);
        paint_glyph(canvas, font::glyph16x16(code), x0, y0, 1, 1, c.color);
        ++col;
      } else if (c.part == CellPart::single) {
        paint_glyph(canvas, font::glyph8x16(c.byte), x0, y0, 1, 1, c.color);
      }
    }
  }
  if (!bar.empty()) paint_rect(canvas, bar, screen.cursor_color());
}

std::vector<std::uint8_t> compose(const Screen& screen) {
  FrameBuffer buffer;
  buffer.update(screen, kWhole, true);
  return buffer.pixels();
}

}  // namespace rt
