// Answer mode on the headless host under arbitrary keys: whatever is typed at the hint lines
// (keys of every kind, input-method text, malformed UTF-8, わからない), every exercise is marked
// once, the round's score adds up, and the drill goes on to its end.
#include "host/headless/answer_host.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using headless::Arrival;

TEST(AnswerHost, MarksEveryExerciseOnceWhateverIsTyped) {
  const std::vector<Arrival> pool = {
      {Arrival::Kind::key, "1"},         {Arrival::Kind::key, "-"},
      {Arrival::Kind::key, "."},         {Arrival::Kind::key, ","},
      {Arrival::Kind::key, " "},         {Arrival::Kind::key, "\t"},
      {Arrival::Kind::key, "\b"},        {Arrival::Kind::key, "x"},
      {Arrival::Kind::key, "\x1b"},      {Arrival::Kind::key, "\x1c"},
      {Arrival::Kind::key, "+"},         {Arrival::Kind::key, "9"},
      {Arrival::Kind::text, "－０．３"}, {Arrival::Kind::text, "\xff\xfe\x80"},
      {Arrival::Kind::text, "、"},
  };
  for (const int level : {1, 2, 3, 4}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
      constexpr int kCount = 12;
      std::mt19937 random(seed);
      std::vector<Arrival> keys = {{Arrival::Kind::key, std::to_string(level)},
                                   {Arrival::Kind::key, "1"},
                                   {Arrival::Kind::key, "2"},
                                   {Arrival::Kind::key, "\r"}};
      // Between 0 and 40 arrivals at each hint line, none of which submits, then Enter or
      // わからない; one key at each continue wait.
      for (int i = 0; i < kCount; ++i) {
        const int n = static_cast<int>(random() % 41);
        for (int k = 0; k < n; ++k) keys.push_back(pool[random() % pool.size()]);
        keys.push_back({Arrival::Kind::key, random() % 2 ? "\r" : headless::kGiveUpKey});
        keys.push_back({Arrival::Kind::key, "x"});
      }
      keys.push_back({Arrival::Kind::key, "1"});
      headless::AnswerHost host(std::move(keys), 100.0 * seed + level);
      int marked = 0;
      host.set_observer([&](const headless::WaitView& view) {
        if (view.prompt == rt::Prompt::next) {
          ASSERT_TRUE(host.session().marked());
          ++marked;
          EXPECT_EQ(host.session().round().done(), marked);
        }
        if (view.prompt == rt::Prompt::hint) {
          EXPECT_TRUE(host.session().taking_answer());
        }
      });
      const headless::RunResult result = headless::run_drill(host);
      EXPECT_EQ(result.end, headless::RunResult::End::exit);
      EXPECT_EQ(marked, kCount);
      ASSERT_TRUE(host.session().finished());
      const answers::RoundRecord& round = *host.session().finished();
      EXPECT_EQ(round.right + round.wrong, kCount);
      EXPECT_EQ(round.missed.size(), static_cast<std::size_t>(round.wrong));
      EXPECT_EQ(round.level, level);
    }
  }
}

}  // namespace
