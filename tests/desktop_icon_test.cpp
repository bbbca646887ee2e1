// The program's icon: its size, its frame and the glyph drawn in it.
#include "host/desktop/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "runtime/font.h"
#include "tests/font_probe.h"
#include "runtime/sjis.h"

namespace {

using desktop::kIconSizePx;

TEST(DesktopIcon, IsTheTitlesFirstCharacterInAFrame) {
  const std::vector<std::uint8_t> icon = desktop::icon_indices();
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(kIconSizePx * kIconSizePx));
  const auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y * kIconSizePx + x)]; };
  // Frame on all four sides.
  for (const int i : {0, 2, kIconSizePx / 2, kIconSizePx - 1}) {
    EXPECT_EQ(at(i, 0), 9);
    EXPECT_EQ(at(0, i), 9);
    EXPECT_EQ(at(i, kIconSizePx - 1), 9);
    EXPECT_EQ(at(kIconSizePx - 1, i), 9);
  }
  const std::set<std::uint8_t> colors(icon.begin(), icon.end());
  EXPECT_EQ(colors, (std::set<std::uint8_t>{0, 9, 14}));
  // Each dot of the glyph is a 3 x 3 block from (8, 8).
  const std::uint16_t code = sjis::from_unicode(U'因');
  ASSERT_TRUE(testing_font::has_glyph16x16(code));
  const auto& rows = font::glyph16x16(code);
  for (int dot_y = 0; dot_y < 16; ++dot_y) {
    for (int dot_x = 0; dot_x < 16; ++dot_x) {
      const bool lit = (rows[static_cast<std::size_t>(dot_y)] & (0x8000u >> dot_x)) != 0;
      for (int d = 0; d < 9; ++d) {
        EXPECT_EQ(at(8 + dot_x * 3 + d % 3, 8 + dot_y * 3 + d / 3), lit ? 14 : 0)
            << "dot " << dot_x << ", " << dot_y;
      }
    }
  }
}

}  // namespace
