// The desktop window's geometry: the scale it opens at and where the picture goes in a window of
// any size.
#include "host/desktop/view.h"

#include <gtest/gtest.h>

namespace {

using desktop::Rect;

TEST(DesktopWholeScale, IsTheLargestThatFits) {
  struct Case {
    int usable_w, usable_h, frame_w, frame_h, expected;
  };
  const Case cases[] = {
      {640, 500, 0, 0, 1},     // exactly the picture
      {1279, 1000, 0, 0, 1},   // one pixel short of 2x across
      {1280, 999, 0, 0, 1},    // one pixel short of 2x down
      {1280, 1000, 0, 0, 2},
      {1920, 1040, 0, 0, 2},   // a full-HD screen less its panel
      {1920, 1040, 2, 40, 2},  // and with a title bar
      {1280, 1024, 2, 30, 1},  // 2x plus a title bar is too tall
      {2560, 1600, 0, 0, 3},
      {3840, 2160, 0, 0, 4},
      {800, 600, 0, 0, 1},
      {320, 200, 0, 0, 1},     // smaller than the picture: still 1x, the window is resizable
      {0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::whole_scale_to_fit(c.usable_w, c.usable_h, c.frame_w, c.frame_h),
              c.expected)
        << c.usable_w << " x " << c.usable_h << " with a frame of " << c.frame_w << " x "
        << c.frame_h;
  }
}

TEST(DesktopPictureRect, KeepsTheShapeWithWholeScalesWherePossible) {
  struct Case {
    int out_w, out_h;
    Rect expected;
  };
  const Case cases[] = {
      {640, 500, {0, 0, 640, 500}},
      {1280, 1000, {0, 0, 1280, 1000}},
      {1920, 1500, {0, 0, 1920, 1500}},
      // Wider than the shape: bars left and right, whole scale.
      {1920, 1080, {320, 40, 1280, 1000}},
      // Larger than 1x but short of 2x: 1x centred, pixels stay crisp.
      {1000, 700, {180, 100, 640, 500}},
      {1279, 999, {319, 249, 640, 500}},
      // Smaller than the picture: shrunk with its shape kept.
      {320, 400, {0, 75, 320, 250}},
      {640, 250, {160, 0, 320, 250}},
      {639, 500, {0, 0, 639, 499}},
      {1, 1, {0, 0, 1, 1}},
      {0, 500, {}},
      {-5, 500, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::picture_rect(c.out_w, c.out_h), c.expected) << c.out_w << " x " << c.out_h;
  }
}

}  // namespace
