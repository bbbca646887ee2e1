// Glyph dots and filled rectangles on a palette picture, clipped to the canvas.
#include "runtime/paint.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rt {
namespace {

Rect canvas_bounds(const Canvas& canvas) {
  const Rect whole{0, 0, canvas.width_px, canvas.height_px};
  return canvas.clip.empty() ? whole : intersect(canvas.clip, whole);
}

// Fills `n` rows of `w` pixels from `p`, a row every `stride` pixels, `w` from 8 to 8 * N with N
// known when compiled: N eight-byte stores a row, the last ending at the row's end, so that it
// overlaps the one before it when `w` is no multiple of 8 (a 20-pixel row is stored at 0, 8 and
// 12). A magnified dot's block is a few such stores a row, where a loop with a tail, memset's
// start-up or a string instruction would cost more than the stores.
template <int N>
void fill_rows(std::uint8_t* p, std::ptrdiff_t stride, int n, int w, std::uint64_t eight) {
  const int last = w - 8;
  for (; n > 0; --n, p += stride) {
    for (int k = 0; k < N - 1; ++k) std::memcpy(p + 8 * k, &eight, 8);
    std::memcpy(p + last, &eight, 8);
  }
}

// Fills `rect`, already inside the canvas, with `color`.
void fill(const Canvas& canvas, const Rect& rect, std::uint8_t color) {
  const std::uint64_t eight = 0x0101010101010101ull * color;
  const std::ptrdiff_t stride = canvas.stride_px;
  std::uint8_t* p = canvas.pixels + rect.y_px * stride + rect.x_px;
  const int w = rect.w_px;
  const int n = rect.h_px;
  switch ((w + 7) / 8) {
    case 1:
      if (w == 8) {
        fill_rows<1>(p, stride, n, w, eight);
      } else if (w >= 4) {
        // Two four-byte stores, overlapping below 8.
        for (int row = 0; row < n; ++row, p += stride) {
          std::memcpy(p, &eight, 4);
          std::memcpy(p + w - 4, &eight, 4);
        }
      } else {
        for (int row = 0; row < n; ++row, p += stride) {
          for (int i = 0; i < w; ++i) p[i] = color;
        }
      }
      return;
    case 2:
      return fill_rows<2>(p, stride, n, w, eight);
    case 3:
      return fill_rows<3>(p, stride, n, w, eight);
    case 4:
      return fill_rows<4>(p, stride, n, w, eight);
    case 5:
      return fill_rows<5>(p, stride, n, w, eight);
    case 6:
      return fill_rows<6>(p, stride, n, w, eight);
    case 7:
      return fill_rows<7>(p, stride, n, w, eight);
    case 8:
      return fill_rows<8>(p, stride, n, w, eight);
    default:
      for (int row = 0; row < n; ++row, p += stride) std::memset(p, color, w);
  }
}

// Calls `block` with the block of every run of set dots, a run's rows alike below one another
// (as a vertical stroke's are) making one block; rows top first, so that the first block is the
// topmost and the last the lowest.
template <typename Row, typename Block>
void for_each_block(std::span<const Row> rows, int x_px, int y_px, int mag_x, int mag_y,
                    const Block& block) {
  constexpr int kDots = 8 * sizeof(Row);
  for (std::size_t dy = 0; dy < rows.size(); ++dy) {
    const Row bits = rows[dy];
    if (bits == 0) continue;
    std::size_t alike = 1;
    while (dy + alike < rows.size() && rows[dy + alike] == bits) ++alike;
    const int top = y_px + static_cast<int>(dy) * mag_y;
    const int height = static_cast<int>(alike) * mag_y;
    dy += alike - 1;
    // The row's dots from the highest bit of a 32-bit word on: each run is found by counting
    // the blank dots before it and then its set ones.
    std::uint32_t dots = static_cast<std::uint32_t>(bits) << (32 - kDots);
    int dot = 0;
    while (dots != 0) {
      const int blank = std::countl_zero(dots);
      dots <<= blank;
      const int run = std::countl_one(dots);
      block(Rect{x_px + (dot + blank) * mag_x, top, run * mag_x, height});
      dot += blank + run;
      dots = run == 32 ? 0 : dots << run;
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
    // touched is the span of the blocks, from the first block's top to the last one's foot.
    int left = glyph.x_px + glyph.w_px, top = -1, right = 0, bottom = 0;
    for_each_block(rows, x_px, y_px, mag_x, mag_y, [&](const Rect& b) {
      fill(canvas, b, color);
      left = std::min(left, b.x_px);
      right = std::max(right, b.x_px + b.w_px);
      if (top < 0) top = b.y_px;
      bottom = b.y_px + b.h_px;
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
