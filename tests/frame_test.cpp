// The picture the learner sees, pixel by pixel: text glyphs in their cells, magnified text on its
// dot grid, filled boxes, the 8 x 8 font's shapes that the board relies on, and the palette.
#include "runtime/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "runtime/font.h"
#include "runtime/runtime.h"
#include "runtime/sjis.h"
#include "tests/font_probe.h"
#include "tests/runtime_probe.h"

namespace {

using Frame = std::vector<std::uint8_t>;

std::uint8_t& at(Frame& f, int x_px, int y_px) {
  return f[static_cast<std::size_t>(y_px) * rt::kWidthPx + x_px];
}

Frame composed(const rt::Screen& s) {
  return rt::compose(s);
}

// Runs `steps` on a fresh runtime and gives back the screen they leave.
rt::Screen run_steps(const std::function<void(rt::Runtime&)>& steps) {
  headless::HeadlessHost host(std::vector<headless::Arrival>{});
  rt::Screen out;
  headless::run(host, [&](rt::Runtime& r) {
    steps(r);
    out = rt::RuntimeProbe::screen(r);
    r.PsEND(0);
  });
  return out;
}

// The frame of a picture filled with `background`, with a one-byte character's 8 x 16 text glyph
// over it at (x0, y0) in `color`.
void expect_text_glyph(const Frame& f, int x0, int y0, std::uint8_t code, int color,
                       int background) {
  const auto& g = font::glyph8x16(code);
  for (int y = 0; y < rt::kHeightPx; ++y) {
    for (int x = 0; x < rt::kWidthPx; ++x) {
      const int dx = x - x0;
      const int dy = y - y0;
      const bool dot = dx >= 0 && dx < 8 && dy >= 0 && dy < 16 && (g[dy] & (0x80 >> dx));
      ASSERT_EQ(f[static_cast<std::size_t>(y) * rt::kWidthPx + x], dot ? color : background)
          << "code " << int(code) << " at " << x << "," << y;
    }
  }
}

TEST(FrameTest, TextGlyphSitsTwoPixelsBelowItsCellTop) {
  for (const char ch : {'A', '8', '.', 'g', '|'}) {
    rt::Screen s;
    s.fill_rect(0, 0, rt::kWidthPx - 1, rt::kHeightPx - 1, 1);
    s.locate(3, 4);
    s.write_text(std::string(1, ch), 7);
    // Cell (3, 4) starts at x 24, y 80; blank glyph dots show the picture beneath.
    expect_text_glyph(composed(s), 24, 82, static_cast<std::uint8_t>(ch), 7, 1);
  }
}

TEST(FrameTest, TwoByteTextGlyphSpansTwoCells) {
  rt::Screen s;
  s.locate(10, 2);
  const std::string in = sjis::from_utf8("因");
  s.write_text(in, 13);
  const auto& g =
      font::glyph16x16(static_cast<std::uint16_t>(std::uint8_t(in[0]) << 8 | std::uint8_t(in[1])));
  Frame f = composed(s);
  int lit = 0;
  for (int y = 0; y < rt::kHeightPx; ++y) {
    for (int x = 0; x < rt::kWidthPx; ++x) {
      const int dx = x - 80;
      const int dy = y - 42;
      const bool dot = dx >= 0 && dx < 16 && dy >= 0 && dy < 16 && (g[dy] & (0x8000 >> dx));
      lit += dot;
      ASSERT_EQ(at(f, x, y), dot ? 13 : 0) << x << "," << y;
    }
  }
  EXPECT_GT(lit, 20);
}

TEST(FrameTest, CursorIsABarAtTheFootOfItsCell) {
  rt::Screen s;
  s.locate(5, 7);
  s.show_cursor(true, 6);
  Frame f = composed(s);
  for (int y = 0; y < rt::kHeightPx; ++y) {
    for (int x = 0; x < rt::kWidthPx; ++x) {
      const bool bar = x >= 40 && x < 48 && (y == 158 || y == 159);
      ASSERT_EQ(at(f, x, y), bar ? 6 : 0) << x << "," << y;
    }
  }
  s.show_cursor(false);
  for (std::uint8_t p : composed(s)) ASSERT_EQ(p, 0);
}

// What PsSYMBOL40 must leave: each dot of each character a mag_x x mag_y block in `color`, on a
// picture filled with `background`; one-byte characters 8 dots across, two-byte ones 16.
Frame expected_symbol(const std::string& sj, int x0, int y0, int mag_x, int mag_y, int color,
                      int background) {
  Frame f(static_cast<std::size_t>(rt::kWidthPx) * rt::kHeightPx,
          static_cast<std::uint8_t>(background));
  int x = x0;
  for (std::size_t i = 0; i < sj.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(sj[i]);
    const bool wide = sjis::is_lead(b) && i + 1 < sj.size();
    const int dots = wide ? 16 : 8;
    std::uint16_t rows[16] = {};
    if (wide) {
      const auto& g = font::glyph16x16(static_cast<std::uint16_t>(b << 8 | std::uint8_t(sj[++i])));
      for (int r = 0; r < 16; ++r) rows[r] = g[r];
    } else {
      const auto& g = font::glyph8x8(b);
      for (int r = 0; r < 8; ++r) rows[r] = static_cast<std::uint16_t>(g[r] << 8);
    }
    for (int py = 0; py < dots * mag_y; ++py) {
      for (int px = 0; px < dots * mag_x; ++px) {
        const int X = x + px;
        const int Y = y0 + py;
        if (X < 0 || Y < 0 || X >= rt::kWidthPx || Y >= rt::kHeightPx) continue;
        if (rows[py / mag_y] & (0x8000 >> (px / mag_x)))
          at(f, X, Y) = static_cast<std::uint8_t>(color);
      }
    }
    x += dots * mag_x;
  }
  return f;
}

TEST(FrameTest, SymbolDrawsGlyphDotsAsMagnifiedBlocks) {
  const struct {
    const char* utf8;
    float x_px, y_px;
    int mag_x, mag_y, color;
  } cases[] = {
      {"7", 20, 110, 8, 8, 11},                                   // a digit of the board
      {"0", 330, 110, 8, 8, 11},                                  // the zero of the positive fix-up
      {"-0", 20, 300, 8, 8, 13},                                  // the negative fix-up's two cells
      {".", 84, 110, 8, 8, 5},           {"12", 0, 0, 1, 1, 15},  // one pixel a dot
      {"144", 20.75f, 110.5f, 8, 8, 11},  // fractional pixels fall to the left and up
      {"3", 100, 100, 2, 3, 6},           // the two magnifications apart
      {"と", 250, 300, 4, 4, 15},         // a two-byte character: 16 x 16 dots
      {"演習", 120, 150, 2, 2, 3},        // the count prompt's form
      {"9.", 600, 470, 8, 8, 9},          // cut off at the right and bottom edges
      {"8", -30, -30, 8, 8, 9},           // and at the left and top
  };
  for (const auto& c : cases) {
    const std::string sj = sjis::from_utf8(c.utf8);
    const rt::Screen s = run_steps([&](rt::Runtime& r) {
      rt::RuntimeProbe::screen(r).fill_rect(0, 0, rt::kWidthPx - 1, rt::kHeightPx - 1, 4);
      r.PbFldConst(sj);
      r.PsSYMBOL40(0, 0, c.x_px, c.y_px, c.mag_x, c.mag_y, c.color, 0, -1, 1);
    });
    const Frame want =
        expected_symbol(sj, static_cast<int>(std::floor(c.x_px)),
                        static_cast<int>(std::floor(c.y_px)), c.mag_x, c.mag_y, c.color, 4);
    int lit = 0;
    for (std::uint8_t p : want) lit += p == c.color;
    EXPECT_GT(lit, 0) << c.utf8;
    EXPECT_TRUE(s.pixels() == want) << c.utf8;
  }
}

TEST(FrameTest, MagnifiedDigitCellIsPixelExact) {
  // The digit "4" at magnification 8 from (20, 110): its 64 x 64 cell, block by block.
  const rt::Screen s = run_steps([](rt::Runtime& r) {
    r.PbFldConst("4");
    r.PsSYMBOL40(0, 0, 20, 110, 8, 8, 11, 0, -1, 1);
  });
  const auto& g = font::glyph8x8('4');
  for (int y = 100; y < 190; ++y) {
    for (int x = 10; x < 100; ++x) {
      const int dx = x - 20;
      const int dy = y - 110;
      const bool dot = dx >= 0 && dx < 64 && dy >= 0 && dy < 64 && (g[dy / 8] & (0x80 >> (dx / 8)));
      ASSERT_EQ(s.pixel(x, y), dot ? 11 : 0) << x << "," << y;
    }
  }
}

TEST(FrameTest, SymbolWithNonsenseArgumentsDrawsNothing) {
  const struct {
    float x_px, y_px;
    int mag;
  } cases[] = {{20, 20, 0},  {20, 20, -3},       {20, 20, 100000},
               {NAN, 20, 8}, {1e30f, -1e30f, 8}, {INFINITY, 0, 8}};
  for (const auto& c : cases) {
    std::size_t depth = 99;
    const rt::Screen s = run_steps([&](rt::Runtime& r) {
      r.PbFldConst("88");
      r.PsSYMBOL40(0, 0, c.x_px, c.y_px, c.mag, c.mag, 7, 0, -1, 1);
      depth = r.stack_depth();
    });
    EXPECT_EQ(depth, 0u);
    for (std::uint8_t p : s.pixels()) ASSERT_EQ(p, 0) << c.x_px << " " << c.mag;
  }
}

TEST(FrameTest, LineFillsTheBoxWithBothCornersInColourZeroClipped) {
  const struct {
    float x1, y1, x2, y2;
    int left, top, right, bottom;  // what is filled; left > right for nothing
  } cases[] = {
      {20, 110, 148, 174, 20, 110, 148, 174},  // the negative fix-up's box at BAE 8
      {148, 174, 20, 110, 20, 110, 148, 174},  // corners the other way round
      {5, 5, 5, 5, 5, 5, 5, 5},                // one pixel
      {-50, -50, 10, 10, 0, 0, 10, 10},
      {630, 490, 700, 600, 630, 490, 639, 499},
      {-10, -10, 1000, 1000, 0, 0, 639, 499},
      {-100, 10, -50, 20, 1, 0, 0, 0},  // wholly off each edge
      {700, 10, 800, 20, 1, 0, 0, 0},
      {10, -100, 20, -50, 1, 0, 0, 0},
      {10, 600, 20, 700, 1, 0, 0, 0},
      {NAN, 10, 20, 20, 0, 10, 20, 20},  // a NaN corner counts as far off to the left
  };
  for (const auto& c : cases) {
    const rt::Screen s = run_steps([&](rt::Runtime& r) {
      rt::RuntimeProbe::screen(r).fill_rect(0, 0, rt::kWidthPx - 1, rt::kHeightPx - 1, 5);
      r.PsLINE(0, 0, c.x1, c.y1, 0, c.x2, c.y2, 0, 0, 2, 0, 0, 7);
    });
    for (int y = 0; y < rt::kHeightPx; ++y) {
      for (int x = 0; x < rt::kWidthPx; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        ASSERT_EQ(s.pixel(x, y), inside ? 0 : 5)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " at " << x << "," << y;
      }
    }
  }
}

TEST(FrameTest, BoardFontShapes) {
  // The point leaves its first two dot columns empty and the zero its last, so that the negative
  // fix-up's box and the overlapping zero cell never cut into them.
  for (const std::uint8_t row : font::glyph8x8('.')) EXPECT_EQ(row & 0xC0, 0);
  for (const std::uint8_t row : font::glyph8x8('0')) EXPECT_EQ(row & 0x01, 0);
  // Every character of a text form has a glyph of its own, not the box of a missing one.
  const auto& box = font::glyph8x8(0x80);
  for (const char ch : std::string("0123456789-.E+")) {
    const auto& g = font::glyph8x8(static_cast<std::uint8_t>(ch));
    int dots = 0;
    for (const std::uint8_t row : g) dots += std::popcount(row);
    EXPECT_GT(dots, 3) << ch;
    EXPECT_NE(g, box) << ch;
  }
  // A blank draws nothing.
  for (const std::uint8_t row : font::glyph8x8(' ')) EXPECT_EQ(row, 0);
}

double luminance(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

TEST(FrameTest, TextColoursStandOutAgainstColourZero) {
  const auto& p = rt::palette();
  for (const int c : {3, 5, 6, 7, 9, 11, 13, 15}) {
    const double ratio = (luminance(p[c]) + 0.05) / (luminance(p[0]) + 0.05);
    EXPECT_GE(ratio, 4.5) << "colour " << c;
  }
}

TEST(FrameTest, PaletteFollowsDigitalRgbOrder) {
  // Bit 0 blue, bit 1 red, bit 2 green; 8 to 15 the same hues lighter, 8 grey.
  const auto& p = rt::palette();
  const auto ch = [&](int i, int shift) { return static_cast<int>(p[i] >> shift & 0xFF); };
  EXPECT_EQ(p[0], 0x000000u);
  for (int i = 1; i < 8; ++i) {
    const int want[3] = {i & 2, i & 4, i & 1};  // red, green, blue
    for (int k = 0; k < 3; ++k) {
      const int shift = 16 - 8 * k;
      EXPECT_EQ(ch(i, shift) > 0, want[k] != 0) << i;
      EXPECT_GE(ch(i + 8, shift), ch(i, shift)) << i + 8;
      for (int other = 0; other < 3; ++other) {
        if (want[k] && !want[other]) {
          EXPECT_GT(ch(i + 8, shift), ch(i + 8, 16 - 8 * other)) << i + 8;
        }
      }
    }
    EXPECT_GT(luminance(p[i + 8]), luminance(p[i])) << i + 8;
  }
  EXPECT_GT(ch(8, 0), 0);
  EXPECT_EQ(ch(8, 0), ch(8, 8));
  EXPECT_EQ(ch(8, 8), ch(8, 16));
}

TEST(FrameTest, FrameCarriesThePalette) {
  rt::Screen s;
  for (int c = 0; c < 16; ++c)
    s.fill_rect(c * 40, 0, c * 40 + 39, 499, static_cast<std::uint8_t>(c));
  rt::FrameBuffer buffer;
  buffer.update(s, s.changes(), true);
  const rt::Frame frame = buffer.frame();
  for (int c = 0; c < 16; ++c)
    EXPECT_EQ((*frame.colors)[frame.pixel(c * 40 + 7, 0)], rt::palette()[c]);
}

// The lit pixels of `color` in the region form the outline of a rectangle at least 4 x 4.
void expect_box(const Frame& f, int x0, int y0, int w, int h, int color) {
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (f[static_cast<std::size_t>(y0 + y) * rt::kWidthPx + x0 + x] != color) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right - left, 3);
  ASSERT_GE(bottom - top, 3);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const bool edge = x == left || x == right || y == top || y == bottom;
      EXPECT_EQ(f[static_cast<std::size_t>(y0 + y) * rt::kWidthPx + x0 + x] == color, edge)
          << x << "," << y;
    }
  }
}

