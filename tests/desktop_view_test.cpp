// The desktop window's geometry: the scale it opens at and where the picture goes in a window of
// any size.
#include "host/desktop/view.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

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

// A picture with a different index at nearly every pixel, so that any misplaced pixel shows.
std::vector<std::uint8_t> test_picture() {
  std::vector<std::uint8_t> picture(640 * 500);
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int index = (x * 7 + y * 3) % 16;
      picture[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(index);
    }
  }
  return picture;
}

std::array<std::uint32_t, 16> test_colors() {
  std::array<std::uint32_t, 16> colors{};
  for (std::uint32_t i = 0; i < 16; ++i) colors[i] = 0x100000u * (i + 1);
  return colors;
}

constexpr std::uint32_t kBlack = 0xB1AC;
constexpr std::uint32_t kUntouched = 0xDEAD;

TEST(DesktopDrawPicture, RepeatsEachPixelAsABlockAtWholeScales) {
  const auto picture = test_picture();
  const auto colors = test_colors();
  struct Case {
    int out_w, out_h, scale, x_px, y_px;
  };
  const Case cases[] = {
      {640, 500, 1, 0, 0}, {1280, 1000, 2, 0, 0}, {1920, 1500, 3, 0, 0},
      {1000, 700, 1, 180, 100}, {1920, 1080, 2, 320, 40},
  };
  for (const Case& c : cases) {
    const int pitch = c.out_w + 3;  // rows wider than the output, as a surface's may be
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch * c.out_h), kUntouched);
    const Rect written = desktop::draw_picture(picture.data(), colors, kBlack, out.data(), pitch,
                                               c.out_w, c.out_h, Rect{0, 0, 640, 500}, true);
    EXPECT_EQ(written, (Rect{0, 0, c.out_w, c.out_h}));
    int wrong = 0;
    for (int y = 0; y < c.out_h; ++y) {
      for (int x = 0; x < c.out_w; ++x) {
        const int px = x - c.x_px, py = y - c.y_px;
        const bool inside = px >= 0 && py >= 0 && px < 640 * c.scale && py < 500 * c.scale;
        const std::uint32_t want =
            inside ? colors[picture[static_cast<std::size_t>(py / c.scale * 640 + px / c.scale)]]
                   : kBlack;
        if (out[static_cast<std::size_t>(y * pitch + x)] != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.out_w << " x " << c.out_h;
  }
}

TEST(DesktopDrawPicture, DrawsOnlyTheChangedRegion) {
  const auto picture = test_picture();
  const auto colors = test_colors();
  std::vector<std::uint32_t> out(1280 * 1000, kUntouched);
  const Rect written = desktop::draw_picture(picture.data(), colors, kBlack, out.data(), 1280, 1280, 1000,
                                             Rect{80, 318, 8, 2}, false);
  EXPECT_EQ(written, (Rect{160, 636, 16, 4}));
  int drawn = 0;
  for (const std::uint32_t p : out) drawn += p != kUntouched;
  EXPECT_EQ(drawn, 16 * 4);
  EXPECT_EQ(out[636 * 1280 + 160], colors[picture[318 * 640 + 80]]);
  EXPECT_EQ(out[639 * 1280 + 175], colors[picture[319 * 640 + 87]]);
}

TEST(DesktopDrawPicture, TakesTheNearestPixelWhenSmaller) {
  const auto picture = test_picture();
  const auto colors = test_colors();
  // Half size: each output pixel is the picture pixel at the centre of its 2 x 2 block.
  std::vector<std::uint32_t> out(320 * 250, kUntouched);
  desktop::draw_picture(picture.data(), colors, kBlack, out.data(), 320, 320, 250, Rect{0, 0, 640, 500},
                        true);
  int wrong = 0;
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 320; ++x) {
      wrong += out[static_cast<std::size_t>(y * 320 + x)] !=
               colors[picture[static_cast<std::size_t>((2 * y + 1) * 640 + 2 * x + 1)]];
    }
  }
  EXPECT_EQ(wrong, 0);
  // No area, nothing drawn.
  EXPECT_EQ(desktop::draw_picture(picture.data(), colors, kBlack, out.data(), 320, 0, 0,
                                  Rect{0, 0, 640, 500}, true),
            Rect{});
}

}  // namespace
