// The window's scale and the picture's place in it.
#include "host/desktop/view.h"

#include <algorithm>
#include <cstring>

#include "runtime/screen.h"

namespace desktop {

int whole_scale_to_fit(int usable_w, int usable_h, int frame_w, int frame_h) {
  const int scale_x = (usable_w - frame_w) / rt::kWidthPx;
  const int scale_y = (usable_h - frame_h) / rt::kHeightPx;
  return std::max(1, std::min(scale_x, scale_y));
}

Rect picture_rect(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return {};
  int w = 0;
  int h = 0;
  if (const int scale = std::min(out_w / rt::kWidthPx, out_h / rt::kHeightPx); scale >= 1) {
    w = rt::kWidthPx * scale;
    h = rt::kHeightPx * scale;
  } else if (out_w * rt::kHeightPx <= out_h * rt::kWidthPx) {
    // Narrower than the picture's shape: full width, bars above and below. 320 x 400 gives
    // 320 x 250.
    w = out_w;
    h = std::max(1, out_w * rt::kHeightPx / rt::kWidthPx);
  } else {
    h = out_h;
    w = std::max(1, out_h * rt::kWidthPx / rt::kHeightPx);
  }
  return Rect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

Rect draw_picture(const std::uint8_t* picture,
                  const std::array<std::uint32_t, 16>& colors, std::uint32_t black,
                  std::uint32_t* pixels, int pitch_px, int out_w, int out_h, Rect region,
                  bool bars) {
  const Rect place = picture_rect(out_w, out_h);
  if (place.w == 0 || picture == nullptr) return {};
  const auto row_of = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * pitch_px; };
  if (bars) {
    for (int y = 0; y < out_h; ++y) {
      std::uint32_t* row = row_of(y);
      if (y < place.y || y >= place.y + place.h) {
        std::fill(row, row + out_w, black);
      } else {
        std::fill(row, row + place.x, black);
        std::fill(row + place.x + place.w, row + out_w, black);
      }
    }
  }
  const auto color_at = [&](int x, int y) {
    return colors[picture[static_cast<std::size_t>(y) * rt::kWidthPx + x] & 15u];
  };
  const int scale = place.w / rt::kWidthPx;
  if (scale >= 1) {
    // Whole scale: each picture pixel becomes a scale x scale block. One output row is made
    // and copied to the block's other rows.
    const int x0 = std::clamp(region.x, 0, rt::kWidthPx);
    const int x1 = std::clamp(region.x + region.w, x0, rt::kWidthPx);
    const int y0 = std::clamp(region.y, 0, rt::kHeightPx);
    const int y1 = std::clamp(region.y + region.h, y0, rt::kHeightPx);
    if (x0 == x1 || y0 == y1) return {};
    const int out_x0 = place.x + x0 * scale;
    const int span_px = (x1 - x0) * scale;
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* first = row_of(place.y + y * scale) + out_x0;
      for (int x = x0; x < x1; ++x) std::fill_n(first + (x - x0) * scale, scale, color_at(x, y));
      for (int k = 1; k < scale; ++k) {
        std::copy_n(first, span_px, row_of(place.y + y * scale + k) + out_x0);
      }
    }
    if (bars) return Rect{0, 0, out_w, out_h};
    return Rect{out_x0, place.y + y0 * scale, span_px, (y1 - y0) * scale};
  }
  // Smaller than the picture: every output pixel takes the picture pixel under its centre.
  for (int dy = 0; dy < place.h; ++dy) {
    const int y = (2 * dy + 1) * rt::kHeightPx / (2 * place.h);
    std::uint32_t* row = row_of(place.y + dy) + place.x;
    for (int dx = 0; dx < place.w; ++dx) {
      row[dx] = color_at((2 * dx + 1) * rt::kWidthPx / (2 * place.w), y);
    }
  }
  return bars ? Rect{0, 0, out_w, out_h} : place;
}

}  // namespace desktop