TEST(FrameTest, CodeWithoutGlyphDrawsABox) {
  ASSERT_FALSE(testing_font::has_glyph16x16(0x8540));  // a two-byte code that CP932 leaves empty
  ASSERT_FALSE(testing_font::has_glyph16x16(0xEFFC));
  const struct {
    const char* sj;
    int w;  // cells the box takes
  } cases[] = {{"\x85\x40", 2}, {"\xEF\xFC", 2}, {"\x80", 1}, {"\xFD", 1}, {"\x82", 1}};
  for (const auto& c : cases) {
    rt::Screen s;
    s.locate(4, 6);
    s.write_text(c.sj, 14);
    expect_box(composed(s), 32, 120, 8 * c.w, 20, 14);

    // Magnified text at one pixel a dot: 8 x 8 for one byte, 16 x 16 for two.
    const rt::Screen big = run_steps([&](rt::Runtime& r) {
      r.PbFldConst(c.sj);
      r.PsSYMBOL40(0, 0, 100, 100, 1, 1, 12, 0, -1, 1);
    });
    expect_box(big.pixels(), 100, 100, 8 * c.w, 8 * c.w, 12);
  }
}

}  // namespace

namespace {

// The frame kept up to date step by step equals the frame composed afresh, and every pixel that
// changed lies in the rectangle that the update reported.
TEST(FrameBufferTest, UpdatesOnlyWhereChangedAndMatchesAFreshFrame) {
  rt::Screen s;
  rt::FrameBuffer buffer;
  buffer.update(s, s.take_changes(), true);
  rt::Random random;
  random.seed(7);
  const auto pick = [&](int n) {
    return static_cast<int>(random.next_u32() % static_cast<unsigned>(n));
  };
  const char* texts[] = {"12", "\x88\xf6\x90\x94", " .81", "\x82\xbd\x82\xb5\x82\xc4", "x"};
  for (int step = 0; step < 400; ++step) {
    bool cursor_on = true;
    switch (pick(7)) {
      case 0:
        s.locate(pick(rt::kColumns), pick(rt::kRows));
        s.write_text(texts[pick(5)], static_cast<std::uint8_t>(pick(16)));
        break;
      case 1: {
        const int x = pick(rt::kWidthPx), y = pick(rt::kHeightPx);
        s.fill_rect(x, y, x + pick(200), y + pick(60), static_cast<std::uint8_t>(pick(16)));
        break;
      }
      case 2:
        s.paint_glyph(font::glyph8x8('7'), pick(rt::kWidthPx), pick(rt::kHeightPx), 1 + pick(8),
                      1 + pick(8), static_cast<std::uint8_t>(pick(16)));
        break;
      case 3:
        s.locate(pick(rt::kColumns), pick(rt::kRows));
        s.show_cursor(pick(2) == 0, static_cast<std::uint8_t>(1 + pick(15)));
        break;
      case 4:
        cursor_on = false;  // the blink's hidden phase
        break;
      case 5:
        s.locate(pick(rt::kColumns), pick(rt::kRows));
        s.blank_to_end_of_row(7);
        break;
      default:
        if (pick(10) == 0) s.clear();
        s.new_line();
        break;
    }
    const std::vector<std::uint8_t> before = buffer.pixels();
    const rt::Rect changed = buffer.update(s, s.take_changes(), cursor_on);
    rt::Screen shown = s;
    if (!cursor_on) shown.show_cursor(false, s.cursor_color());
    const std::vector<std::uint8_t> fresh = rt::compose(shown);
    ASSERT_EQ(buffer.pixels(), fresh) << "step " << step;
    for (int y = 0; y < rt::kHeightPx; ++y) {
      for (int x = 0; x < rt::kWidthPx; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * rt::kWidthPx + x;
        if (before[i] == fresh[i]) continue;
        ASSERT_FALSE(rt::intersect(changed, rt::Rect{x, y, 1, 1}).empty())
            << "step " << step << ": pixel " << x << "," << y << " outside the reported change";
      }
    }
  }
}

TEST(FrameBufferTest, NothingChangedReportsNothing) {
  rt::Screen s;
  s.write_text("abc", 7);
  rt::FrameBuffer buffer;
  EXPECT_EQ(buffer.update(s, s.take_changes(), true), (rt::Rect{0, 0, 640, 500}));
  EXPECT_TRUE(buffer.update(s, s.take_changes(), true).empty());
  // A blink of the cursor is its bar alone: the two rows under its cell's glyph.
  s.locate(3, 2);
  s.show_cursor(true, 7);
  s.take_changes();
  EXPECT_EQ(buffer.update(s, {}, true), (rt::Rect{24, 58, 8, 2}));
  EXPECT_EQ(buffer.update(s, {}, false), (rt::Rect{24, 58, 8, 2}));
  EXPECT_EQ(buffer.frame().typing_col, 3);
  EXPECT_EQ(buffer.frame().typing_row, 2);
}

}  // namespace
