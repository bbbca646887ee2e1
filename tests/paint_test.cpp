// The glyph painter against the plainest possible painter: every set dot its own block, every
// pixel of it checked against the canvas and its clip.
#include "runtime/paint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/random.h"

namespace {

constexpr int kW = 97;  // odd sizes and a wider stride, so that rows cannot be confused
constexpr int kH = 61;
constexpr int kStride = 101;

struct Picture {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kStride * kH, 0xEE);
  rt::Canvas canvas(const rt::Rect& clip = {}) { return {pixels.data(), kW, kH, kStride, clip}; }
};

// One block per set dot, each pixel only when it lies inside the bounds.
template <typename Row>
void reference(Picture& p, const std::vector<Row>& rows, int x0, int y0, int mx, int my,
               std::uint8_t color, const rt::Rect& bounds) {
  constexpr int kDots = 8 * sizeof(Row);
  for (std::size_t dy = 0; dy < rows.size(); ++dy) {
    for (int dx = 0; dx < kDots; ++dx) {
      if (!(rows[dy] & (1u << (kDots - 1 - dx)))) continue;
      for (int y = y0 + static_cast<int>(dy) * my; y < y0 + (static_cast<int>(dy) + 1) * my; ++y) {
        for (int x = x0 + dx * mx; x < x0 + (dx + 1) * mx; ++x) {
          if (x < bounds.x_px || y < bounds.y_px || x >= bounds.x_px + bounds.w_px ||
              y >= bounds.y_px + bounds.h_px) {
            continue;
          }
          p.pixels[static_cast<std::size_t>(y) * kStride + x] = color;
        }
      }
    }
  }
}

template <typename Row>
void check_random_glyphs(std::uint64_t seed) {
  rt::Random random;
  random.seed(seed);
  const auto pick = [&](int lo, int hi) {
    return lo + static_cast<int>(random.next_u32() % static_cast<unsigned>(hi - lo + 1));
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<Row> rows(static_cast<std::size_t>(pick(1, 16)));
    for (Row& r : rows) r = static_cast<Row>(random.next_u32());
    // Magnifications up to 9 take in the board's 8 and runs wider than 64 pixels.
    const int x = pick(-40, kW + 5), y = pick(-40, kH + 5), mx = pick(1, 9), my = pick(1, 9);
    const auto color = static_cast<std::uint8_t>(pick(0, 15));
    const rt::Rect clip =
        round % 3 == 0 ? rt::Rect{pick(0, 40), pick(0, 30), pick(0, 60), pick(0, 40)} : rt::Rect{};
    const rt::Rect bounds =
        clip.empty() ? rt::Rect{0, 0, kW, kH} : rt::intersect(clip, {0, 0, kW, kH});
    Picture got, want;
    const rt::Painted painted =
        rt::paint_glyph(got.canvas(clip), std::span<const Row>(rows), x, y, mx, my, color);
    reference(want, rows, x, y, mx, my, color, bounds);
    ASSERT_EQ(got.pixels, want.pixels) << "round " << round;
    // Everything painted lies in the reported rectangle.
    for (int py = 0; py < kH; ++py) {
      for (int px = 0; px < kW; ++px) {
        if (got.pixels[static_cast<std::size_t>(py) * kStride + px] == 0xEE) continue;
        ASSERT_FALSE(rt::intersect(painted.touched, {px, py, 1, 1}).empty()) << round;
      }
    }
  }
}

TEST(PaintTest, GlyphsEqualDotByDotPainting) {
  check_random_glyphs<std::uint8_t>(1);
  check_random_glyphs<std::uint16_t>(2);
}

TEST(PaintTest, ClippingIsReportedAndNothingOutsideIsTouched) {
  Picture p;
  const std::uint8_t rows[] = {0x81};  // the first and the last dot
  struct Case {
    int x;
    bool clipped;
  } cases[] = {{0, false}, {kW - 8, false}, {kW - 7, true}, {-1, true}, {-100, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(rt::paint_glyph(p.canvas(), rows, c.x, 0, 1, 1, 3).clipped, c.clipped) << c.x;
  }
  // Past the stride's end of each row nothing was written.
  for (int y = 0; y < kH; ++y) {
    for (int x = kW; x < kStride; ++x)
      ASSERT_EQ(p.pixels[static_cast<std::size_t>(y) * kStride + x], 0xEE);
  }
  EXPECT_TRUE(rt::paint_rect(p.canvas(), {kW, 0, 4, 4}, 1).clipped);
  EXPECT_TRUE(rt::paint_rect(p.canvas(), {kW, 0, 4, 4}, 1).touched.empty());
  EXPECT_EQ(rt::paint_rect(p.canvas(), {-2, -2, 4, 4}, 1).touched, (rt::Rect{0, 0, 2, 2}));
}

TEST(PaintTest, RectangleArithmetic) {
  EXPECT_EQ(rt::unite({}, {1, 2, 3, 4}), (rt::Rect{1, 2, 3, 4}));
  EXPECT_EQ(rt::unite({0, 0, 2, 2}, {5, 5, 1, 1}), (rt::Rect{0, 0, 6, 6}));
  EXPECT_TRUE(rt::intersect({0, 0, 2, 2}, {2, 0, 2, 2}).empty());  // touching edges share no pixel
  EXPECT_EQ(rt::intersect({0, 0, 4, 4}, {2, 1, 9, 9}), (rt::Rect{2, 1, 2, 3}));
}

}  // namespace
