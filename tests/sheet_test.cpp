// Worksheets: the exercises of a set are the drill's own, in its order, and the page holds them
// and their answers.
#include "host/sheet/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"

namespace {

// The sums and products of the hint lines that a plain run of the drill shows, clock at `set`.
std::vector<std::pair<std::string, std::string>> hint_numbers(const sheet::Request& r) {
  // The script types the level, the count and Enter, then two keys for each exercise, because each
  // one waits twice: at its hint prompt and at its continue prompt. A count of 12 thus needs 24
  // "x" keys.
  std::vector<std::string> tokens = {std::to_string(r.level), std::to_string(r.count), "{Enter}"};
  tokens.insert(tokens.end(), static_cast<std::size_t>(2 * r.count), "x");
  std::vector<headless::Arrival> keys;
  std::string error;
  headless::parse_script(tokens, keys, error);
  headless::HeadlessHost host(std::move(keys), static_cast<double>(r.set));
  std::vector<std::pair<std::string, std::string>> out;
  // The observer sees the screen at each wait and fills `out` by reference, so `out` is complete
  // only once run_drill has returned.
  host.set_observer([&](const headless::WaitView& view) {
    std::string row = headless::row_text(view.words.text(), 13);
    // On a blank row find_first_not_of gives npos, so the erase empties the row and the prefix
    // test below turns it away.
    row.erase(0, row.find_first_not_of(' '));
    // "たして-0.8 、かけて 0.16となる…": the numbers between the words, without blanks.
    const std::size_t comma = row.find("、かけて");
    const std::size_t end = row.find("となる");
    // Waits whose row 13 holds no complete hint add nothing, which leaves one pair an exercise, in
    // the drill's order.
    if (row.rfind("たして", 0) != 0 || comma == std::string::npos || end == std::string::npos) {
      return;
    }
    const auto strip = [](std::string t) {
      std::erase(t, ' ');
      return t;
    };
    // Offsets count UTF-8 bytes, three to a character here: "たして" takes 9, so the sum is the comma
    // - 9 bytes from there, and the product starts 12 bytes past the comma.
    const std::size_t head = std::string("たして").size();
    const std::size_t product_at = comma + std::string("、かけて").size();
    out.emplace_back(strip(row.substr(head, comma - head)),
                     strip(row.substr(product_at, end - product_at)));
  });
  headless::run_drill(host);
  return out;
}

TEST(SheetTest, ExercisesAreTheDrillsForTheSet) {
  // 0 and 86399 are the lowest and highest set numbers that parse_set takes.
  for (const int set : {0, 7, 4321, 86399}) {
    for (int level = 1; level <= 4; ++level) {
      const sheet::Request r{level, 12, set};
      const std::vector<sheet::Exercise> got = sheet::exercises(r);
      const auto want = hint_numbers(r);
      // Both sizes must hold before the loop indexes the two lists side by side.
      ASSERT_EQ(got.size(), 12u) << set << " " << level;
      ASSERT_EQ(want.size(), 12u);
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].sum, want[i].first) << set << " " << level << " " << i;
        EXPECT_EQ(got[i].product, want[i].second) << set << " " << level << " " << i;
        const double a = std::stod(got[i].first), b = std::stod(got[i].second);
        // The texts are decimal, so the factors are checked against them with a small tolerance.
        EXPECT_NEAR(a + b, std::stod(got[i].sum), 1e-4);
        EXPECT_NEAR(a * b, std::stod(got[i].product), 1e-4);
      }
    }
  }
  // The same request gives the same sheet.
  EXPECT_EQ(sheet::exercises({3, 5, 100}), sheet::exercises({3, 5, 100}));
}

TEST(SheetTest, SetNumbersAndRequestsAreChecked) {
  const struct {
    const char* text;
    std::optional<int> set;
  } sets[] = {{"0", 0},
              {"86399", 86399},
              {"42", 42},
              {"86400", std::nullopt},
              {"-1", std::nullopt},
              {"+5", std::nullopt},
              {"12a", std::nullopt},
              {"", std::nullopt},
              {" 5", std::nullopt},
              {"１２", std::nullopt},
              {"999999", std::nullopt}};
  for (const auto& c : sets) EXPECT_EQ(sheet::parse_set(c.text), c.set) << c.text;
  // A result that tests false means the request is accepted; 40 exercises pass and 41 do not.
  EXPECT_FALSE(sheet::problem({1, 40, 0}));
  EXPECT_TRUE(sheet::problem({0, 10, 0}));
  EXPECT_TRUE(sheet::problem({5, 10, 0}));
  EXPECT_TRUE(sheet::problem({1, 41, 0}));
  EXPECT_TRUE(sheet::problem({1, 0, 0}));
  EXPECT_TRUE(sheet::problem({1, 10, 86400}));
  // exercises() refuses a bad request by itself, with an empty list.
  EXPECT_TRUE(sheet::exercises({1, 41, 0}).empty());
}

TEST(SheetTest, PageHoldsEveryExerciseAndAnswer) {
  const sheet::Request r{4, 20, 555};
  const std::vector<sheet::Exercise> list = sheet::exercises(r);
  const std::string page = sheet::html(r, list);
  std::size_t at = 0;
  for (const sheet::Exercise& e : list) {
    // Each search starts at the previous match, so the exercises must stand in list order.
    at = page.find("たして " + e.sum + "、かけて " + e.product + " となる２数", at);
    ASSERT_NE(at, std::string::npos) << e.sum << " " << e.product;
  }
  const std::size_t answers = page.find("class=\"answers\"");
  // `at` still marks the last exercise, so the answers must come after the whole list.
  ASSERT_GT(answers, at);
  for (const sheet::Exercise& e : list) {
    at = page.find("<li>" + e.first + " と " + e.second + "</li>", at);
    ASSERT_NE(at, std::string::npos) << e.first << " " << e.second;
  }
}

}  // namespace
