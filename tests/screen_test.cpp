// The text layer's print and cursor rules: a byte a column, two-byte characters over two cells,
// the separators, wrapping, scrolling and the blanking of broken two-byte characters.
#include "runtime/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "runtime/sjis.h"
#include "tests/runtime_probe.h"

namespace {

using rt::CellPart;
using rt::Screen;

// Turns a readable UTF-8 literal into the Shift_JIS bytes that the screen stores, where a kana or
// kanji takes two bytes and so two columns.
std::string sj(std::string_view utf8) {
  return sjis::from_utf8(utf8);
}

// The row comes back as UTF-8, so offsets into it count bytes, not columns: た covers two columns
// but takes three bytes here. An offset equals a column only while everything before it is one
// byte wide.
std::string row_of(const Screen& s, int row) {
  return headless::row_text(s.text_layer(), row);
}

// Every lead cell has its trail right after it and every trail its lead right before it.
void expect_whole_characters(const Screen& s) {
  for (int row = 0; row < rt::kRows; ++row) {
    for (int col = 0; col < rt::kColumns; ++col) {
      const CellPart part = s.cell(col, row).part;
      if (part == CellPart::lead) {
        // An assertion, as the next line would otherwise read a cell beyond the row. It returns
        // from this helper only; the calling test goes on.
        ASSERT_LT(col + 1, rt::kColumns) << "lead in the last column of row " << row;
        EXPECT_EQ(s.cell(col + 1, row).part, CellPart::trail) << col << "," << row;
      } else if (part == CellPart::trail) {
        ASSERT_GT(col, 0) << "trail in the first column of row " << row;
        EXPECT_EQ(s.cell(col - 1, row).part, CellPart::lead) << col << "," << row;
      }
    }
  }
}

TEST(ScreenTest, PrintFillsOneColumnAByteFromTheCursor) {
  struct Cell {
    int col, row;
    char byte;
  };
  // In the second case A and B take columns 78 and 79 of row 5, C wraps to column 0 of row 6, and
  // the cursor ends at column 1 there.
  const struct {
    int col, row;
    const char* text;
    std::vector<Cell> cells;
    int cursor_col, cursor_row;
  } cases[] = {
      {2, 3, "AB", {{2, 3, 'A'}, {3, 3, 'B'}}, 4, 3},
      {78, 5, "ABC", {{78, 5, 'A'}, {79, 5, 'B'}, {0, 6, 'C'}}, 1, 6},  // past column 79
      {0, 24, "x", {{0, 24, 'x'}}, 1, 24},
  };
  for (const auto& c : cases) {
    Screen s;
    s.locate(c.col, c.row);
    s.write_text(c.text, 6);
    // Counting the written cells of a fresh screen shows that the print touched no cell beyond
    // those listed, which the checks of single cells below cannot show.
    int written = 0;
    for (const rt::TextCell& cell : s.text_layer()) written += cell.written;
    EXPECT_EQ(written, static_cast<int>(c.cells.size())) << c.text;
    for (const Cell& want : c.cells) {
      const rt::TextCell& cell = s.cell(want.col, want.row);
      EXPECT_EQ(cell,
                (rt::TextCell{static_cast<std::uint8_t>(want.byte), 6, true, CellPart::single}))
          << c.text << " at " << want.col << "," << want.row;
    }
    EXPECT_EQ(s.cursor_col(), c.cursor_col) << c.text;
    EXPECT_EQ(s.cursor_row(), c.cursor_row) << c.text;
  }
}

TEST(ScreenTest, TwoByteCharacterCoversTwoCells) {
  Screen s;
  s.locate(10, 0);
  const std::string ta = sj("た");
  // Both bytes are indexed below, so a conversion of another length must stop the test here.
  ASSERT_EQ(ta.size(), 2u);
  s.write_text(ta + "1", 3);
  EXPECT_EQ(s.cell(10, 0).byte, static_cast<std::uint8_t>(ta[0]));
  EXPECT_EQ(s.cell(10, 0).part, CellPart::lead);
  EXPECT_EQ(s.cell(11, 0).byte, static_cast<std::uint8_t>(ta[1]));
  EXPECT_EQ(s.cell(11, 0).part, CellPart::trail);
  EXPECT_EQ(s.cell(12, 0).byte, '1');
  EXPECT_EQ(s.cursor_col(), 13);
  // Ten blank columns give ten bytes; the four after them are the three of た and the digit.
  EXPECT_EQ(row_of(s, 0).substr(10, 4), "た1");
}

TEST(ScreenTest, LocateClampsToTheTextLayer) {
  // Each coordinate is clamped on its own: column 1000 becomes 79 while row 3 stays.
  const struct {
    int col, row, want_col, want_row;
  } cases[] = {{0, 0, 0, 0}, {79, 24, 79, 24}, {-5, -1, 0, 0}, {80, 25, 79, 24}, {1000, 3, 79, 3}};
  for (const auto& c : cases) {
    Screen s;
    s.locate(c.col, c.row);
    EXPECT_EQ(s.cursor_col(), c.want_col) << c.col;
    EXPECT_EQ(s.cursor_row(), c.want_row) << c.row;
  }
}

TEST(ScreenTest, SeparatorTwoKeepsTheCursorZeroEndsTheLine) {
  // HELLO starts at column 20 and is five long, so separator 2 leaves the cursor at 25 on row 15;
  // separator 0 moves it to column 0 of row 16.
  const struct { int separator, want_col, want_row; } cases[] = {{2, 25, 15}, {0, 0, 16}};
  for (const auto& c : cases) {
    headless::HeadlessHost host(std::vector<headless::Arrival>{});
    // No cursor stands at -1, so the checks fail if the program never gets as far as setting
    // these.
    int col = -1;
    int row = -1;
    std::string after;
    headless::run(host, [&](rt::Runtime& r) {
      r.PsLOCATE(0, 20, 15, 0, 3);
      r.PsPRINTs(0);
      r.PbFldConst("HELLO");
      r.PsPRINT5(c.separator);
      r.PsPRINTend();
      // Read before the second print, which moves the cursor again; the row is also needed to pick
      // the line read into `after`.
      col = rt::RuntimeProbe::screen(r).cursor_col();
      row = rt::RuntimeProbe::screen(r).cursor_row();
      // The next print goes on where the cursor was left.
      r.PbFldConst("!");
      r.PsPRINT5(2);
      after = headless::row_text(rt::RuntimeProbe::screen(r).text_layer(), row);
      r.PsEND(0);
    });
    EXPECT_EQ(col, c.want_col) << c.separator;
    EXPECT_EQ(row, c.want_row) << c.separator;
    // The row holds ASCII only, so the column serves as the index into its text.
    EXPECT_EQ(after[static_cast<std::size_t>(c.want_col)], '!') << c.separator;
  }
}

TEST(ScreenTest, TwoByteCharacterNeverStraddlesTwoRows) {
  Screen s;
  // One column is left and the character needs two: column 79 is filled with a blank and the pair
  // goes to columns 0 and 1 of row 6.
  s.locate(79, 5);
  s.write_text(sj("と"), 7);
  EXPECT_EQ(s.cell(79, 5).byte, ' ');
  EXPECT_EQ(s.cell(79, 5).part, CellPart::single);
  EXPECT_EQ(s.cell(0, 6).part, CellPart::lead);
  EXPECT_EQ(s.cell(1, 6).part, CellPart::trail);
  EXPECT_EQ(row_of(s, 6).substr(0, 3), "と");
  EXPECT_EQ(s.cursor_col(), 2);
  expect_whole_characters(s);
}

TEST(ScreenTest, PrintPastTheLastRowScrollsUpOneRow) {
  Screen s;
  // Each row gets its own letter, 'a' to 'y', so that a shift by one row shows in every row.
  for (int row = 0; row < rt::kRows; ++row) {
    s.locate(0, row);
    s.write_text(std::string(1, static_cast<char>('a' + row)), 2);
  }
  s.locate(79, 24);
  // X still fits in the last cell. Y does not, so the layer scrolls first: X ends up on row 23 and
  // Y starts row 24.
  s.write_text("XY", 5);
  for (int row = 0; row < 24; ++row) {
    EXPECT_EQ(s.cell(0, row).byte, 'a' + row + 1) << row;
  }
  EXPECT_EQ(s.cell(79, 23).byte, 'X');
  EXPECT_EQ(s.cell(0, 24).byte, 'Y');
  // The row that scrolls in is unwritten, not filled with written blanks.
  EXPECT_EQ(s.cell(1, 24).written, false);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.cursor_row(), 24);
}

