// The desktop window's geometry and drawing: the size it opens at, its place on a changed screen,
// where the picture goes in a window of any size, and how it is drawn there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "host/desktop/view.h"

namespace {

using rt::Rect;

TEST(DesktopWindowSize, FitsTheUsableAreaWithItsFrame) {
  struct Case {
    int usable_w, usable_h, borders_w, borders_h;
    rt::Rect expected;
  };
  const Case cases[] = {
      {1024, 768, 2, 22, {0, 0, 640, 500}},  // whole scales where 1x fits
      {1400, 1100, 0, 0, {0, 0, 1280, 1000}},
      {1280, 1000, 0, 0, {0, 0, 1280, 1000}},
      {1279, 1000, 0, 0, {0, 0, 640, 500}},     // one pixel short of 2x across
      {1280, 999, 0, 0, {0, 0, 640, 500}},      // one pixel short of 2x down
      {1920, 1040, 2, 40, {0, 0, 1280, 1000}},  // a full-HD screen less its panel and frame
      {1290, 1010, 2, 22, {0, 0, 640, 500}},    // 2x fits, but not with the title bar
      {1280, 1024, 2, 30, {0, 0, 640, 500}},
      {2560, 1600, 0, 0, {0, 0, 1920, 1500}},
      {3840, 2160, 0, 0, {0, 0, 2560, 2000}},
      {640, 500, 0, 0, {0, 0, 640, 500}},
      {640, 480, 2, 22, {0, 0, 586, 458}},  // below 1x, the picture's shape kept
      {640, 480, 0, 0, {0, 0, 614, 480}},
      {320, 240, 2, 22, {0, 0, 279, 218}},
      {800, 300, 0, 0, {0, 0, 384, 300}},
      {100, 100, 0, 0, {0, 0, 160, 125}},  // never below a quarter of the picture
      {0, 0, 0, 0, {0, 0, 160, 125}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::window_size_to_fit(c.usable_w, c.usable_h, c.borders_w, c.borders_h),
              c.expected)
        << c.usable_w << " x " << c.usable_h << " with a frame of " << c.borders_w << " x "
        << c.borders_h;
  }
}

TEST(DesktopWindowSize, IsAtLeastThePictureAtTheMonitorsScale) {
  struct Case {
    int usable_w, usable_h, borders_w, borders_h, dpi;
    Rect expected;
  };
  const Case cases[] = {
      {1366, 728, 16, 39, 96, {0, 0, 640, 500}},      // 100 %: whole scales as ever
      {1366, 728, 16, 39, 120, {0, 0, 800, 625}},     // the school laptop at 125 %: 1.25x
      {1366, 768, 16, 38, 144, {0, 0, 934, 730}},     // at 150 % 960 x 750 does not fit
      {1920, 1040, 16, 39, 120, {0, 0, 1280, 1000}},  // 2x fits and is larger: whole
      {1920, 1080, 16, 38, 144, {0, 0, 1280, 1000}},
      {1920, 1040, 16, 60, 144, {0, 0, 960, 750}},   // 2x does not fit: 1.5x
      {1280, 1024, 0, 30, 168, {0, 0, 1120, 875}},   // 175 %
      {2560, 1440, 0, 40, 240, {0, 0, 1600, 1250}},  // 250 %: more than 2x, less than 3x
      {3840, 2160, 0, 0, 192, {0, 0, 2560, 2000}},   // 200 %: 4x fits
      {640, 480, 2, 22, 144, {0, 0, 586, 458}},      // below 1x, as at 100 %
      {1366, 728, 16, 39, 72, {0, 0, 640, 500}},     // below 100 % counts as 100 %
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::window_size_to_fit(c.usable_w, c.usable_h, c.borders_w, c.borders_h, c.dpi),
              c.expected)
        << c.usable_w << " x " << c.usable_h << " at " << c.dpi << " dpi";
  }
  // Shrunk onto a smaller screen at 150 %: the picture's shape as large as fits, centred.
  EXPECT_EQ(desktop::fit_on_screen({100, 100, 960, 750}, desktop::Borders{1, 22, 1, 1},
                                   {0, 0, 1366, 728}, 144),
            (Rect{232, 22, 902, 705}));
}

