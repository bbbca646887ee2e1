// What the drill states to its host beside the screen: which prompt each wait belongs to, and each
// exercise with its numbers as values and as the board shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"

namespace {

// One wait as the host was told of it, with the screen's words beside.
struct Seen {
  rt::Prompt prompt = rt::Prompt::none;
  bool has_exercise = false;
  rt::ExerciseStatement exercise{};
  std::string texts[4];  // the exercise's texts, kept past the wait
  std::vector<std::string> lines;
};

std::vector<Seen> play(const std::vector<std::string>& tokens, double clock = 100) {
  std::vector<headless::Arrival> keys;
  std::string error;
  EXPECT_TRUE(headless::parse_script(tokens, keys, error)) << error;
  headless::HeadlessHost host(std::move(keys), clock);
  std::vector<Seen> seen;
  host.set_observer([&](const headless::WaitView& view) {
    Seen s;
    s.prompt = view.prompt;
    s.lines = view.words.lines();
    if (view.exercise) {
      s.has_exercise = true;
      s.exercise = *view.exercise;
      s.texts[0] = view.exercise->p_text;
      s.texts[1] = view.exercise->q_text;
      s.texts[2] = view.exercise->a1_text;
      s.texts[3] = view.exercise->a2_text;
    }
    seen.push_back(std::move(s));
  });
  headless::run_drill(host);
  return seen;
}

std::vector<std::string> exercise_keys(int level, int count) {
  std::vector<std::string> keys = {std::to_string(level), std::to_string(count), "{Enter}"};
  for (int i = 0; i < 2 * count; ++i) keys.push_back("x");
  return keys;
}

TEST(PromptStatementTest, EveryWaitNamesItsPrompt) {
  using P = rt::Prompt;
  // A refused menu key, a refused count, one exercise, an ignored key at the end, "9" back.
  const std::vector<Seen> seen =
      play({"7", "1", "0", "{Enter}", "1", "{Enter}", "x", "x", "5", "9"});
  // The menu twice ("7" is dropped), the count's blank field, "0", blank again and "1", the
  // exercise's two waits, the end prompt twice ("5" is dropped), the menu.
  const std::vector<P> expected = {P::menu, P::menu, P::count, P::count, P::count, P::count,
                                   P::hint, P::next, P::end,   P::end,   P::menu};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].prompt, expected[i]) << "wait " << i + 1;
  }
}

TEST(PromptStatementTest, NamesAsHostsWriteThem) {
  EXPECT_EQ(rt::prompt_name(rt::Prompt::menu), "menu");
  EXPECT_EQ(rt::prompt_name(rt::Prompt::count), "count");
  EXPECT_EQ(rt::prompt_name(rt::Prompt::hint), "hint");
  EXPECT_EQ(rt::prompt_name(rt::Prompt::next), "continue");
  EXPECT_EQ(rt::prompt_name(rt::Prompt::end), "end");
  EXPECT_EQ(rt::prompt_name(rt::Prompt::none), "");
}

// Every exercise of every level, held against what its board reads: the statement's texts are the
// board's, its values the numbers the texts stand for, and its place runs through the round.
class ExerciseStatementTest : public testing::TestWithParam<int> {};

TEST_P(ExerciseStatementTest, MatchesTheBoard) {
  const int level = GetParam();
  constexpr int kCount = 40;
  const std::vector<Seen> seen = play(exercise_keys(level, kCount), 3600.0 * level + 17);
  int hints = 0;
  for (const Seen& s : seen) {
    if (s.prompt == rt::Prompt::menu || s.prompt == rt::Prompt::count) {
      EXPECT_FALSE(s.has_exercise) << "before the first board";
      continue;
    }
    ASSERT_TRUE(s.has_exercise);
    const rt::ExerciseStatement& e = s.exercise;
    if (s.prompt == rt::Prompt::hint) ++hints;
    EXPECT_EQ(e.place, hints);
    EXPECT_EQ(e.count, kCount);
    EXPECT_EQ(e.level, level);
    ASSERT_FALSE(s.lines.empty());
    EXPECT_EQ(s.lines[0], "たして " + s.texts[0] + " かけて " + s.texts[1]);
    if (s.prompt != rt::Prompt::hint) {
      ASSERT_GE(s.lines.size(), 3u);
      EXPECT_EQ(s.lines[2], s.texts[2] + " と " + s.texts[3]);
    }
    EXPECT_EQ(e.p, static_cast<float>(static_cast<double>(e.a1) + e.a2));
    EXPECT_EQ(e.q, static_cast<float>(static_cast<double>(e.a1) * e.a2));
    const float values[] = {e.p, e.q, e.a1, e.a2};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(std::stod(s.texts[i]), values[i], 1e-5) << s.texts[i];
    }
  }
  EXPECT_EQ(hints, kCount);
}

INSTANTIATE_TEST_SUITE_P(Levels, ExerciseStatementTest, testing::Values(1, 2, 3, 4));

// A count beyond a single's exact whole numbers is stated as typed; the round's first exercises
// are numbered from 1.
TEST(ExerciseCountTest, HoldsALargeCount) {
  std::vector<rt::ExerciseStatement> hints;
  for (const Seen& s : play({"1", "16777216", "{Enter}", "x", "x", "x"})) {
    if (s.prompt == rt::Prompt::hint) hints.push_back(s.exercise);
  }
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0].place, 1);
  EXPECT_EQ(hints[1].place, 2);
  EXPECT_EQ(hints[1].count, 16777216.0);
}

}  // namespace
