// The number board, pixel by pixel where its geometry matters: the large digits, the leading-zero
// fix-ups and the answer pair.
#include "drill/board.h"

#include <gtest/gtest.h>

#include "runtime/font.h"
#include "tests/drill_harness.h"

namespace {

using testing_drill::Capture;
using testing_drill::play;
using testing_drill::PlayOptions;
using testing_drill::Session;

using drill::board::kAndWordX;
using drill::board::kAnswerY;
using drill::board::kCaptionMag;
using drill::board::kCaptionY;
using drill::board::kProductX;
using drill::board::kQuestionY;
using drill::board::kSumX;

constexpr int kMag = 8;                         // BAE, the digits' magnification
constexpr int kCell = 8 * kMag;                 // a digit's square, 64 pixels
constexpr int kShift = (kMag - 1) * 8;          // the negative fix-up's shifted draw, 56 pixels
constexpr int kBox = 16 * kMag;                 // the width of its box, 128 pixels
constexpr int kCaptionChar = 16 * kCaptionMag;  // a full-width caption character, 64 pixels
constexpr int kAndWord = 16 * (kMag / 2);       // "と" at half the digits' size, 64 pixels
const float kTop = 1.0f - 1.0f / 16777216.0f;

// The question (hint wait) and the answer (continue wait) of one exercise.
struct Board {
  Capture question, answer;
};

Board board(const char* level, std::vector<float> draws) {
  PlayOptions o;
  o.frames = true;
  o.random = std::move(draws);
  const Session s = play({level, "1", "{Enter}", "x", "x"}, o);
  EXPECT_EQ(s.waits.size(), 6u);  // menu, count (empty, typed), question, answer, end prompt
  return {s.waits.at(3), s.waits.at(4)};
}

// Every dot of the 8 x 8 glyph of `ch` shows as a kMag square of `color` with its top-left
// corner at (x, y); with `exact`, every other pixel of the cell is 0.
::testing::AssertionResult glyph_at(const Capture& c, char ch, int x, int y, std::uint8_t color,
                                    bool exact = true) {
  const auto& glyph = font::glyph8x8(static_cast<std::uint8_t>(ch));
  for (int py = 0; py < kCell; ++py) {
    for (int px = 0; px < kCell; ++px) {
      const bool dot = glyph[py / kMag] & (0x80 >> (px / kMag));
      const std::uint8_t got = c.pixel(x + px, y + py);
      if (dot && got != color) {
        return ::testing::AssertionFailure()
               << "'" << ch << "' at " << x << "," << y << ": pixel " << x + px << "," << y + py
               << " is " << int(got) << ", not " << int(color);
      }
      if (!dot && exact && got != 0) {
        return ::testing::AssertionFailure() << "'" << ch << "' at " << x << "," << y
                                             << ": stray pixel " << x + px << "," << y + py;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Counts the pixels of `color` in [x1, x2) x [y1, y2).
int count(const Capture& c, std::uint8_t color, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) n += c.pixel(x, y) == color;
  }
  return n;
}

// Pixels [x1, x2) x [y1, y2).
struct Box {
  int x1, y1, x2, y2;
};

// What one picture of a board shows: glyphs at their places, and where colours lie.
struct Picture {
  struct Glyph {
    char ch;
    int x_px, y_px;
    std::uint8_t color;
    bool exact = true;  // every other pixel of the glyph's cell is 0
  };
  struct Colour {
    enum class Rule { none_in, only_in, blank } rule;
    // none_in: no pixel of `color` in `boxes`; only_in: every pixel of `color` in the picture
    // lies in `boxes`, more than `more_than` in each; blank: every pixel of `boxes` is 0.
    std::uint8_t color;
    std::vector<Box> boxes;
    int more_than = 0;
  };
  std::vector<Glyph> glyphs;
  std::vector<Colour> colours;
};

void expect_picture(const Capture& c, const Picture& want) {
  for (const Picture::Glyph& g : want.glyphs)
    EXPECT_TRUE(glyph_at(c, g.ch, g.x_px, g.y_px, g.color, g.exact));
  for (const Picture::Colour& w : want.colours) {
    int inside = 0;
    for (const Box& b : w.boxes) {
      const int n = count(c, w.color, b.x1, b.y1, b.x2, b.y2);
      const int area = (b.x2 - b.x1) * (b.y2 - b.y1);
      inside += n;
      switch (w.rule) {
        case Picture::Colour::Rule::none_in:
          EXPECT_EQ(n, 0) << "colour " << int(w.color) << " in " << b.x1 << "," << b.y1;
          break;
        case Picture::Colour::Rule::only_in:
          EXPECT_GT(n, w.more_than) << "colour " << int(w.color) << " in " << b.x1 << "," << b.y1;
          break;
        case Picture::Colour::Rule::blank:
          EXPECT_EQ(count(c, 0, b.x1, b.y1, b.x2, b.y2), area) << "at " << b.x1 << "," << b.y1;
          break;
      }
    }
    if (w.rule == Picture::Colour::Rule::only_in) {
      EXPECT_EQ(count(c, w.color, 0, 0, rt::kWidthPx, rt::kHeightPx), inside)
          << "colour " << int(w.color) << " outside its boxes";
    }
  }
}

using Rule = Picture::Colour::Rule;

// The cell of a digit at x on the question's and the answer's row.
constexpr Box question_cell(int x) {
  return {x, kQuestionY, x + kCell, kQuestionY + kCell};
}

TEST(BoardTest, NumbersAndTheirFixUps) {
  const struct Case {
    const char* what;
    const char* level;
    std::vector<float> draws;
    Picture question, answer;
  } cases[] = {
      {"-0.3 and -0.3: sum -0.6 reads \"-0.6\" in 11 with \".6\" in 5; product .09 reads \"0.09\"",
       "3",
       {0.0f, 0, 0, 0.25f},
       {{{'-', kSumX, kQuestionY, 11},
         {'0', kSumX + kCell, kQuestionY, 11, false},
         // The shifted text starts at 76; its minus sign (76-139) is wiped by the box up to x
         // 148, and the point's cell from 140 keeps its glyph, which leaves its first two dot
         // columns blank.
         {'.', kSumX + kShift + kCell, kQuestionY, 5, false},
         {'6', kSumX + kShift + 2 * kCell, kQuestionY, 5},
         {'0', kProductX, kQuestionY, 11},
         {'.', kProductX + kCell, kQuestionY, 11},
         {'0', kProductX + 2 * kCell, kQuestionY, 11},
         {'9', kProductX + 3 * kCell, kQuestionY, 11}},
        {{Rule::none_in, 5, {{0, kQuestionY, kSumX + kBox + 1, kQuestionY + kCell}}},
         // The answer pair comes only after the hint's key.
         {Rule::blank, 0, {{0, kAnswerY, 640, kAnswerY + kCell}}}}},
       {{{'-', kSumX, kAnswerY, 13},
         {'0', kSumX + kCell, kAnswerY, 13, false},
         {'.', kSumX + kShift + kCell, kAnswerY, 13, false},
         // "と" from x 250 shares the cell of the "3".
         {'3', kSumX + kShift + 2 * kCell, kAnswerY, 13, false},
         {'-', kProductX, kAnswerY, 13},
         {'0', kProductX + kCell, kAnswerY, 13, false},
         {'.', kProductX + kShift + kCell, kAnswerY, 6, false},
         {'3', kProductX + kShift + 2 * kCell, kAnswerY, 6}},
        {{Rule::none_in, 6, {{kProductX, kAnswerY, kProductX + kBox + 1, kAnswerY + kCell}}},
         // "と" at half size between them, in 15.
         {Rule::only_in,
          15,
          {{kAndWordX, kAnswerY, kAndWordX + kAndWord, kAnswerY + kAndWord}},
          100}}}},
      {"0.9 and 0.9: sum 1.8 needs no zero, product .81 and both numbers get one",
       "3",
       {0.75f, 0, 0, kTop},
       {{{'1', kSumX + kCell, kQuestionY, 11},
         {'.', kSumX + 2 * kCell, kQuestionY, 11},
         {'8', kSumX + 3 * kCell, kQuestionY, 11},
         {'0', kProductX, kQuestionY, 11},
         {'8', kProductX + 2 * kCell, kQuestionY, 11},
         {'1', kProductX + 3 * kCell, kQuestionY, 11}},
        // The sum's sign position stays blank.
        {{Rule::none_in, 11, {question_cell(kSumX)}}}},
       {{{'0', kSumX, kAnswerY, 13},
         {'.', kSumX + kCell, kAnswerY, 13},
         {'9', kSumX + 2 * kCell, kAnswerY, 13},
         {'0', kProductX, kAnswerY, 13},
         {'.', kProductX + kCell, kAnswerY, 13},
         {'9', kProductX + 2 * kCell, kAnswerY, 13}},
        {}}},
      {"0.5 and 0.5: \" 1\" at x 20, no zero and no box",
       "3",
       {0.75f, 0, 0, 0.5f},
       {{{'1', kSumX + kCell, kQuestionY, 11}}, {{Rule::none_in, 11, {question_cell(kSumX)}}}},
       {}},
      {"-0.5 and -0.5: \"-1\" at x 20, no zero and no box",
       "3",
       {0.0f, 0, 0, 0.5f},
       {{{'-', kSumX, kQuestionY, 11}, {'1', kSumX + kCell, kQuestionY, 11}},
        {{Rule::none_in, 5, {{0, kQuestionY, 640, kQuestionY + kCell}}}}},
       {}},
      {"9 and 16: sum 25, product 144 in 11; the numbers in 13; captions in 9 at magnification 4",
       "2",
       {0.75f, kTop, kTop},
       {{{'2', kSumX + kCell, kQuestionY, 11},
         {'5', kSumX + 2 * kCell, kQuestionY, 11},
         {'1', kProductX + kCell, kQuestionY, 11},
         {'4', kProductX + 2 * kCell, kQuestionY, 11},
         {'4', kProductX + 3 * kCell, kQuestionY, 11}},
        {{Rule::none_in, 11, {question_cell(kSumX), question_cell(kProductX)}},
         // Each caption is three full-width characters, 64 pixels each, from (20, 10) and
         // (330, 10).
         {Rule::only_in,
          9,
          {{kSumX, kCaptionY, kSumX + 3 * kCaptionChar, kCaptionY + kCaptionChar},
           {kProductX, kCaptionY, kProductX + 3 * kCaptionChar, kCaptionY + kCaptionChar}},
          500}}},
       {{{'9', kSumX + kCell, kAnswerY, 13},
         {'1', kProductX + kCell, kAnswerY, 13},
         {'6', kProductX + 2 * kCell, kAnswerY, 13}},
        {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Board b = board(c.level, c.draws);
    {
      SCOPED_TRACE("question");
      expect_picture(b.question, c.question);
    }
    {
      SCOPED_TRACE("answer");
      expect_picture(b.answer, c.answer);
    }
  }
}

}  // namespace