TEST(DesktopFitOnScreen, KeepsTheWindowAndItsTitleBarOnTheScreen) {
  const desktop::Borders borders{1, 22, 1, 1};
  struct Case {
    const char* name;
    rt::Rect window;
    rt::Rect usable;
    rt::Rect expected;
  };
  const Case cases[] = {
      {"inside: unchanged", {100, 100, 640, 500}, {0, 0, 1024, 768}, {100, 100, 640, 500}},
      {"title bar above the top: moved down",
       {100, 10, 640, 500},
       {0, 0, 1024, 768},
       {100, 22, 640, 500}},
      {"past the right edge: moved left",
       {500, 100, 640, 500},
       {0, 0, 1024, 768},
       {383, 100, 640, 500}},
      {"screen shrunk to 640 x 480: shrunk below 1x, centred",
       {360, 300, 1280, 1000},
       {0, 0, 640, 480},
       {28, 22, 584, 457}},
      {"screen shrunk to 1024 x 768: whole 1x, centred",
       {360, 300, 1280, 1000},
       {0, 0, 1024, 768},
       {192, 144, 640, 500}},
      {"a panel at the top", {0, 0, 640, 500}, {0, 30, 1024, 738}, {1, 52, 640, 500}},
      {"320 x 240", {0, 0, 640, 500}, {0, 0, 320, 240}, {21, 22, 277, 217}},
      {"too small even at the smallest size: title bar stays on",
       {50, 50, 640, 500},
       {0, 0, 100, 100},
       {1, 22, 160, 125}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::fit_on_screen(c.window, borders, c.usable), c.expected) << c.name;
  }
}

TEST(DesktopPictureRect, KeepsTheShapeWithWholeScalesWherePossible) {
  struct Case {
    int out_w, out_h;
    rt::Rect expected;
  };
  const Case cases[] = {
      {640, 500, {0, 0, 640, 500}},
      {1280, 1000, {0, 0, 1280, 1000}},
      {1920, 1500, {0, 0, 1920, 1500}},
      // Wider than the shape: bars left and right, whole scale.
      {1920, 1080, {320, 40, 1280, 1000}},
      // A whole scale that fills at least 90 % of the limiting side stays: 1x in 700 x 550
      // (91 % of the width), 2x on 1920 x 1080 above (93 % of the height), 4x on 3840 x 2160.
      {700, 550, {30, 25, 640, 500}},
      {3840, 2160, {640, 80, 2560, 2000}},
      // Elsewhere the limiting side is filled at a fractional scale.
      {1366, 768, {191, 0, 983, 768}},  // full screen on the common school laptop, 1.536x
      {1000, 700, {52, 0, 896, 700}},   // 1.4x
      {720, 560, {1, 0, 717, 560}},     // 1x would fill 89 % of the height
      {2560, 1440, {358, 0, 1843, 1440}},
      {1279, 999, {0, 0, 1279, 999}},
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

// Glyph-like shapes: strokes of one pixel and blocks of several, in several colours on black.
std::vector<std::uint8_t> shapes_picture() {
  std::vector<std::uint8_t> picture(640 * 500, 0);
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int cell = (x / 16) + (y / 20) * 40;
      const int u = x % 16;
      const int v = y % 20;
      const bool stroke = u == 3 || v == 5 || (u >= 8 && u < 12 && v >= 8 && v < 15);
      if (stroke)
        picture[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(1 + cell % 15);
    }
  }
  return picture;
}

// Colours with distinct red, green and blue, as 0xRRGGBB.
std::array<std::uint32_t, 16> test_colors() {
  std::array<std::uint32_t, 16> colors{};
  for (std::uint32_t i = 0; i < 16; ++i) colors[i] = (i * 17) << 16 | (255 - i * 13) << 8 | i * 5;
  return colors;
}

// A surface with an alpha channel that must be opaque, red and blue the other way round.
constexpr desktop::PixelFormat kFormat{0, 8, 16, 0xFF000000u};
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kUntouched = 0xDEAD;

std::uint32_t in_format(std::uint32_t rgb) {
  return (rgb >> 16 & 0xFFu) | (rgb & 0xFF00u) | (rgb & 0xFFu) << 16 | 0xFF000000u;
}

std::vector<std::uint32_t> draw_all(const std::vector<std::uint8_t>& picture,
                                    const std::array<std::uint32_t, 16>& colors, int out_w,
                                    int out_h, int pitch) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch * out_h), kUntouched);
  const rt::Rect written = desktop::draw_picture(picture.data(), colors, kFormat, out.data(), pitch,
                                                 out_w, out_h, rt::Rect{0, 0, 640, 500}, true);
  EXPECT_EQ(written, (rt::Rect{0, 0, out_w, out_h}));
  return out;
}

