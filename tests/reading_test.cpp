// The screen put into words: what a screen reader is given at each of the drill's waits, worked
// out from what was drawn and is still to be seen.
#include "runtime/reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/drill.h"
#include "host/headless/headless_host.h"
#include "runtime/sjis.h"

namespace {

using Lines = std::vector<std::string>;

// The reading at every wait of a drill played from `tokens` with the clock at `clock`.
std::vector<Lines> readings(const std::vector<std::string>& tokens, double clock) {
  std::vector<headless::Arrival> keys;
  std::string error;
  EXPECT_TRUE(headless::parse_script(tokens, keys, error)) << error;
  headless::HeadlessHost host(std::move(keys), clock);
  std::vector<Lines> out;
  host.set_observer([&](const headless::WaitView& view) { out.push_back(view.words.lines()); });
  headless::run_drill(host);
  return out;
}

TEST(ReadingTest, TheDrillsScreensReadAsTheyLook) {
  // Clock 7, level 3: the sum -0.8 and the product 0.16, whose numbers are -0.4 and -0.4.
  const std::vector<Lines> got = readings({"3", "1", "{Enter}", "x", "x"}, 7);
  ASSERT_EQ(got.size(), 6u);
  const Lines menu = {
      "因数分解の練習",
      "１．基礎 基礎的な因数分解をしよう。",
      "２．応用 少し難しい因数分解をしよう。",
      "３．小数 小数の因数分解をしよう。",
      "４．混合 色々な数の因数分解をしよう。",
      "１から４の数字を押して下さい。",
  };
  EXPECT_EQ(got[0], menu);
  EXPECT_EQ(got[1], Lines{"演習する回数を入力して下さい。"});
  EXPECT_EQ(got[2], (Lines{"演習する回数を入力して下さい。", "1"}));
  const std::string board = "たして -0.8 かけて 0.16";
  EXPECT_EQ(
      got[3],
      (Lines{board,
             "たして-0.8 、かけて 0.16となる２数がわかったら、エンターキーを押して下さい。"}));
  EXPECT_EQ(got[4], (Lines{board, "解答は、次の２数です。", "-0.4 と -0.4",
                           "エンターキーを押して下さい。"}));
  EXPECT_EQ(got[5], (Lines{board, "解答は、次の２数です。", "-0.4 と -0.4",
                           "終了しますか。（Ｙ＝１，メニュー＝９）"}));
}

// Over many exercises of every kind: the board reads as the hint line writes the same numbers,
// and the answer reads as two numbers with that sum and product.
TEST(ReadingTest, BoardsReadAsTheHintLineWritesTheirNumbers) {
  for (const char* level : {"1", "2", "3", "4"}) {
    std::vector<std::string> tokens = {level, "12", "{Enter}"};
    tokens.insert(tokens.end(), 24, "x");
    std::vector<headless::Arrival> keys;
    std::string error;
    ASSERT_TRUE(headless::parse_script(tokens, keys, error));
    headless::HeadlessHost host(std::move(keys), 4321);
    int boards = 0;
    std::string sum, product;
    host.set_observer([&](const headless::WaitView& view) {
      const Lines lines = view.words.lines();
      if (lines.size() < 2 || lines[0].rfind("たして ", 0) != 0) return;
      if (lines.size() == 2) {
        // The hint line: "たして<sum> 、かけて <product>となる…", blanks squeezed.
        const std::string& hint = lines[1];
        const std::size_t comma = hint.find("、かけて");
        const std::size_t end = hint.find("となる");
        ASSERT_NE(comma, std::string::npos) << hint;
        ASSERT_NE(end, std::string::npos) << hint;
        sum = hint.substr(std::string("たして").size(), comma - std::string("たして").size());
        product = hint.substr(comma + std::string("、かけて").size(),
                              end - comma - std::string("、かけて").size());
        const auto trim = [](std::string& t) {
          while (!t.empty() && t.front() == ' ') t.erase(0, 1);
          while (!t.empty() && t.back() == ' ') t.pop_back();
        };
        trim(sum);
        trim(product);
        EXPECT_EQ(lines[0], "たして " + sum + " かけて " + product) << "level " << level;
        ++boards;
        return;
      }
      // After the key: "<a> と <b>" under the board.
      ASSERT_GE(lines.size(), 3u);
      const std::string& answer = lines[2];
      const std::size_t to = answer.find(" と ");
      ASSERT_NE(to, std::string::npos) << answer;
      const double a = std::stod(answer.substr(0, to));
      const double b = std::stod(answer.substr(to + std::string(" と ").size()));
      EXPECT_NEAR(a + b, std::stod(sum), 1e-4) << answer << " for " << sum;
      EXPECT_NEAR(a * b, std::stod(product), 1e-4) << answer << " for " << product;
    });
    headless::run_drill(host);
    EXPECT_EQ(boards, 12) << "level " << level;
  }
}

}  // namespace
