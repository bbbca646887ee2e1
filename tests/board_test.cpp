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

TEST(BoardTest, NegativeTenthsTakeTheShiftedFixUp) {
  // -0.3 and -0.3: sum -0.6 reads "-0.6" in 11 with ".6" in 5; product .09 reads "0.09".
  const Board b = board("3", {0.0f, 0, 0, 0.25f});
  const Capture& q = b.question;
  EXPECT_TRUE(glyph_at(q, '-', kSumX, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '0', kSumX + kCell, kQuestionY, 11, false));
  // The shifted text starts at 76; its minus sign (76-139) is wiped by the box up to x 148, and
  // the point's cell from 140 keeps its glyph, which leaves its first two dot columns blank.
  EXPECT_EQ(count(q, 5, 0, kQuestionY, kSumX + kBox + 1, kQuestionY + kCell), 0);
  EXPECT_TRUE(glyph_at(q, '.', kSumX + kShift + kCell, kQuestionY, 5, false));
  EXPECT_TRUE(glyph_at(q, '6', kSumX + kShift + 2 * kCell, kQuestionY, 5));
  EXPECT_TRUE(glyph_at(q, '0', kProductX, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '.', kProductX + kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '0', kProductX + 2 * kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '9', kProductX + 3 * kCell, kQuestionY, 11));
  // The answer pair comes only after the hint's key.
  EXPECT_EQ(count(q, 0, 0, kAnswerY, 640, kAnswerY + kCell), 640 * kCell);

  const Capture& a = b.answer;
  EXPECT_TRUE(glyph_at(a, '-', kSumX, kAnswerY, 13));
  EXPECT_TRUE(glyph_at(a, '0', kSumX + kCell, kAnswerY, 13, false));
  EXPECT_TRUE(glyph_at(a, '.', kSumX + kShift + kCell, kAnswerY, 13, false));
  // "と" from x 250 shares the cell of the "3".
  EXPECT_TRUE(glyph_at(a, '3', kSumX + kShift + 2 * kCell, kAnswerY, 13, false));
  EXPECT_TRUE(glyph_at(a, '-', kProductX, kAnswerY, 13));
  EXPECT_TRUE(glyph_at(a, '0', kProductX + kCell, kAnswerY, 13, false));
  EXPECT_EQ(count(a, 6, kProductX, kAnswerY, kProductX + kBox + 1, kAnswerY + kCell), 0);
  EXPECT_TRUE(glyph_at(a, '.', kProductX + kShift + kCell, kAnswerY, 6, false));
  EXPECT_TRUE(glyph_at(a, '3', kProductX + kShift + 2 * kCell, kAnswerY, 6));
  // "と" at half size between them, in 15.
  const int and_word = count(a, 15, kAndWordX, kAnswerY, kAndWordX + kAndWord, kAnswerY + kAndWord);
  EXPECT_GT(and_word, 100);
  EXPECT_EQ(count(a, 15, 0, 0, 640, 500) - and_word, 0);
}

TEST(BoardTest, PositiveTenthsShowTheirZero) {
  // 0.9 and 0.9: sum 1.8 needs no zero, product .81 and both numbers get one.
  const Board b = board("3", {0.75f, 0, 0, kTop});
  const Capture& q = b.question;
  // The sum's sign position stays blank.
  EXPECT_EQ(count(q, 11, kSumX, kQuestionY, kSumX + kCell, kQuestionY + kCell), 0);
  EXPECT_TRUE(glyph_at(q, '1', kSumX + kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '.', kSumX + 2 * kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '8', kSumX + 3 * kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '0', kProductX, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '8', kProductX + 2 * kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '1', kProductX + 3 * kCell, kQuestionY, 11));
  const Capture& a = b.answer;
  for (const int x : {kSumX, kProductX}) {
    EXPECT_TRUE(glyph_at(a, '0', x, kAnswerY, 13));
    EXPECT_TRUE(glyph_at(a, '.', x + kCell, kAnswerY, 13));
    EXPECT_TRUE(glyph_at(a, '9', x + 2 * kCell, kAnswerY, 13));
  }
}

TEST(BoardTest, SumsOfExactlyOneAreDrawnAsTheyCome) {
  // 0.5 and 0.5, then -0.5 and -0.5: " 1" and "-1" at x 20, no zero and no box.
  const Board plus = board("3", {0.75f, 0, 0, 0.5f});
  EXPECT_EQ(count(plus.question, 11, kSumX, kQuestionY, kSumX + kCell, kQuestionY + kCell), 0);
  EXPECT_TRUE(glyph_at(plus.question, '1', kSumX + kCell, kQuestionY, 11));
  const Board minus = board("3", {0.0f, 0, 0, 0.5f});
  EXPECT_TRUE(glyph_at(minus.question, '-', kSumX, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(minus.question, '1', kSumX + kCell, kQuestionY, 11));
  EXPECT_EQ(count(minus.question, 5, 0, kQuestionY, 640, kQuestionY + kCell), 0);
}

TEST(BoardTest, WholeNumbersTakeNoFixUp) {
  // 9 and 16: sum 25, product 144, in 11; the numbers in 13; captions in 9 at magnification 4.
  const Board b = board("2", {0.75f, kTop, kTop});
  const Capture& q = b.question;
  EXPECT_TRUE(glyph_at(q, '2', kSumX + kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '5', kSumX + 2 * kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '1', kProductX + kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '4', kProductX + 2 * kCell, kQuestionY, 11));
  EXPECT_TRUE(glyph_at(q, '4', kProductX + 3 * kCell, kQuestionY, 11));
  EXPECT_EQ(count(q, 11, kSumX, kQuestionY, kSumX + kCell, kQuestionY + kCell), 0);
  EXPECT_EQ(count(q, 11, kProductX, kQuestionY, kProductX + kCell, kQuestionY + kCell), 0);
  // Each caption is three full-width characters, 64 pixels each, from (20, 10) and (330, 10).
  const auto caption = [&](int x) {
    return count(q, 9, x, kCaptionY, x + 3 * kCaptionChar, kCaptionY + kCaptionChar);
  };
  EXPECT_GT(caption(kSumX), 500);
  EXPECT_GT(caption(kProductX), 500);
  EXPECT_EQ(count(q, 9, 0, 0, 640, 500), caption(kSumX) + caption(kProductX));
  const Capture& a = b.answer;
  EXPECT_TRUE(glyph_at(a, '9', kSumX + kCell, kAnswerY, 13));
  EXPECT_TRUE(glyph_at(a, '1', kProductX + kCell, kAnswerY, 13));
  EXPECT_TRUE(glyph_at(a, '6', kProductX + 2 * kCell, kAnswerY, 13));
}

}  // namespace
