// Glyph dots and filled rectangles on a palette picture, clipped to the canvas.
#include "runtime/paint.h"

#include <algorithm>
#include <cstring>

namespace rt {
namespace {

Rect canvas_bounds(const Canvas& canvas) {
  const Rect whole{0, 0, canvas.width_px, canvas.height_px};
  return canvas.clip.empty() ? whole : intersect(canvas.clip, whole);
}

// Fills `rect`, already inside the canvas, row by row. Plain stores, eight bytes at a time where
// they fit: a block of a magnified dot is a few bytes wide, too short for memset's start-up (or a
// string instruction) to pay off.
void fill(const Canvas& canvas, const Rect& rect, std::uint8_t color) {
  const std::uint64_t eight = 0x0101010101010101ull * color;
  for (int y = rect.y_px; y < rect.y_px + rect.h_px; ++y) {
    std::uint8_t* p = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride_px + rect.x_px;
    std::uint8_t* const end = p + rect.w_px;
    for (; end - p >= 8; p += 8) std::memcpy(p, &eight, 8);
    if (end - p >= 4) {
      std::memcpy(p, &eight, 4);
      p += 4;
    }
    for (; p < end; ++p) *p = color;
  }
}

// Calls `block` with the block of every run of set dots, a run's rows alike below one another
// (as a vertical stroke's are) making one block.
template <typename Row, typename Block>
void for_each_block(std::span<const Row> rows, int x_px, int y_px, int mag_x, int mag_y,
                    const Block& block) {
  constexpr int kDots = 8 * sizeof(Row);
  for (std::size_t dy = 0; dy < rows.size(); ++dy) {
    const unsigned bits = rows[dy];
    if (bits == 0) continue;
    std::size_t alike = 1;
    while (dy + alike < rows.size() && rows[dy + alike] == bits) ++alike;
    const int top = y_px + static_cast<int>(dy) * mag_y;
    const int height = static_cast<int>(alike) * mag_y;
    dy += alike - 1;
    for (int dot = 0; dot < kDots;) {
      if (!(bits & (1u << (kDots - 1 - dot)))) {
        ++dot;
        continue;
      }
      const int first = dot;
      while (dot < kDots && (bits & (1u << (kDots - 1 - dot)))) ++dot;
      block(Rect{x_px + first * mag_x, top, (dot - first) * mag_x, height});
    }
  }
}

template <typename Row>
Painted paint(const Canvas& canvas, std::span<const Row> rows, int x_px, int y_px, int mag_x,
              int mag_y, std::uint8_t color) {
  constexpr int kDots = 8 * sizeof(Row);
  const Rect bounds = canvas_bounds(canvas);
  const Rect glyph{x_px, y_px, kDots * mag_x, static_cast<int>(rows.size()) * mag_y};
  Painted result;
  if (intersect(glyph, bounds) == glyph) {
    // Wholly inside, as every glyph the drill draws is: no block needs clipping, and what was
    // touched is the span of the blocks.
    int left = glyph.x_px + glyph.w_px, top = glyph.y_px + glyph.h_px, right = 0, bottom = 0;
    for_each_block(rows, x_px, y_px, mag_x, mag_y, [&](const Rect& b) {
      fill(canvas, b, color);
      left = std::min(left, b.x_px);
      top = std::min(top, b.y_px);
      right = std::max(right, b.x_px + b.w_px);
      bottom = std::max(bottom, b.y_px + b.h_px);
    });
    if (right > left) result.touched = Rect{left, top, right - left, bottom - top};
    return result;
  }
  for_each_block(rows, x_px, y_px, mag_x, mag_y, [&](const Rect& b) {
    const Rect inside = intersect(b, bounds);
    if (!(inside == b)) result.clipped = true;
    if (inside.empty()) return;
    fill(canvas, inside, color);
    result.touched = unite(result.touched, inside);
  });
  return result;
}

}  // namespace

Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b.empty() ? Rect{} : b;
  if (b.empty()) return a;
  const int left = std::min(a.x_px, b.x_px);
  const int top = std::min(a.y_px, b.y_px);
  const int right = std::max(a.x_px + a.w_px, b.x_px + b.w_px);
  const int bottom = std::max(a.y_px + a.h_px, b.y_px + b.h_px);
  return Rect{left, top, right - left, bottom - top};
}

Rect intersect(const Rect& a, const Rect& b) {
  const int left = std::max(a.x_px, b.x_px);
  const int top = std::max(a.y_px, b.y_px);
  const int right = std::min(a.x_px + a.w_px, b.x_px + b.w_px);
  const int bottom = std::min(a.y_px + a.h_px, b.y_px + b.h_px);
  if (right <= left || bottom <= top) return {};
  return Rect{left, top, right - left, bottom - top};
}

Painted paint_glyph(const Canvas& canvas, std::span<const std::uint8_t> rows, int x_px, int y_px,
                    int mag_x, int mag_y, std::uint8_t color) {
  return paint(canvas, rows, x_px, y_px, mag_x, mag_y, color);
}

Painted paint_glyph(const Canvas& canvas, std::span<const std::uint16_t> rows, int x_px, int y_px,
                    int mag_x, int mag_y, std::uint8_t color) {
  return paint(canvas, rows, x_px, y_px, mag_x, mag_y, color);
}

Painted paint_rect(const Canvas& canvas, const Rect& rect, std::uint8_t color) {
  Painted result;
  if (rect.empty()) return result;
  const Rect inside = intersect(rect, canvas_bounds(canvas));
  result.clipped = !(inside == rect);
  if (inside.empty()) return result;
  fill(canvas, inside, color);
  result.touched = inside;
  return result;
}

}  // namespace rt