TEST(DesktopDrawPicture, RepeatsEachPixelAsABlockAtWholeScales) {
  const auto picture = test_picture();
  const auto colors = test_colors();
  struct Case {
    int out_w, out_h, scale, x_px, y_px;
    int pad_px;  // rows wider than the output, as a surface's may be
  };
  const Case cases[] = {
      {640, 500, 1, 0, 0, 3},
      {1280, 1000, 2, 0, 0, 3},
      {1920, 1500, 3, 0, 0, 3},
      {700, 550, 1, 30, 25, 3},
      {1920, 1080, 2, 320, 40, 3},
      // At 2x, rows that start alike within 16 bytes take the wide stores; 2 apart do not.
      {1280, 1000, 2, 0, 0, 0},
      {1920, 1080, 2, 320, 40, 0},
      {1282, 1000, 2, 1, 0, 0},
      {1280, 1000, 2, 0, 0, 2},
      {1280, 1000, 2, 0, 0, 4},
  };
  for (const Case& c : cases) {
    const int pitch = c.out_w + c.pad_px;
    const auto out = draw_all(picture, colors, c.out_w, c.out_h, pitch);
    int wrong = 0;
    for (int y = 0; y < c.out_h; ++y) {
      for (int x = 0; x < c.out_w; ++x) {
        const int px = x - c.x_px, py = y - c.y_px;
        const bool inside = px >= 0 && py >= 0 && px < 640 * c.scale && py < 500 * c.scale;
        const std::uint32_t want =
            inside
                ? in_format(
                      colors[picture[static_cast<std::size_t>(py / c.scale * 640 + px / c.scale)]])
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
  struct Case {
    int out_w, out_h;
    rt::Rect region, expected;
  };
  const Case cases[] = {
      // Whole scale: exactly the region's blocks.
      {1280, 1000, {80, 318, 8, 2}, {160, 636, 16, 4}},
      // Starting 8 bytes into 16 and an odd number of pixels wide: the ends pixel by pixel.
      {1280, 1000, {81, 318, 7, 3}, {162, 636, 14, 6}},
      // Fractional: every output pixel that the region's pixels reach, and no other.
      {1366, 768, {80, 318, 8, 2}, {191 + 122, 488, 14, 4}},
      {586, 458, {0, 0, 1, 1}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const auto full = draw_all(picture, colors, c.out_w, c.out_h, c.out_w);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.out_w * c.out_h), kUntouched);
    const rt::Rect written = desktop::draw_picture(picture.data(), colors, kFormat, out.data(),
                                                   c.out_w, c.out_w, c.out_h, c.region, false);
    EXPECT_EQ(written, c.expected) << c.out_w << " x " << c.out_h;
    int wrong = 0;
    for (int y = 0; y < c.out_h; ++y) {
      for (int x = 0; x < c.out_w; ++x) {
        const bool in = x >= written.x_px && x < written.x_px + written.w_px && y >= written.y_px &&
                        y < written.y_px + written.h_px;
        const std::size_t i = static_cast<std::size_t>(y * c.out_w + x);
        wrong += out[i] != (in ? full[i] : kUntouched);
      }
    }
    EXPECT_EQ(wrong, 0) << c.out_w << " x " << c.out_h;
  }
}

TEST(DesktopChangedParts, FindsTheRowsAndColumnsThatDiffer) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed_px;  // x, y
    rt::Rect region;
    std::vector<rt::Rect> expected;
  };
  constexpr rt::Rect kAll{0, 0, 640, 500};
  constexpr int kJoin = desktop::kJoinRows;
  const Case cases[] = {
      {"nothing differs", {}, kAll, {}},
      {"one pixel", {{100, 50}}, kAll, {{100, 50, 1, 1}}},
      {"the first and last pixel of a row", {{0, 7}, {639, 7}}, kAll, {{0, 7, 640, 1}}},
      {"a pixel past the last whole 8", {{637, 3}}, kAll, {{637, 3, 1, 1}}},
      {"fewer than kJoinRows between: one part",
       {{10, 5}, {630, 5 + kJoin}},
       kAll,
       {{10, 5, 621, kJoin + 1}}},
      {"kJoinRows between: two",
       {{10, 5}, {20, 6 + kJoin}},
       kAll,
       {{10, 5, 1, 1}, {20, 6 + kJoin, 1, 1}}},
      {"outside the region is not looked at",
       {{5, 200}, {300, 50}},
       {0, 0, 640, 100},
       {{300, 50, 1, 1}}},
      {"left of the region", {{5, 50}}, {6, 0, 634, 500}, {}},
      {"a region partly off the picture", {{639, 499}}, {600, 480, 100, 100}, {{639, 499, 1, 1}}},
  };
  for (const Case& c : cases) {
    const auto before = test_picture();
    auto now = before;
    for (const auto& [x, y] : c.changed_px) now[static_cast<std::size_t>(y * 640 + x)] ^= 8;
    EXPECT_EQ(desktop::changed_parts(before.data(), now.data(), c.region), c.expected) << c.what;
  }
}

