// The drill's main flow as a learner meets it: menu, count prompt, run of exercises, end prompt.
#include <gtest/gtest.h>

#include "drill/texts.h"
#include "tests/drill_harness.h"

namespace {

using testing_drill::Capture;
using testing_drill::keys;
using testing_drill::play;
using testing_drill::PlayOptions;
using testing_drill::repeat;
using testing_drill::Session;

// Cells col .. col + len - 1 hold colour c; the rest of the row was not written.
std::string colors_of(int col, int len, char c) {
  std::string s(80, '.');
  for (int i = 0; i < len; ++i) s[col + i] = c;
  return s;
}

std::string padded(int col, const std::string& utf8_text, int len) {
  return std::string(col, ' ') + utf8_text + std::string(80 - col - len, ' ');
}

bool is_hint_wait(const Capture& c) {
  return c.row(13).find("たして") != std::string::npos;
}

int exercises(const Session& s) {
  int n = 0;
  for (const Capture& c : s.waits) n += is_hint_wait(c);
  return n;
}

bool is_end_prompt(const Capture& c) {
  return c.row(23).find("終了しますか。") != std::string::npos;
}

TEST(MenuTest, RowsColumnsAndColours) {
  const Session s = play({});
  ASSERT_EQ(s.result.end, headless::RunResult::End::keys);
  ASSERT_EQ(s.waits.size(), 1u);
  const Capture& menu = s.waits[0];
  EXPECT_EQ(menu.kind, rt::Wait::key);
  struct Line {
    int row;
    const char* text;
    int bytes;
    char color;
  };
  const Line lines[] = {
      {3, "　　因数分解の練習", 18, '7'},
      {5, "１．基礎  　基礎的な因数分解をしよう。", 38, '7'},
      {7, "２．応用　  少し難しい因数分解をしよう。", 40, '7'},
      {9, "３．小数  　小数の因数分解をしよう。", 36, '7'},
      {11, "４．混合　  色々な数の因数分解をしよう。", 40, '7'},
      {14, "１から４の数字を押して下さい。", 30, '5'},
  };
  for (int row = 0; row < rt::kRows; ++row) {
    const Line* line = nullptr;
    for (const Line& l : lines) line = l.row == row ? &l : line;
    if (line) {
      EXPECT_EQ(menu.row(row), padded(20, line->text, line->bytes)) << "row " << row;
      EXPECT_EQ(menu.colors(row), colors_of(20, line->bytes, line->color)) << "row " << row;
    } else {
      EXPECT_EQ(menu.colors(row), std::string(80, '.')) << "row " << row;
    }
  }
}

TEST(MenuTest, OtherKeysChangeNothing) {
  const Session s = play({"5", "0", "a", "{Enter}", "{Esc}", "9"});
  ASSERT_EQ(s.waits.size(), 7u);
  for (const Capture& c : s.waits) {
    EXPECT_EQ(c.kind, rt::Wait::key);
    EXPECT_EQ(c.text, s.waits[0].text) << "wait " << c.number;
  }
  // A level key afterwards proceeds as usual.
  const Session t = play({"5", "x", "2"});
  ASSERT_EQ(t.waits.size(), 4u);
  EXPECT_EQ(t.waits[3].kind, rt::Wait::line);
  EXPECT_EQ(t.waits[3].vars.BAI, 9);
  EXPECT_EQ(t.waits[3].vars.BAI1, 16);
}

TEST(MenuTest, LevelKeysSetTheBounds) {
  struct Case {
    const char* key;
    float bai, bai1;
  };
  for (const Case& c : {Case{"1", 4, 4}, Case{"2", 9, 16}, Case{"3", 9, 9}, Case{"4", 9, 9}}) {
    const Session s = play({c.key});
    ASSERT_EQ(s.waits.size(), 2u) << c.key;
    EXPECT_EQ(s.waits[1].vars.II, c.key);
    EXPECT_EQ(s.waits[1].vars.BAI, c.bai) << c.key;
    EXPECT_EQ(s.waits[1].vars.BAI1, c.bai1) << c.key;
  }
}

TEST(CountPromptTest, LargePromptAndInputPlace) {
  PlayOptions o;
  o.frames = true;
  const Session s = play({"1"}, o);
  ASSERT_EQ(s.waits.size(), 2u);
  const Capture& c = s.waits[1];
  EXPECT_EQ(c.kind, rt::Wait::line);
  EXPECT_EQ(c.vars.A, testing_drill::sj("演習する回数を入力して下さい。"));
  // The prompt is 15 full-width characters at magnification 2: 480 by 32 pixels from (120, 150).
  int inside = 0;
  for (int y = 0; y < rt::kHeightPx; ++y) {
    for (int x = 0; x < rt::kWidthPx; ++x) {
      const std::uint8_t p = c.pixel(x, y);
      const bool in_box = x >= 120 && x < 600 && y >= 150 && y < 182;
      if (in_box && p == 3) ++inside;
      if (in_box) {
        EXPECT_TRUE(p == 0 || p == 3) << x << "," << y;
      } else if (y < 300) {  // the input row 15 starts at y 300
        ASSERT_EQ(p, 0) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inside, 2000);
  // The input follows a blank at column 20 of row 15.
  EXPECT_EQ(c.cursor_col, 21);
  EXPECT_EQ(c.cursor_row, 15);
  EXPECT_EQ(c.colors(15)[20], '7');
  EXPECT_EQ(c.row(15), std::string(80, ' '));
}

TEST(CountPromptTest, CountsBelowOneAreAskedAgain) {
  PlayOptions o;
  o.frames = true;
  for (const char* typed : {"0", "-3", "0.5", "-0.9"}) {
    const Session s = play({"1", typed, "{Enter}"}, o);
    const Capture& asked = s.waits[1];
    const Capture& again = s.waits.back();
    EXPECT_EQ(again.kind, rt::Wait::line) << typed;
    EXPECT_EQ(again.cursor_col, 21) << typed;
    EXPECT_EQ(again.cursor_row, 15) << typed;
    EXPECT_EQ(again.row(15), std::string(80, ' ')) << "old digits must not show: " << typed;
    EXPECT_EQ(again.frame, asked.frame) << "the large prompt stays as drawn: " << typed;
    EXPECT_EQ(again.beeps, 0) << typed;
  }
}

// A character with no place in a number is kept, so that its neighbours never merge: "１，０００"
// is refused as "1,000" is, and "1ｄ1" is not 11.
TEST(CountPromptTest, TextThatIsNoNumberIsRefused) {
  for (const char* typed : {"abc", "1,000", "１，０００", "1ｄ1", "5😀", "あ2"}) {
    const Session s = play({"1", typed, "{Enter}"});
    const Capture& again = s.waits.back();
    EXPECT_EQ(again.kind, rt::Wait::line) << typed;
    EXPECT_EQ(again.beeps, 1) << typed;
    EXPECT_EQ(again.row(15), std::string(80, ' ')) << typed;
    EXPECT_EQ(again.cursor_col, 21) << typed;
  }
}

TEST(RunTest, TheCountGivesThatManyExercises) {
  struct Case {
    const char* count;
    int exercises;
  };
  for (const Case& c : {Case{"1", 1}, Case{"2.9", 2}, Case{"3", 3}, Case{"1E1", 10}}) {
    const Session s = play(keys({{"2", c.count, "{Enter}"}, repeat("x", 2 * c.exercises)}));
    EXPECT_EQ(exercises(s), c.exercises) << c.count;
    ASSERT_TRUE(is_end_prompt(s.waits.back())) << c.count;
    EXPECT_EQ(s.waits.back().vars.limit, static_cast<float>(c.exercises));
    EXPECT_TRUE(s.waits.back().vars.I == static_cast<drill::Count>(c.exercises + 1));
  }
  // NUM keeps the fraction; only the loop's limit is whole.
  const Session s = play(keys({{"1", "2.5", "{Enter}"}, repeat("x", 4)}));
  EXPECT_EQ(s.waits.back().vars.NUM, 2.5f);
}

// Counts from 2^24 on, where a single can no longer count by 1, end after exactly as many
// exercises as they say: the counter starts two exercises before the last, and the run ends after
// three. So do 2^64 and the largest counts the line input takes (below 2^128).
TEST(RunTest, ACountBeyondWhatASingleCountsEndsOnTime) {
  for (const char* count :
       {"16777215", "16777216", "16777217", "1.8446744E19", "3.4E38", "3.40282E38"}) {
    const auto last = static_cast<drill::Count>(std::stof(count));
    PlayOptions o;
    o.first_exercise = last - 2;
    // Two keys an exercise, then more than a run of three needs: the end prompt must take them.
    const Session s = play(keys({{"2", count, "{Enter}"}, repeat("x", 2 * 3 + 4)}), o);
    EXPECT_EQ(exercises(s), 3) << count;
    ASSERT_TRUE(is_end_prompt(s.waits.back())) << count;
    EXPECT_TRUE(s.waits.back().vars.I == last + 1) << count;
    EXPECT_EQ(s.waits.back().vars.limit, std::stof(count)) << count;
  }
}

TEST(EndPromptTest, OverTheLastBoard) {
  PlayOptions o;
  o.frames = true;
  const Session s = play({"1", "1", "{Enter}", "x", "x"}, o);
  const Capture& end = s.waits.back();
  ASSERT_TRUE(is_end_prompt(end));
  const std::string prompt = "終了しますか。（Ｙ＝１，メニュー＝９）";
  EXPECT_EQ(end.row(23), padded(5, prompt, 38));
  // Columns 3 to 30 hold the erased continue prompt's blanks; the end prompt covers 5 to 42.
  std::string colors(80, '.');
  for (int col = 3; col <= 42; ++col) colors[col] = '7';
  EXPECT_EQ(end.colors(23), colors);
  // The board stays in view: the answer banner and the large digits are still there.
  EXPECT_NE(end.row(13).find("解答は、次の２数です。"), std::string::npos);
  int lit = 0;
  for (int y = 110; y < 364; ++y) {
    for (int x = 0; x < rt::kWidthPx; ++x) lit += end.pixel(x, y) != 0;
  }
  EXPECT_GT(lit, 4000);
}

TEST(EndPromptTest, OneEndsNineReturnsOthersAreIgnored) {
  const std::vector<std::string> run = {"1", "1", "{Enter}", "x", "x"};
  const Session ends = play(keys({run, {"y", "Y", "0", "{Enter}", "1"}}));
  EXPECT_EQ(ends.result.end, headless::RunResult::End::exit);
  EXPECT_EQ(ends.result.exit_code, 0);
  const std::size_t n = ends.waits.size();
  for (std::size_t i = n - 5; i < n; ++i) {
    EXPECT_EQ(ends.waits[i].text, ends.waits[n - 5].text) << "ignored key changed the screen";
  }

  const Session back = play(keys({run, {"9"}}));
  const Capture& menu = back.waits.back();
  EXPECT_EQ(menu.text, back.waits.front().text) << "the menu looks as it did the first time";
  EXPECT_EQ(menu.vars.BAE, 8);
}

TEST(EndPromptTest, ANewRunAfterTheMenuTakesTheNewLevel) {
  // A mixed run, back to the menu, then level "2": the bounds and codes are the new level's.
  const Session s = play(keys({{"4", "2", "{Enter}"}, repeat("x", 4), {"9", "2", "1", "{Enter}"}}));
  const Capture& hint = s.waits.back();
  ASSERT_TRUE(is_hint_wait(hint));
  EXPECT_EQ(hint.vars.II, "2");
  EXPECT_EQ(hint.vars.IJ, "2");
  EXPECT_EQ(hint.vars.BAI, 9);
  EXPECT_EQ(hint.vars.BAI1, 16);
  // After level "2", level "1" never keeps a bound of 16.
  const Session t = play(keys({{"2", "1", "{Enter}"}, repeat("x", 2), {"9", "1", "1", "{Enter}"}}));
  EXPECT_EQ(t.waits.back().vars.BAI1, 4);
}

TEST(EndPromptTest, TheGeneratorIsSeededAfterEveryLevelChoice) {
  // With the clock fixed, a second run after the menu repeats the first run's exercises.
  const Session s = play(
      keys({{"2", "2", "{Enter}"}, repeat("x", 4), {"9", "2", "2", "{Enter}"}, repeat("x", 3)}));
  std::vector<std::pair<float, float>> numbers;
  for (const Capture& c : s.waits) {
    if (is_hint_wait(c)) numbers.emplace_back(c.vars.A1, c.vars.A2);
  }
  ASSERT_EQ(numbers.size(), 4u);
  EXPECT_EQ(numbers[0], numbers[2]);
  EXPECT_EQ(numbers[1], numbers[3]);
  // Another clock, another series.
  PlayOptions o;
  o.clock = 43210.5;
  const Session other = play(keys({{"2", "9", "{Enter}"}, repeat("x", 17)}), o);
  const Session same = play(keys({{"2", "9", "{Enter}"}, repeat("x", 17)}));
  std::vector<float> a, b;
  for (const Capture& c : other.waits) a.push_back(c.vars.A1);
  for (const Capture& c : same.waits) b.push_back(c.vars.A1);
  EXPECT_NE(a, b);
}

TEST(CloseTest, TheWindowClosesAtEveryKindOfWait) {
  const std::vector<std::string> at[] = {
      {"{Close}"},                                 // menu
      {"1", "{Close}"},                            // count input
      {"1", "4", "{Close}"},                       // count input, typing
      {"1", "1", "{Enter}", "{Close}"},            // hint line
      {"1", "1", "{Enter}", "x", "{Close}"},       // continue prompt
      {"1", "1", "{Enter}", "x", "x", "{Close}"},  // end prompt
  };
  for (const auto& script : at) {
    const Session s = play(script);
    EXPECT_EQ(s.result.end, headless::RunResult::End::exit) << script.size();
    EXPECT_EQ(s.result.exit_code, 0) << script.size();
    EXPECT_TRUE(s.fault.empty());
  }
}

}  // namespace
