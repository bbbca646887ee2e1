// Draws the icon: a frame, and a two-byte glyph of the text font magnified three times.
#include "host/desktop/icon.h"

#include <algorithm>

#include "runtime/font.h"
#include "runtime/sjis.h"

namespace desktop {
namespace {

constexpr std::uint8_t kBackground = 0;  // black
constexpr std::uint8_t kFrame = 9;       // light blue
constexpr std::uint8_t kGlyph = 14;      // light yellow
constexpr int kFramePx = 3;
constexpr int kGlyphScale = 3;

}  // namespace

std::vector<std::uint8_t> icon_indices() {
  std::vector<std::uint8_t> pixels(kIconSizePx * kIconSizePx, kBackground);
  const auto set = [&](int x_px, int y_px, std::uint8_t color) {
    pixels[static_cast<std::size_t>(y_px * kIconSizePx + x_px)] = color;
  };
  for (int y = 0; y < kIconSizePx; ++y) {
    for (int x = 0; x < kIconSizePx; ++x) {
      const int from_edge =
          std::min(std::min(x, y), std::min(kIconSizePx - 1 - x, kIconSizePx - 1 - y));
      if (from_edge < kFramePx) set(x, y, kFrame);
    }
  }
  // 16 dots magnified 3 times make 48 pixels, leaving 8 on each side of the 64.
  const std::uint16_t code = sjis::from_unicode(U'因');
  const auto& rows = font::glyph16x16(code);
  constexpr int origin_px = (kIconSizePx - 16 * kGlyphScale) / 2;
  for (int dot_y = 0; dot_y < 16; ++dot_y) {
    for (int dot_x = 0; dot_x < 16; ++dot_x) {
      if (!(rows[static_cast<std::size_t>(dot_y)] & (0x8000u >> dot_x))) continue;
      for (int dy = 0; dy < kGlyphScale; ++dy) {
        for (int dx = 0; dx < kGlyphScale; ++dx) {
          set(origin_px + dot_x * kGlyphScale + dx, origin_px + dot_y * kGlyphScale + dy, kGlyph);
        }
      }
    }
  }
  return pixels;
}

}  // namespace desktop
