// Where the 640 x 500 picture goes: the window's size at start and the picture's place in a
// window of any size. Plain arithmetic, no window system.
#pragma once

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

}  // namespace desktop
