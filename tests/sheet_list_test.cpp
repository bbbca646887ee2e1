// A sheet of a list of exercises (a round's missed ones): each exercise checked against what the
// drill gives at the level, each problem once, carrying the drill's own values and texts, and
// everything else refused with a message naming the exercise.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/sheet/expression.h"
#include "host/sheet/sheet.h"

namespace {

// Every sheet that the drill makes, written as a list and read back, is the same sheet: the
// list's exercises are the drill's own, to the last bit of their values.
TEST(SheetListTest, TheDrillsOwnExercisesReadBackEqual) {
  for (const int set : {0, 4321, 86399}) {
    for (int level = 1; level <= 4; ++level) {
      const std::vector<sheet::Exercise> made =
          sheet::exercises({level, sheet::most_exercises(level), set});
      std::vector<sheet::Listed> listed;
      for (const sheet::Exercise& e : made) listed.push_back({e.sum, e.product, e.first, e.second});
      const sheet::ListRead read = sheet::read_list(level, sheet::list_text(listed));
      ASSERT_FALSE(read.problem) << level << " " << set << ": " << *read.problem;
      EXPECT_EQ(read.exercises, made) << level << " " << set;
    }
  }
}

TEST(SheetListTest, ListsMakeTheirExercisesEachOnce) {
  const struct {
    int level;
    const char* list;
    std::vector<std::string> questions;  // the expression form of each exercise kept
    std::vector<std::string> answers;
  } cases[] = {
      // Tenths: the drill's 0.9 × 0.9 is 0.80999994, shown and written 0.81.
      {3,
       "-0.6,0.09,-0.3,-0.3;1.8,0.81,0.9,0.9",
       {"x² − 0.6x + 0.09", "x² + 1.8x + 0.81"},
       {"(x − 0.3)²", "(x + 0.9)²"}},
      // Mixed: whole numbers of up to 9 and tenths.
      {4,
       "5,6,2,3;-1.2,0.36,-0.6,-0.6;-17,72,-8,-9",
       {"x² + 5x + 6", "x² − 1.2x + 0.36", "x² − 17x + 72"},
       {"(x + 2)(x + 3)", "(x − 0.6)²", "(x − 8)(x − 9)"}},
      // Level 2's second number goes to 16, in either place of the pair.
      {2,
       "25,144,9,16;-17,16,-16,-1",
       {"x² + 25x + 144", "x² − 17x + 16"},
       {"(x + 9)(x + 16)", "(x − 1)(x − 16)"}},
      // A problem listed again, in the pair's other order too, is kept once, where it came first.
      {1,
       "5,6,2,3;2,1,1,1;5,6,3,2;5,6,2,3",
       {"x² + 5x + 6", "x² + 2x + 1"},
       {"(x + 2)(x + 3)", "(x + 1)²"}},
  };
  for (const auto& c : cases) {
    const sheet::ListRead read = sheet::read_list(c.level, c.list);
    ASSERT_FALSE(read.problem) << c.list << ": " << *read.problem;
    std::vector<std::string> questions;
    std::vector<std::string> answers;
    for (const sheet::Exercise& e : read.exercises) {
      questions.push_back(sheet::expression_text(e.p, e.q));
      answers.push_back(sheet::factors_text(e.a, e.b));
    }
    EXPECT_EQ(questions, c.questions) << c.list;
    EXPECT_EQ(answers, c.answers) << c.list;
  }
  // The sum-and-product form keeps the drill's texts.
  const sheet::ListRead tenths = sheet::read_list(3, "1.8,0.81,0.9,0.9");
  ASSERT_EQ(tenths.exercises.size(), 1u);
  EXPECT_EQ(tenths.exercises[0].product, "0.81");
  EXPECT_EQ(tenths.exercises[0].q, 0.80999994f);
}

TEST(SheetListTest, AnythingTheDrillDoesNotGiveIsRefused) {
  std::string many;
  for (int i = 0; i <= sheet::kMostListed; ++i) many += i == 0 ? "5,6,2,3" : ";5,6,2,3";
  // 41 different problems of level 2: 1 to 3 with themselves to 16.
  std::string different;
  int problems = 0;
  for (int a = 1; a <= 3; ++a) {
    for (int b = a; b <= 16 && problems < 41; ++b, ++problems) {
      if (!different.empty()) different += ';';
      different += std::to_string(a + b) + "," + std::to_string(a * b) + "," + std::to_string(a) +
                   "," + std::to_string(b);
    }
  }
  const struct {
    int level;
    std::string list;
    const char* says;
  } cases[] = {
      {3, "", "the list of exercises is empty"},
      {0, "5,6,2,3", "the level is 1 to 4"},
      {5, "5,6,2,3", "the level is 1 to 4"},
      // Values the level does not draw.
      {1, "10,24,4,6", "exercise 1 (\"10,24,4,6\") has a pair that level 1 does not give"},
      {2, "20,100,10,10", "level 2 does not give"},
      {4, "25,144,9,16", "level 4 does not give"},
      {2, "1,-6,3,-2", "level 2 does not give"},
      {3, "5,6,2,3", "level 3 does not give"},
      {1, "0.6,0.09,0.3,0.3", "level 1 does not give"},
      {3, "1,0.24,0.4,0.6", "level 3 does not give"},
      {3, "0,0,0,0", "level 3 does not give"},
      {4, "2,1,1,1;2,1,1,1;2,0.9,1,0.9", "exercise 3 (\"2,0.9,1,0.9\") has a pair"},
      // A sum or a product that is not the pair's.
      {2, "5,7,2,3", "exercise 1 (\"5,7,2,3\"): the sum and the product are not those"},
      {3, "-0.6,-0.09,-0.3,-0.3", "are not those of the pair"},
      {3, "1.8,0.8,0.9,0.9", "are not those of the pair"},
      // Not four numbers as the drill shows them.
      {2, "5,6,2", "is not four numbers"},
      {2, "5,6,2,3,1", "is not four numbers"},
      {2, "5,6,2,3;", "exercise 2 (\"\") is not four numbers"},
      {2, "+5,6,2,3", "is not four numbers"},
      {3, "-.6,.09,-.3,-.3", "is not four numbers"},
      {2, "5.,6,2,3", "is not four numbers"},
      {2, "5,6,2,3e0", "is not four numbers"},
      {2, " 5,6,2,3", "is not four numbers"},
      {2, "５,６,２,３", "is not four numbers"},
      {2, "1000,6,2,3", "is not four numbers"},
      {3, "0.600,0.09,0.3,0.3", "is not four numbers"},
      // A quoted exercise is cut at 24 characters and shown safely.
      {2, "5,6,2,3;\x1b[2J\a" + std::string(40, '9'), "exercise 2 (\"?[2J?9999999999999999999…\")"},
      // Too many.
      {2, many, "a list names at most 200 exercises"},
      {2, different, "a sheet holds at most 40 different problems"},
  };
  for (const auto& c : cases) {
    const sheet::ListRead read = sheet::read_list(c.level, c.list);
    const std::string label = std::to_string(c.level) + " " + c.list.substr(0, 40);
    ASSERT_TRUE(read.problem) << label;
    EXPECT_NE(read.problem->find(c.says), std::string::npos) << label << ": " << *read.problem;
    EXPECT_TRUE(read.exercises.empty()) << label;
  }
  // Forty different problems are a sheet's worth.
  const std::string forty = different.substr(0, different.rfind(';'));
  EXPECT_EQ(sheet::read_list(2, forty).exercises.size(), 40u);
}

TEST(SheetListTest, AMissedSheetIsTitledSoAndHoldsTheList) {
  const sheet::ListRead read = sheet::read_list(3, "-0.6,0.09,-0.3,-0.3;0.2,0.01,0.1,0.1");
  sheet::Request r{3,   static_cast<int>(read.exercises.size()), 0, sheet::Form::expression, 20,
                   true};
  ASSERT_FALSE(sheet::problem(r));
  const std::string html = sheet::html(r, read.exercises);
  EXPECT_NE(html.find("<title>因数分解の練習 3．小数 間違えた問題</title>"), std::string::npos);
  EXPECT_EQ(html.find("セット"), std::string::npos);
  EXPECT_NE(html.find("／2</p>"), std::string::npos);
  EXPECT_NE(html.find("(<var>x</var> + 0.1)²"), std::string::npos);
  EXPECT_NE(html.find("解答 因数分解の練習 3．小数 間違えた問題"), std::string::npos);
}

}  // namespace