TEST(ScreenTest, LongPrintsStayInsideTheCells) {
  // Three screens of mixed text from every start column: the cursor never leaves the layer and
  // no two-byte character is ever split (the sanitizers watch the writes).
  Screen s;
  // Seven columns a print, which does not divide 80, so the row's end falls at changing places in
  // the text, also inside a two-byte character.
  const std::string text = "12" + sj("因数") + "x";
  for (int start = 0; start < rt::kColumns; ++start) {
    s.locate(start, 20);
    // 6000 cells / 7 gives 857 prints, far more than the rows below 20 hold, so the cursor must
    // end on the last row. The screen is kept between starts, so later prints also land on old
    // characters.
    for (int i = 0; i < 3 * rt::kColumns * rt::kRows / 7; ++i) s.write_text(text, 4);
    ASSERT_GE(s.cursor_col(), 0);
    ASSERT_LT(s.cursor_col(), rt::kColumns);
    ASSERT_EQ(s.cursor_row(), rt::kRows - 1);
    expect_whole_characters(s);
  }
  s.new_line();
  EXPECT_EQ(s.cursor_row(), rt::kRows - 1);
  EXPECT_EQ(s.cursor_col(), 0);
}

// "たか" at columns 2-5, then one print at `col`: what the row shows afterwards.
TEST(ScreenTest, OverwritingHalfATwoByteCharacterBlanksTheOtherHalf) {
  // た covers columns 2-3 and か 4-5. Printing と at 3 takes columns 3-4 and leaves half of each, so
  // columns 2 and 5 turn blank.
  const struct {
    int col;
    const char* print;
    const char* want;  // columns 0-7
  } cases[] = {
      {2, "A", "  A か  "},     // over the lead of た
      {3, "A", "   Aか  "},     // over the trail of た
      {3, "と", "   と   "},    // over た's trail and か's lead
      {1, "と", " と か  "},    // over た's lead
      {5, "AB", "  た AB "},    // over the trail of か
      {2, "たか", "  たか  "},  // exactly over both
  };
  for (const auto& c : cases) {
    Screen s;
    s.locate(2, 0);
    s.write_text(sj("たか"), 7);
    s.locate(c.col, 0);
    s.write_text(sj(c.print), 3);
    // Cut at the length of `want` in bytes, as both texts are UTF-8; the columns after 7 are not
    // compared.
    EXPECT_EQ(row_of(s, 0).substr(0, std::string(c.want).size()), c.want)
        << c.col << " " << c.print;
    expect_whole_characters(s);
  }
}

