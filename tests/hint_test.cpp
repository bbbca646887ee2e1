// The hint line with the answer banner on row 13, and the continue prompt on row 23.
#include <gtest/gtest.h>

#include "tests/drill_harness.h"

namespace {

using testing_drill::Capture;
using testing_drill::keys;
using testing_drill::play;
using testing_drill::PlayOptions;
using testing_drill::repeat;
using testing_drill::Session;

// Plays one exercise of `level` with the given draws. Its waits: the menu, the count (empty, then
// typed), the hint, the continue prompt and the end prompt.
Session one_exercise(const char* level, std::vector<float> draws,
                     std::vector<std::string> answer_keys = {"x", "x"}) {
  PlayOptions o;
  o.random = std::move(draws);
  return play(keys({{level, "1", "{Enter}"}, answer_keys}), o);
}

// The row as the hint line lays it out: request and labels in 7, numbers in 5.
struct Row13 {
  std::string text = std::string(80, ' ');
  std::string colors = std::string(80, '.');
  void put(int col, const std::string& utf8_or_ascii, char color) {
    // Full-width characters cover two columns each.
    const std::string sjis = testing_drill::sj(utf8_or_ascii);
    std::string row = testing_drill::sj(text);
    row.replace(static_cast<std::size_t>(col), sjis.size(), sjis);
    text = sjis::to_utf8(row);
    for (std::size_t i = 0; i < sjis.size(); ++i) colors[col + i] = color;
  }
};

Row13 hint_row(const std::string& sum_cells, const std::string& product_cells) {
  Row13 r;
  r.put(2, "たして", '7');
  r.put(8, sum_cells, '5');
  r.put(13, "、かけて", '7');
  r.put(21, product_cells, '5');
  r.put(26, "となる２数がわかったら、エンターキーを押して下さい。", '7');
  return r;
}

TEST(HintLineTest, RowThirteenCellByCell) {
  const float top = 1.0f - 1.0f / 16777216.0f;
  struct Case {
    const char* what;
    const char* level;
    std::vector<float> draws;
    const char* sum_cells;      // columns 8 on: separator, then the text form, fixed up
    const char* product_cells;  // columns 21 on
  };
  const Case cases[] = {
      {"15 and 36", "2", {0.75f, 0.25f, 0.6875f}, "  15", "  36"},
      {"-9 and 20 from -4, -5", "2", {0.0f, 0.4f, 0.25f}, " -9", "  20"},
      {"sum 0.6", "3", {0.75f, 0, 0, 0.25f}, " 0.6", " 0.09"},
      {"sum -0.6", "3", {0.0f, 0, 0, 0.25f}, "-0.6", " 0.09"},
      {"sum 1", "3", {0.75f, 0, 0, 0.5f}, "  1", " 0.25"},
      {"sum -1", "3", {0.0f, 0, 0, 0.5f}, " -1", " 0.25"},
      {"sum 1.8, product .81", "3", {0.75f, 0, 0, top}, "  1.8", " 0.81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Session s = one_exercise(c.level, c.draws);
    ASSERT_EQ(s.waits.size(), 6u);
    const Capture& hint = s.waits[3];
    const Row13 want = hint_row(c.sum_cells, c.product_cells);
    EXPECT_EQ(hint.row(13), want.text);
    EXPECT_EQ(hint.colors(13), want.colors);
    EXPECT_EQ(hint.beeps, 0);
    // No other text row holds anything while the learner thinks.
    for (int row = 0; row < rt::kRows; ++row) {
      if (row != 13) {
        EXPECT_EQ(hint.colors(row), std::string(80, '.')) << row;
      }
    }
  }
}

TEST(HintLineTest, AnyKeyShowsTheBannerWithOneBeep) {
  for (const char* key : {"x", "7", "{Enter}", "{Esc}"}) {
    SCOPED_TRACE(key);
    const Session s = one_exercise("3", {0.0f, 0, 0, 0.25f}, {key, "x"});
    ASSERT_EQ(s.waits.size(), 6u);
    const Capture& answer = s.waits[4];
    EXPECT_EQ(answer.row(13), "  解答は、次の２数です。" + std::string(56, ' '));
    std::string colors(80, '.');
    for (int col = 2; col <= 78; ++col) colors[col] = '6';
    EXPECT_EQ(answer.colors(13), colors);
    EXPECT_EQ(answer.beeps, 1);
    EXPECT_EQ(answer.text_color, 7);
  }
}

TEST(ContinuePromptTest, PromptKeyErasureAndBeep) {
  const Session s = one_exercise("1", {0.75f, 0.25f, 0.25f});
  ASSERT_EQ(s.waits.size(), 6u);
  const Capture& waiting = s.waits[4];
  EXPECT_EQ(waiting.row(23), "   エンターキーを押して下さい。" + std::string(80 - 3 - 28, ' '));
  std::string colors(80, '.');
  for (int col = 3; col <= 30; ++col) colors[col] = '7';
  EXPECT_EQ(waiting.colors(23), colors);

  // The end prompt follows on the same row, over the erased prompt, after a second beep.
  PlayOptions o;
  o.random = {0.75f, 0.25f, 0.25f};
  const Session t = play({"1", "1", "{Enter}", "x", "x"}, o);
  const Capture& end = t.waits.back();
  EXPECT_EQ(end.beeps, 2);
  EXPECT_EQ(end.row(23).substr(0, 5), std::string(5, ' '));
  EXPECT_EQ(end.colors(23).substr(3, 2), "77");
  EXPECT_EQ(end.text_color, 7);
}

TEST(ContinuePromptTest, EachExerciseTakesTwoKeys) {
  // Five exercises, any keys: ten waits after the count, then the end prompt.
  const Session s = play(keys(
      {{"4", "5", "{Enter}"}, {"a", "1", "{Enter}", "9", " ", "{Tab}", "z", "2", "{BS}", "q"}}));
  int hints = 0, continues = 0;
  for (const Capture& c : s.waits) {
    hints += c.row(13).find("たして") != std::string::npos;
    continues += c.row(23).find("エンターキー") != std::string::npos;
  }
  EXPECT_EQ(hints, 5);
  EXPECT_EQ(continues, 5);
  EXPECT_NE(s.waits.back().row(23).find("終了しますか"), std::string::npos);
  EXPECT_EQ(s.waits.back().beeps, 10);
}

}  // namespace