TEST(DesktopChangedParts, TakesTheRestIntoTheLastPartPastTheMost) {
  const auto before = test_picture();
  auto now = before;
  // One changed pixel every 10 rows, at columns further right each time: 50 rows, 16 parts.
  for (int y = 0; y < 500; y += 10) now[static_cast<std::size_t>(y * 640 + y)] ^= 8;
  const auto parts = desktop::changed_parts(before.data(), now.data(), rt::Rect{0, 0, 640, 500});
  ASSERT_EQ(parts.size(), desktop::kMaxParts);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const int y = static_cast<int>(i) * 10;
    EXPECT_EQ(parts[i], (rt::Rect{y, y, 1, 1}));
  }
  EXPECT_EQ(parts.back(), (rt::Rect{150, 150, 341, 341}));
}

// What the window shows after a frame drawn only where it differs is what drawing the frame whole
// shows, at whole and fractional scales: the parts cover every output pixel that changes.
// The count's cursor blinking on and off, each frame changed only at its bar (the runtime's
// change rectangle of the bar alone, two rows under the typing cell): every frame drawn over the
// one before shows the bar as the whole frame does, at whole and fractional scales.
TEST(DesktopChangedParts, BarAloneBlinksInTheWindow) {
  const auto colors = test_colors();
  const rt::Rect bar{168, 318, 8, 2};
  const auto off = shapes_picture();
  auto on = off;
  for (int y = bar.y_px; y < bar.y_px + bar.h_px; ++y) {
    std::fill_n(on.begin() + y * 640 + bar.x_px, bar.w_px, std::uint8_t{7});
  }
  for (const auto& [out_w, out_h] : std::initializer_list<std::pair<int, int>>{
           {640, 500}, {1280, 1000}, {800, 625}, {1366, 768}}) {
    auto shown = draw_all(off, colors, out_w, out_h, out_w);
    auto window_picture = off;
    for (int blink = 0; blink < 4; ++blink) {
      const auto& now = blink % 2 == 0 ? on : off;
      const auto parts = desktop::changed_parts(window_picture.data(), now.data(), bar);
      ASSERT_EQ(parts, std::vector<rt::Rect>{bar}) << out_w << " x " << out_h;
      for (const rt::Rect& part : parts) {
        desktop::draw_picture(now.data(), colors, kFormat, shown.data(), out_w, out_w, out_h, part,
                              false);
      }
      window_picture = now;
      const auto want = draw_all(now, colors, out_w, out_h, out_w);
      int wrong = 0;
      for (std::size_t i = 0; i < want.size(); ++i) wrong += shown[i] != want[i];
      EXPECT_EQ(wrong, 0) << out_w << " x " << out_h << ", blink " << blink;
    }
  }
}

