// Where the 640 x 500 picture goes: the window's size at start, the picture's place in a window
// of any size, and drawing it there. Plain memory, no window system.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace desktop {

// A rectangle in output pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

// The largest whole scale (1, 2, 3 ...) at which the picture, with a window frame of
// `frame_w` x `frame_h` pixels around it, fits an area of `usable_w` x `usable_h`; at least 1.
int whole_scale_to_fit(int usable_w, int usable_h, int frame_w = 0, int frame_h = 0);

// The picture's place in an output of `out_w` x `out_h`, centred with black bars around it: at
// the largest whole scale that fits, or, in an output smaller than the picture, as large as
// fits with the picture's shape kept. An output with no area gives an empty rectangle.
Rect picture_rect(int out_w, int out_h);

// Draws `region` of the picture (kWidthPx x kHeightPx palette indices) into 32-bit pixels of an
// output of `out_w` x `out_h` (`pitch_px` pixels a row), where picture_rect() places it, each
// index as its entry of `colors`: a whole scale repeats each picture pixel as a block, a smaller
// output takes the nearest one. With `bars`, the rest of the output is filled with `black`.
// Returns the part of the output written.
Rect draw_picture(const std::uint8_t* picture,
                  const std::array<std::uint32_t, 16>& colors, std::uint32_t black,
                  std::uint32_t* pixels, int pitch_px, int out_w, int out_h, Rect region,
                  bool bars);

}  // namespace desktop
