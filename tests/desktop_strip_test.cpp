// Answer mode's strip: its words for each state of a round, its glyphs drawn off-screen, and its
// place under the picture in windows of every shape.
#include <gtest/gtest.h>

#include "host/desktop/strip.h"
#include "runtime/font.h"
#include "runtime/screen.h"

namespace {

using desktop::StripText;

// A row's texts run together.
std::string row_of(const desktop::StripLines& lines, int row) {
  std::string out;
  for (const StripText& t : lines[static_cast<std::size_t>(row)]) out += t.utf8;
  return out;
}

// A session two exercises into a round of level 3.
answers::Session session_at_hint() {
  answers::Session s;
  s.prompt_stated(rt::Prompt::count, 0);
  s.exercise_stated({1, 10, 3, "-0.6", "0.09", {-0.3f, -0.3f}, {"-0.3", "-0.3"}}, {}, 0);
  s.prompt_stated(rt::Prompt::hint, 0);
  return s;
}

TEST(Strip, SaysWhatEachStateOfTheRoundShows) {
  answers::Session s;
  EXPECT_EQ(row_of(desktop::strip_lines(s), 0), "");
  s = session_at_hint();
  s.key("-");
  s.key(".");
  s.key("3");
  s.key(",");
  desktop::StripLines lines = desktop::strip_lines(s);
  EXPECT_EQ(row_of(lines, 0), "答え　-.3　と　_");
  EXPECT_EQ(row_of(lines, 2), "1／10　○0 ×0");
  s.key("3");
  s.key("\r");
  lines = desktop::strip_lines(s);
  EXPECT_EQ(row_of(lines, 0), "× あなたの答え -.3 と 3　正しい答え -0.3 と -0.3");
  EXPECT_EQ(row_of(lines, 1), "");
  EXPECT_EQ(row_of(lines, 2), "1／10　○0 ×1");
  EXPECT_EQ(lines[0][0].color, 10);  // × in light red
  s.prompt_stated(rt::Prompt::next, 0);
  s.exercise_stated({2, 10, 3, "1.8", "0.81", {0.9f, 0.9f}, {"0.9", "0.9"}}, {}, 0);
  s.prompt_stated(rt::Prompt::hint, 0);
  s.text("０．９　．９");
  s.key("\r");
  lines = desktop::strip_lines(s);
  EXPECT_EQ(row_of(lines, 0), "○ 正解　0.9 と 0.9");
  EXPECT_EQ(lines[0][0].color, 12);  // ○ in light green
  EXPECT_EQ(row_of(lines, 2), "2／10　○1 ×1");
  s.prompt_stated(rt::Prompt::end, 252);
  lines = desktop::strip_lines(s);
  EXPECT_EQ(row_of(lines, 0), "おわり　○1 ×1　10問　4分12秒");
  EXPECT_EQ(row_of(lines, 1), "1．たして -0.6 かけて 0.09　-0.3 と -0.3（-.3 と 3）");
  EXPECT_EQ(row_of(lines, 2), "");
}

TEST(Strip, ShowsTwoMissedExercisesOrOneAndHowManyMore) {
  answers::Session s;
  for (int place = 1; place <= 3; ++place) {
    s.exercise_stated({place, 3, 1, " 5", " 6", {2, 3}, {"2", "3"}}, {}, 0);
    s.prompt_stated(rt::Prompt::hint, 0);
    s.give_up();
    s.prompt_stated(rt::Prompt::next, 0);
  }
  s.prompt_stated(rt::Prompt::end, 5);
  const desktop::StripLines lines = desktop::strip_lines(s);
  EXPECT_EQ(row_of(lines, 1), "1．たして  5 かけて  6　2 と 3（わからない）");
  EXPECT_EQ(row_of(lines, 2), "ほか 2 問まちがい");
}

// The strip's pixels are the screen's glyphs: row 0's first character "答" at (0, 4) in colour 7,
// the rule along the top in grey, and nothing else in the first cell.
TEST(Strip, DrawsTheScreensGlyphs) {
  desktop::StripLines lines;
  lines[0] = {{"答", 7}};
  lines[2] = {{"3", 14}};
  const std::vector<std::uint8_t> pixels = desktop::draw_strip(lines);
  ASSERT_EQ(pixels.size(),
            static_cast<std::size_t>(desktop::kStripWidthPx * desktop::kStripHeightPx));
  for (int x = 0; x < desktop::kStripWidthPx; ++x)
    EXPECT_EQ(pixels[static_cast<std::size_t>(x)], 8);
  const auto& answer = font::glyph16x16(0x939A);  // 答 in Shift-JIS
  const auto& three = font::glyph8x16('3');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool set = (answer[static_cast<std::size_t>(y)] >> (15 - x) & 1) != 0;
      EXPECT_EQ(pixels[static_cast<std::size_t>((4 + y) * desktop::kStripWidthPx + x)],
                set ? 7 : 0);
    }
    for (int x = 0; x < 8; ++x) {
      const bool set = (three[static_cast<std::size_t>(y)] >> (7 - x) & 1) != 0;
      EXPECT_EQ(pixels[static_cast<std::size_t>((40 + y) * desktop::kStripWidthPx + x)],
                set ? 14 : 0);
    }
  }
}