TEST(DesktopChangedParts, DrawnOverTheLastFrameGiveTheNewFrame) {
  const auto colors = test_colors();
  const auto before = shapes_picture();
  auto now = before;
  // A new board: the lower half cleared, a number changed, a lone pixel at the edge.
  std::fill(now.begin() + 250 * 640, now.end(), std::uint8_t{0});
  for (int y = 100; y < 140; ++y) {
    for (int x = 400; x < 450; ++x) now[static_cast<std::size_t>(y * 640 + x)] = 13;
  }
  now[639] = 9;
  const auto parts = desktop::changed_parts(before.data(), now.data(), rt::Rect{0, 0, 640, 500});
  for (const auto& [out_w, out_h] : std::initializer_list<std::pair<int, int>>{
           {1280, 1000}, {1920, 1080}, {640, 500}, {1366, 768}, {1000, 700}, {586, 458}}) {
    auto shown = draw_all(before, colors, out_w, out_h, out_w);
    for (const rt::Rect& part : parts) {
      desktop::draw_picture(now.data(), colors, kFormat, shown.data(), out_w, out_w, out_h, part,
                            false);
    }
    const auto want = draw_all(now, colors, out_w, out_h, out_w);
    int wrong = 0;
    for (std::size_t i = 0; i < want.size(); ++i) wrong += shown[i] != want[i];
    EXPECT_EQ(wrong, 0) << out_w << " x " << out_h;
  }
}

// The sizes at which the picture is drawn at a fractional scale: full screen on 1366 x 768 and on
// 1024 x 768, windows resized by hand, and below 1x on small screens.
constexpr std::pair<int, int> kFractionalSizes[] = {
    {1366, 768}, {1024, 768}, {1000, 700}, {720, 560}, {2560, 1440}, {614, 480}, {586, 458}};

TEST(DesktopDrawPicture, ShowsEachEvenlyColouredPixelInItsOwnColourAtFractionalScales) {
  const auto picture = shapes_picture();
  const auto colors = test_colors();
  const auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y * 640 + x)]; };
  for (const auto& [out_w, out_h] : kFractionalSizes) {
    const auto out = draw_all(picture, colors, out_w, out_h, out_w);
    const rt::Rect place = desktop::picture_rect(out_w, out_h);
    int checked = 0;
    int wrong = 0;
    for (int y = 1; y < 499; ++y) {
      for (int x = 1; x < 639; ++x) {
        bool even = true;
        for (int v = -1; v <= 1; ++v) {
          for (int u = -1; u <= 1; ++u) even = even && at(x + u, y + v) == at(x, y);
        }
        if (!even) continue;
        // The output pixel under the centre of picture pixel (x, y).
        const int ox = place.x_px + (2 * x + 1) * place.w_px / 1280;
        const int oy = place.y_px + (2 * y + 1) * place.h_px / 1000;
        ++checked;
        wrong += out[static_cast<std::size_t>(oy * out_w + ox)] != in_format(colors[at(x, y)]);
      }
    }
    EXPECT_GT(checked, 100000);
    EXPECT_EQ(wrong, 0) << out_w << " x " << out_h;
  }
}

