// Worksheets: the exercises of a set are the drill's own, in its order, and the page holds them
// and their answers.
#include "host/sheet/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"

namespace {

// The sums and products of the hint lines that a plain run of the drill shows, clock at `set`.
std::vector<std::pair<std::string, std::string>> hint_numbers(const sheet::Request& r) {
  std::vector<std::string> tokens = {std::to_string(r.level), std::to_string(r.count), "{Enter}"};
  tokens.insert(tokens.end(), static_cast<std::size_t>(2 * r.count), "x");
  std::vector<headless::Arrival> keys;
  std::string error;
  headless::parse_script(tokens, keys, error);
  headless::HeadlessHost host(std::move(keys), static_cast<double>(r.set));
  std::vector<std::pair<std::string, std::string>> out;
  host.set_observer([&](const headless::WaitView& view) {
    std::string row = headless::row_text(view.words.text(), 13);
    row.erase(0, row.find_first_not_of(' '));
    // "たして-0.8 、かけて 0.16となる…": the numbers between the words, without blanks.
    const std::size_t comma = row.find("、かけて");
    const std::size_t end = row.find("となる");
    if (row.rfind("たして", 0) != 0 || comma == std::string::npos || end == std::string::npos) {
      return;
    }
    const auto strip = [](std::string t) {
      std::erase(t, ' ');
      return t;
    };
    const std::size_t head = std::string("たして").size();
    const std::size_t product_at = comma + std::string("、かけて").size();
    out.emplace_back(strip(row.substr(head, comma - head)),
                     strip(row.substr(product_at, end - product_at)));
  });
  headless::run_drill(host);
  return out;
}

// The hint lines' problems in their order, each once: what a sheet of the set holds.
std::vector<std::pair<std::string, std::string>> once_each(
    const std::vector<std::pair<std::string, std::string>>& all) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : all) {
    if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
  }
  return out;
}

TEST(SheetTest, ExercisesAreTheDrillsInItsOrderEachOnce) {
  // Set 26398 takes the most draws to give level 1's 20 problems (420), set 53608 level 3's 18.
  for (const int set : {0, 7, 4321, 86399, 26398, 53608}) {
    for (int level = 1; level <= 4; ++level) {
      const int count = sheet::most_exercises(level);
      const std::vector<sheet::Exercise> got = sheet::exercises({level, count, set});
      const auto want = once_each(hint_numbers({level, 500, set}));
      ASSERT_EQ(got.size(), static_cast<std::size_t>(count)) << set << " " << level;
      ASSERT_GE(want.size(), got.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].sum, want[i].first) << set << " " << level << " " << i;
        EXPECT_EQ(got[i].product, want[i].second) << set << " " << level << " " << i;
        EXPECT_NEAR(got[i].a + got[i].b, got[i].p, 1e-4);
        EXPECT_NEAR(got[i].a * got[i].b, got[i].q, 1e-4);
        EXPECT_FLOAT_EQ(got[i].a, std::stof(got[i].first));
        EXPECT_FLOAT_EQ(got[i].p, std::stof(got[i].sum));
      }
      // A shorter sheet is the same sheet cut short.
      const std::vector<sheet::Exercise> shorter = sheet::exercises({level, 7, set});
      EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), got.begin())) << set << " " << level;
    }
  }
  // The same request gives the same sheet.
  EXPECT_EQ(sheet::exercises({3, 5, 100}), sheet::exercises({3, 5, 100}));
}

// The cases of tests/set_numbers.txt, which the page's tests hold SharedSet.parse to as well.
struct SetCase {
  std::string text;
  std::optional<int> set;
};

std::vector<SetCase> set_cases() {
  std::ifstream in(FACTOR_DRILL_SET_NUMBERS);
  std::vector<SetCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close == open) {
      ADD_FAILURE() << "set_numbers.txt: " << line;
      continue;
    }
    const std::string result = line.substr(close + 2);
    cases.push_back({line.substr(open + 1, close - open - 1),
                     result == "refused" ? std::nullopt : std::optional<int>(std::stoi(result))});
  }
  return cases;
}

TEST(SheetTest, LevelsHaveAsManyProblemsAsASheetOffers) {
  // Over long runs of several sets, levels 1 and 3 give exactly as many different problems as a
  // sheet of them may hold, levels 2 and 4 more than a sheet holds.
  for (int level = 1; level <= 4; ++level) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const int set : {1, 2, 3}) {
      for (const auto& e : hint_numbers({level, 1500, set})) seen.insert(e);
    }
    if (level == 1 || level == 3) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(sheet::most_exercises(level))) << level;
    } else {
      EXPECT_EQ(sheet::most_exercises(level), sheet::kMostExercises);
      EXPECT_GT(seen.size(), static_cast<std::size_t>(sheet::kMostExercises)) << level;
    }
  }
}

TEST(SheetTest, SetNumbersAndRequestsAreChecked) {
  const std::vector<SetCase> sets = set_cases();
  EXPECT_GT(sets.size(), 10u) << FACTOR_DRILL_SET_NUMBERS;
  for (const SetCase& c : sets) EXPECT_EQ(sheet::parse_set(c.text), c.set) << '"' << c.text << '"';
  using sheet::Form;
  const struct {
    sheet::Request request;
    const char* says;  // in the refusal, or nothing when the request makes a sheet
  } requests[] = {
      {{2, 40, 0}, nullptr},
      {{4, 40, 86399, Form::sum_product, 10}, nullptr},
      {{1, 20, 5}, nullptr},
      {{3, 18, 5}, nullptr},
      {{1, 21, 5}, "レベル 1 の問題は 20 通りです。問題の数は 1 から 20 です"},
      {{3, 19, 5}, "level 3 has 18 different problems"},
      {{0, 10, 0}, "1 から 4"},
      {{5, 10, 0}, "1 から 4"},
      {{2, 41, 0}, "1 から 40"},
      {{1, 0, 0}, "1 から 40"},
      {{1, 10, 86400}, "0 から 86399"},
      {{1, 10, -1}, "0 から 86399"},
      {{1, 10, 0, Form::expression, 15}, "10 か 20"},
      {{1, 10, 0, static_cast<Form>(7), 10}, "expression か sum-product"},
  };
  for (const auto& c : requests) {
    const std::optional<std::string> problem = sheet::problem(c.request);
    const std::string label = std::to_string(c.request.level) + " " +
                              std::to_string(c.request.count) + " " + std::to_string(c.request.set);
    if (c.says == nullptr) {
      EXPECT_FALSE(problem) << label << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << label;
      EXPECT_NE(problem->find(c.says), std::string::npos) << label << ": " << *problem;
      EXPECT_TRUE(sheet::exercises(c.request).empty()) << label;
    }
  }
  for (const Form form : {Form::expression, Form::sum_product}) {
    EXPECT_EQ(sheet::parse_form(sheet::form_name(form)), form);
  }
  for (const char* bad : {"", "Expression", "sum_product", "expression "}) {
    EXPECT_FALSE(sheet::parse_form(bad)) << bad;
  }
}

}  // namespace
