// Draws the icon with the runtime's painter: a frame one magnified dot wide around the glyph,
// which takes three quarters of the frame's side. At 64 px that is a 3-px frame and the glyph's
// 16 dots at 3 px each, 48 px, centred; at 48 px, 2 and 32; at 256 px, 12 and 192.
#include "host/icon/icon.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "runtime/font.h"
#include "runtime/paint.h"
#include "runtime/sjis.h"

namespace icon {
namespace {

constexpr int kGlyphDots = 16;

// The side of the square in the middle of a maskable icon that its safe circle holds whole:
// 0.4 * sqrt(2) of the side, 289 px of 512.
int safe_square_px(int size_px) {
  return static_cast<int>(std::floor(0.4 * std::sqrt(2.0) * size_px));
}

// The frame at its place, on black; the pixels, the magnified dot's side and the glyph's corner.
struct Framed {
  std::vector<std::uint8_t> pixels;
  int dot_px = 0;
  int glyph_at_px = 0;
};

Framed draw_frame(int size_px, Fit fit) {
  Framed framed;
  framed.pixels.assign(static_cast<std::size_t>(size_px) * size_px, kBackground);
  const rt::Canvas canvas{framed.pixels.data(), size_px, size_px, size_px, {}};
  const int frame_side_px = fit == Fit::maskable ? safe_square_px(size_px) : size_px;
  const int dot_px = std::max(1, frame_side_px * 3 / (4 * kGlyphDots));
  const int frame_at_px = (size_px - frame_side_px) / 2;
  rt::paint_rect(canvas, {frame_at_px, frame_at_px, frame_side_px, frame_side_px}, kFrame);
  rt::paint_rect(canvas,
                 {frame_at_px + dot_px, frame_at_px + dot_px, frame_side_px - 2 * dot_px,
                  frame_side_px - 2 * dot_px},
                 kBackground);
  framed.dot_px = dot_px;
  framed.glyph_at_px = (size_px - kGlyphDots * dot_px) / 2;
  return framed;
}

}  // namespace

std::vector<std::uint8_t> draw(int size_px, Fit fit) {
  if (size_px < kMinSizePx || size_px > kMaxSizePx) return {};
  Framed framed = draw_frame(size_px, fit);
  const rt::Canvas canvas{framed.pixels.data(), size_px, size_px, size_px, {}};
  const auto& rows = font::glyph16x16(sjis::from_unicode(U'因'));
  rt::paint_glyph(canvas, std::span<const std::uint16_t>(rows), framed.glyph_at_px,
                  framed.glyph_at_px, framed.dot_px, framed.dot_px, kGlyph);
  return std::move(framed.pixels);
}

int glyph_side_px(int size_px, Fit fit) {
  const int frame_side_px = fit == Fit::maskable ? safe_square_px(size_px) : size_px;
  return kGlyphDots * std::max(1, frame_side_px * 3 / (4 * kGlyphDots));
}

std::vector<std::uint8_t> draw_with_glyph(int size_px, Fit fit,
                                          const std::vector<std::uint8_t>& mask) {
  if (size_px < kMinSizePx || size_px > kMaxSizePx) return {};
  const int side_px = glyph_side_px(size_px, fit);
  if (mask.size() != static_cast<std::size_t>(side_px) * side_px) return {};
  Framed framed = draw_frame(size_px, fit);
  for (int y = 0; y < side_px; ++y) {
    for (int x = 0; x < side_px; ++x) {
      if (mask[static_cast<std::size_t>(y * side_px + x)] == 0) continue;
      framed.pixels[static_cast<std::size_t>((framed.glyph_at_px + y) * size_px +
                                             framed.glyph_at_px + x)] = kGlyph;
    }
  }
  return std::move(framed.pixels);
}

}  // namespace icon
