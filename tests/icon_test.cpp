// The program's icon at each size it is installed at: the frame at the edges, the glyph's dots
// whole and centred, and for the maskable one everything inside the safe zone; and the large
// sizes' character from an outline, in the glyph's square.
#include "host/icon/icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "runtime/font.h"
#include "runtime/sjis.h"

namespace {

using icon::Fit;

struct Layout {
  int size_px;
  Fit fit;
  int frame_at_px;  // the frame's outer edge from the icon's edge
  int frame_side_px;
  int dot_px;  // the glyph's magnification, also the frame's width
  int glyph_at_px;
};

// 48, 128 and 256 for the desktop's menus, 512 for the web page, and its maskable twin whose
// frame fits the circle of radius 0.4 * 512 = 204.8 px: 289 px on a side.
constexpr Layout kLayouts[] = {
    {48, Fit::full, 0, 48, 2, 8},     {64, Fit::full, 0, 64, 3, 8},
    {128, Fit::full, 0, 128, 6, 16},  {256, Fit::full, 0, 256, 12, 32},
    {512, Fit::full, 0, 512, 24, 64}, {512, Fit::maskable, 111, 289, 13, 152},
};

// Names the case in the test's listing, e.g. "512 maskable".
void PrintTo(const Layout& l, std::ostream* out) {
  *out << l.size_px << (l.fit == Fit::maskable ? " maskable" : "");
}

class IconTest : public ::testing::TestWithParam<Layout> {};

TEST_P(IconTest, FramesTheGlyphAtWholeDots) {
  const Layout l = GetParam();
  const std::vector<std::uint8_t> icon = icon::draw(l.size_px, l.fit);
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(l.size_px * l.size_px));
  const auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y * l.size_px + x)]; };

  // The frame's outer and inner edge on all four sides, and what lies beside it.
  const int near = l.frame_at_px;
  const int far = l.frame_at_px + l.frame_side_px - 1;
  const int middle = l.size_px / 2;
  for (const int along : {near, near + l.dot_px, middle, far}) {
    for (const int across : {near, near + l.dot_px - 1, far - l.dot_px + 1, far}) {
      EXPECT_EQ(at(along, across), icon::kFrame) << along << ", " << across;
      EXPECT_EQ(at(across, along), icon::kFrame) << across << ", " << along;
    }
  }
  for (const int inside : {near + l.dot_px, far - l.dot_px}) {
    EXPECT_NE(at(middle, inside), icon::kFrame) << inside;
    EXPECT_NE(at(inside, middle), icon::kFrame) << inside;
  }
  if (l.frame_at_px > 0) {
    for (const int edge : {0, l.size_px - 1}) {
      EXPECT_EQ(at(edge, middle), icon::kBackground);
      EXPECT_EQ(at(middle, edge), icon::kBackground);
      EXPECT_EQ(at(edge, edge), icon::kBackground);
    }
  }

  // Every dot of the glyph, lit or not, at its centre and its corners.
  const auto& rows = font::glyph16x16(sjis::from_unicode(U'因'));
  int lit_dots = 0;
  for (int dot_y = 0; dot_y < 16; ++dot_y) {
    for (int dot_x = 0; dot_x < 16; ++dot_x) {
      const bool lit = (rows[static_cast<std::size_t>(dot_y)] & (0x8000u >> dot_x)) != 0;
      lit_dots += lit;
      const int left = l.glyph_at_px + dot_x * l.dot_px;
      const int top = l.glyph_at_px + dot_y * l.dot_px;
      const int last = l.dot_px - 1;
      for (const auto& [dx, dy] : {std::pair{last / 2, last / 2}, {0, 0}, {last, last}}) {
        EXPECT_EQ(at(left + dx, top + dy), lit ? icon::kGlyph : icon::kBackground)
            << "dot " << dot_x << ", " << dot_y;
      }
    }
  }
  EXPECT_GT(lit_dots, 40);
  const std::set<std::uint8_t> colors(icon.begin(), icon.end());
  EXPECT_EQ(colors, (std::set<std::uint8_t>{icon::kBackground, icon::kFrame, icon::kGlyph}));

  if (l.fit == Fit::maskable) {
    const double centre = (l.size_px - 1) / 2.0;
    const double radius = 0.4 * l.size_px;
    for (int y = 0; y < l.size_px; ++y) {
      for (int x = 0; x < l.size_px; ++x) {
        if (at(x, y) == icon::kBackground) continue;
        ASSERT_LE(std::hypot(x - centre, y - centre), radius) << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachSize, IconTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                           return std::to_string(param.param.size_px) +
                                  (param.param.fit == Fit::maskable ? "_maskable" : "");
                         });

// The large sizes with the character from an outline: the same frame in the same place, and the
// mask's pixels, and only those, in the glyph's colour where the 16-dot glyph would be.
TEST_P(IconTest, OutlineGlyphTakesTheGlyphsSquare) {
  const Layout l = GetParam();
  const int side_px = icon::glyph_side_px(l.size_px, l.fit);
  ASSERT_EQ(side_px, 16 * l.dot_px);
  // A mask that marks its own corners and a diagonal, so that a shift or a flip shows.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(side_px * side_px), 0);
  for (int i = 0; i < side_px; ++i) mask[static_cast<std::size_t>(i * side_px + i)] = 1;
  mask[static_cast<std::size_t>(side_px - 1)] = 1;
  const std::vector<std::uint8_t> icon = icon::draw_with_glyph(l.size_px, l.fit, mask);
  const std::vector<std::uint8_t> dotted = icon::draw(l.size_px, l.fit);
  ASSERT_EQ(icon.size(), dotted.size());
  for (int y = 0; y < l.size_px; ++y) {
    for (int x = 0; x < l.size_px; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * l.size_px + x);
      const int mask_x = x - l.glyph_at_px;
      const int mask_y = y - l.glyph_at_px;
      const bool in_square = mask_x >= 0 && mask_y >= 0 && mask_x < side_px && mask_y < side_px;
      if (!in_square) {
        ASSERT_EQ(icon[at], dotted[at]) << x << ", " << y;
      } else {
        const bool lit = mask[static_cast<std::size_t>(mask_y * side_px + mask_x)] != 0;
        ASSERT_EQ(icon[at], lit ? icon::kGlyph : icon::kBackground) << x << ", " << y;
      }
    }
  }
  // A mask of another side gives no picture.
  mask.pop_back();
  EXPECT_TRUE(icon::draw_with_glyph(l.size_px, l.fit, mask).empty());
}

TEST(Icon, SizesOutsideTheRangeGiveNoPicture) {
  for (const int size_px : {-1, 0, 16, icon::kMinSizePx - 1, icon::kMaxSizePx + 1}) {
    EXPECT_TRUE(icon::draw(size_px).empty()) << size_px;
    EXPECT_TRUE(icon::draw(size_px, Fit::maskable).empty()) << size_px;
    EXPECT_TRUE(icon::draw_with_glyph(size_px, Fit::full, {}).empty()) << size_px;
  }
  for (const int size_px : {icon::kMinSizePx, icon::kMaxSizePx}) {
    EXPECT_EQ(icon::draw(size_px, Fit::maskable).size(),
              static_cast<std::size_t>(size_px) * size_px);
  }
}

}  // namespace