TEST(ScreenTest, BlankToEndOfRowKeepsTheCursor) {
  // Column 31 is the trail of 因, which starts at 30, so the blanking begins one column before the
  // cursor.
  const struct {
    int col;
    int first_blank;  // a two-byte character under the cursor is blanked whole
  } cases[] = {{10, 10}, {0, 0}, {79, 79}, {31, 30}};
  for (const auto& c : cases) {
    Screen s;
    s.locate(0, 7);
    // 30 + 8 + 42 columns fill the row exactly, with no blank among them, so every blank found
    // later comes from the call under test.
    s.write_text(std::string(30, 'X') + sj("因数分解") + std::string(42, 'Y'), 2);
    s.locate(0, 8);
    s.write_text("below", 2);
    s.locate(c.col, 7);
    s.blank_to_end_of_row(6);
    EXPECT_EQ(s.cursor_col(), c.col);
    EXPECT_EQ(s.cursor_row(), 7);
    for (int col = 0; col < rt::kColumns; ++col) {
      const rt::TextCell& cell = s.cell(col, 7);
      if (col < c.first_blank) {
        EXPECT_NE(cell.byte, ' ') << c.col << ": " << col;
      } else {
        EXPECT_EQ(cell.byte, ' ') << c.col << ": " << col;
        // Blanked cells count as written.
        EXPECT_TRUE(cell.written);
        // With the cursor at 31, the blank at column 30 lies before it; its color is left open.
        if (col >= c.col) {
          EXPECT_EQ(cell.color, 6);
        }
      }
    }
    EXPECT_EQ(row_of(s, 8).substr(0, 5), "below");
    expect_whole_characters(s);
  }
}

TEST(ScreenTest, ClearEmptiesEverythingAndHomesTheCursor) {
  Screen s;
  // Nonzero pixels, so that the check after clearing covers the graphics as well as the text.
  s.fill_rect(0, 0, 639, 499, 9);
  s.locate(40, 12);
  s.write_text(sj("因数"), 4);
  const auto before = s.version();
  s.clear();
  EXPECT_GT(s.version(), before);
  EXPECT_EQ(s.cursor_col(), 0);
  EXPECT_EQ(s.cursor_row(), 0);
  for (const rt::TextCell& cell : s.text_layer()) EXPECT_EQ(cell, rt::TextCell{});
  // An assertion, to stop at the first wrong pixel instead of reporting thousands.
  for (std::uint8_t p : s.pixels()) ASSERT_EQ(p, 0);
}

TEST(ScreenTest, EveryChangeBumpsTheVersion) {
  Screen s;
  // The changes run in this order on one screen, each starting from what the last one left: the
  // write puts the cursor at column 1, so the locate to 3,3 really moves it. A reordering could
  // turn a step into one that changes nothing.
  const struct {
    const char* what;
    void (*change)(Screen&);
  } changes[] = {
      {"write", [](Screen& x) { x.write_text("a", 7); }},
      {"locate", [](Screen& x) { x.locate(3, 3); }},
      {"pixel", [](Screen& x) { x.fill_rect(1, 1, 1, 1, 4); }},
      {"fill", [](Screen& x) { x.fill_rect(1, 1, 4, 4, 4); }},
      {"blank", [](Screen& x) { x.blank_to_end_of_row(7); }},
      {"cursor", [](Screen& x) { x.show_cursor(true, 7); }},
      {"new line", [](Screen& x) { x.new_line(); }},
      {"clear", [](Screen& x) { x.clear(); }},
  };
  for (const auto& c : changes) {
    // Taken anew for each step, so that an earlier bump cannot hide a missing one.
    const auto before = s.version();
    c.change(s);
    EXPECT_GT(s.version(), before) << c.what;
  }
}

}  // namespace