// Light as the display gives it for an 8-bit code, 0 to 1.
double light_of(std::uint32_t code) {
  const double v = code / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

TEST(DesktopDrawPicture, GivesEveryStrokeTheSameWeightAtFractionalScales) {
  // White strokes of one pixel on black, 5 pixels apart, across and down: each falls on the
  // output grid at another phase. Each must give the same light, the scale's worth, in every
  // output row (and column) that crosses it. Nearest-neighbour scaling would make some strokes
  // one output pixel wide and others two.
  std::array<std::uint32_t, 16> colors{};
  colors[1] = 0xFFFFFF;
  for (const bool across : {true, false}) {
    std::vector<std::uint8_t> picture(640 * 500, 0);
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 640; ++x) {
        if ((across ? x : y) % 5 == 2) picture[static_cast<std::size_t>(y * 640 + x)] = 1;
      }
    }
    for (const auto& [out_w, out_h] : kFractionalSizes) {
      const auto out = draw_all(picture, colors, out_w, out_h, out_w);
      const rt::Rect place = desktop::picture_rect(out_w, out_h);
      const double scale = across ? place.w_px / 640.0 : place.h_px / 500.0;
      const int length = across ? place.w_px : place.h_px;
      double lightest = 0, darkest = 1e9;
      // One line through the middle of the picture, perpendicular to the strokes.
      for (int stroke = 2; stroke + 2 < (across ? 640 : 500); stroke += 5) {
        const int from = (stroke - 2) * length / (across ? 640 : 500);
        const int to = (stroke + 3) * length / (across ? 640 : 500);
        double sum = 0;
        for (int d = from; d < to; ++d) {
          const int x = across ? place.x_px + d : place.x_px + place.w_px / 2;
          const int y = across ? place.y_px + place.h_px / 2 : place.y_px + d;
          sum += light_of(out[static_cast<std::size_t>(y * out_w + x)] & 0xFFu);
        }
        lightest = std::max(lightest, sum);
        darkest = std::min(darkest, sum);
      }
      EXPECT_NEAR(lightest, scale, 0.01) << out_w << " x " << out_h;
      EXPECT_NEAR(darkest, scale, 0.01) << out_w << " x " << out_h;
    }
  }
}

TEST(DesktopDrawPicture, AveragesWholeBlocksAtHalfSize) {
  // At exactly half size each output pixel covers one 2 x 2 block: a picture of such blocks
  // shows each block's colour; one of black and white mixed half and half shows half the light.
  const auto colors = test_colors();
  std::vector<std::uint8_t> blocks(640 * 500);
  std::vector<std::uint8_t> checker(640 * 500);
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 640; ++x) {
      blocks[static_cast<std::size_t>(y * 640 + x)] =
          static_cast<std::uint8_t>((x / 2 * 5 + y / 2 * 3) % 16);
      checker[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>((x + y) % 2);
    }
  }
  const auto out = draw_all(blocks, colors, 320, 250, 320);
  int wrong = 0;
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 320; ++x) {
      wrong += out[static_cast<std::size_t>(y * 320 + x)] !=
               in_format(colors[blocks[static_cast<std::size_t>(2 * y * 640 + 2 * x)]]);
    }
  }
  EXPECT_EQ(wrong, 0);
  std::array<std::uint32_t, 16> black_white{};
  black_white[1] = 0xFFFFFF;
  const auto grey = draw_all(checker, black_white, 320, 250, 320);
  EXPECT_NEAR(light_of(grey[125 * 320 + 160] & 0xFFu), 0.5, 0.005);
  EXPECT_EQ(grey[125 * 320 + 160], grey[0]);
  // No area, nothing drawn.
  std::vector<std::uint32_t> none(4, kUntouched);
  EXPECT_EQ(desktop::draw_picture(blocks.data(), colors, kFormat, none.data(), 2, 0, 0,
                                  rt::Rect{0, 0, 640, 500}, true),
            rt::Rect{});
}

}  // namespace
