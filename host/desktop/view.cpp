// The window's scale and the picture's place in it.
#include "host/desktop/view.h"

#include <algorithm>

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

}  // namespace desktop