// The picture and the strip sit together, the strip right under the picture at its scale, in the
// window; at 1x and 2x exactly the picture's size and the strip's.
TEST(Strip, GoesRightUnderThePictureAtItsScale) {
  struct Case {
    int w, h;
    rt::Rect picture, strip;
  };
  const Case cases[] = {
      {640, 560, {0, 0, 640, 500}, {0, 500, 640, 60}},
      {1280, 1120, {0, 0, 1280, 1000}, {0, 1000, 1280, 120}},
      {1000, 560, {180, 0, 640, 500}, {180, 500, 640, 60}},
      {640, 700, {0, 70, 640, 500}, {0, 570, 640, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const desktop::StripLayout l = desktop::layout_with_strip(c.w, c.h);
    EXPECT_EQ(l.picture, c.picture);
    EXPECT_EQ(l.strip, c.strip);
    // The picture drawn in its area, as picture_rect places it there, lands where it is shown.
    const rt::Rect in_area = desktop::picture_rect(l.area.w_px, l.area.h_px);
    EXPECT_EQ(in_area.y_px + l.area.y_px, l.picture.y_px);
    EXPECT_EQ(in_area.x_px, l.picture.x_px);
  }
  // Any size: both inside the window, the strip under the picture and as wide.
  for (int w = 100; w <= 2000; w += 37) {
    for (int h = 100; h <= 1500; h += 41) {
      const desktop::StripLayout l = desktop::layout_with_strip(w, h);
      ASSERT_GE(l.area.y_px, 0) << w << " x " << h;
      ASSERT_LE(l.area.y_px + l.area.h_px, h) << w << " x " << h;
      ASSERT_EQ(l.strip.y_px, l.picture.y_px + l.picture.h_px);
      ASSERT_EQ(l.strip.w_px, l.picture.w_px);
      ASSERT_LE(l.strip.y_px + l.strip.h_px, h) << w << " x " << h;
      ASSERT_GT(l.strip.h_px, 0);
    }
  }
  EXPECT_EQ(desktop::window_size_with_strip({0, 0, 1280, 1000}), (rt::Rect{0, 0, 1280, 1120}));
}

TEST(Strip, IsScaledInBlocks) {
  std::vector<std::uint8_t> strip(static_cast<std::size_t>(desktop::kStripWidthPx) *
                                  desktop::kStripHeightPx);
  strip[static_cast<std::size_t>(1 * desktop::kStripWidthPx + 2)] = 15;
  std::vector<std::uint32_t> out(1280 * 1120, 0xABCDEF);
  const rt::Rect written = desktop::draw_strip_pixels(strip.data(), rt::palette(), {}, out.data(),
                                                      1280, 1280, 1120, {0, 1000, 1280, 120});
  EXPECT_EQ(written, (rt::Rect{0, 1000, 1280, 120}));
  for (int y = 1000; y < 1008; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool white = y >= 1002 && y < 1004 && x >= 4 && x < 6;
      EXPECT_EQ(out[static_cast<std::size_t>(y * 1280 + x)], white ? 0xFFFFFFu : 0u);
    }
  }
  EXPECT_EQ(out[999 * 1280], 0xABCDEFu);
}

TEST(WindowTitle, CarriesTheProgressDuringARoundOnly) {
  struct Case {
    int place;
    int count;
    const char* title;
  };
  const Case cases[] = {
      {0, 0, "因数分解の練習"},
      {0, 10, "因数分解の練習"},
      {1, 1, "因数分解の練習　1／1"},
      {3, 10, "因数分解の練習　3／10"},
      {2147483647, 2147483647, "因数分解の練習　2147483647／2147483647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::window_title("因数分解の練習", c.place, c.count), c.title)
        << c.place << " of " << c.count;
  }
}

}  // namespace
