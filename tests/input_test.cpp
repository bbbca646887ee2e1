// The key queue and the key poll: a bounded queue that drops what does not fit, and PfINKEY24,
// which takes one key at a time and passes over input-method text.
#include "runtime/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "runtime/runtime.h"

namespace {

using rt::Input;
using rt::InputEvent;

TEST(InputTest, QueueHoldsSixteenAndDropsTheRest) {
  Input in;
  for (int i = 0; i < 20; ++i) {
    const bool kept = i % 2 ? in.push_key(std::to_string(i)) : in.push_text(std::to_string(i));
    EXPECT_EQ(kept, i < 16) << i;
  }
  EXPECT_EQ(in.size(), Input::kCapacity);
  EXPECT_EQ(Input::kCapacity, 16u);
  for (int i = 0; i < 16; ++i) {
    const auto e = in.pop();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text, std::to_string(i));
    EXPECT_EQ(e->kind, i % 2 ? InputEvent::Kind::key : InputEvent::Kind::text);
  }
  EXPECT_FALSE(in.pop());
  EXPECT_TRUE(in.empty());
  // Room again once keys are taken.
  EXPECT_TRUE(in.push_key("a"));
}

TEST(InputTest, TakingWhileAddingKeepsTheOrderAndTheBound) {
  // Three in, two out, many times over: the queue fills, drops, and keeps the arrivals in order
  // across the end of its storage, as a list of what was kept says.
  Input in;
  std::vector<std::string> kept;
  std::size_t taken = 0;
  int next = 0;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 3; ++i, ++next) {
      const std::string text = std::to_string(next);
      const bool room = in.size() < Input::kCapacity;
      EXPECT_EQ(in.push_key(text), room) << next;
      if (room) kept.push_back(text);
    }
    for (int i = 0; i < 2; ++i) {
      const auto e = in.pop();
      ASSERT_TRUE(e);
      EXPECT_EQ(e->text, kept[taken++]) << round;
    }
    EXPECT_EQ(in.size(), kept.size() - taken);
  }
  in.clear();
  EXPECT_TRUE(in.empty());
  EXPECT_TRUE(in.push_key("a"));
  EXPECT_EQ(in.pop()->text, "a");
}

TEST(InputTest, EmptyTextsAreNotQueued) {
  Input in;
  EXPECT_FALSE(in.push_key(""));
  EXPECT_FALSE(in.push_text(""));
  EXPECT_TRUE(in.empty());
}

std::string repeated(const std::string& unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

TEST(InputTest, LongTextsAreCutAtACharacterBoundary) {
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {std::string(50 << 20, '1'), std::string(Input::kMaxTextBytes, '1')},
      {std::string(256, '2'), std::string(256, '2')},
      // The 85th "１" takes bytes 254 to 256: the cut after byte 255 keeps none of it.
      {"12" + repeated("１", 100), "12" + repeated("１", 84)},
      {"1" + repeated("１", 100), "1" + repeated("１", 85)},
      {repeated("😀", 100), repeated("😀", 64)},
  };
  for (const auto& c : cases) {
    Input in;
    ASSERT_TRUE(in.push_text(c.text));
    EXPECT_EQ(in.pop()->text, c.kept) << c.text.size();
  }
}

TEST(InputTest, CloseRequestAndClear) {
  Input in;
  in.push_key("1");
  EXPECT_FALSE(in.close_requested());
  in.request_close();
  EXPECT_TRUE(in.close_requested());
  in.clear();
  EXPECT_TRUE(in.empty());
}

struct Arrival {
  bool text = false;
  std::string what;
};

TEST(InputTest, KeyPollTakesKeysInOrderAndPassesOverText) {
  const struct {
    const char* name;
    std::vector<Arrival> queued;
    std::vector<std::string> polls;  // what each poll gives
    std::size_t left;                // arrivals still queued after the polls
  } cases[] = {
      {"nothing", {}, {"", ""}, 0},
      {"two keys", {{false, "1"}, {false, "2"}}, {"1", "2", ""}, 0},
      {"text then key", {{true, "２"}, {false, "3"}}, {"3", ""}, 0},
      {"text only", {{true, "１２"}, {true, "."}}, {""}, 0},
      {"key before text", {{false, "9"}, {true, "x"}, {false, "1"}}, {"9"}, 2},
      {"control keys",
       {{false, rt::keys::kEnter},
        {false, rt::keys::kBackspace},
        {false, rt::keys::kEscape},
        {false, rt::keys::kTab},
        {false, rt::keys::kUp}},
       {"\r", "\b", "\x1b", "\t", "\x1e", ""},
       0},
  };
  for (const auto& c : cases) {
    headless::HeadlessHost host(std::vector<headless::Arrival>{});
    std::vector<std::string> got;
    std::vector<std::size_t> depths;
    std::size_t left = 99;
    headless::run(host, [&](rt::Runtime& r) {
      for (const Arrival& a : c.queued) {
        if (a.text) {
          r.input().push_text(a.what);
        } else {
          r.input().push_key(a.what);
        }
      }
      for (std::size_t i = 0; i < c.polls.size(); ++i) {
        r.PfINKEY24(0);
        depths.push_back(r.stack_depth());
        std::string key;
        r.PbStVar5(key);
        got.push_back(key);
      }
      left = r.input().size();
      r.PsEND(0);
    });
    EXPECT_EQ(got, c.polls) << c.name;
    EXPECT_EQ(depths, std::vector<std::size_t>(c.polls.size(), 1)) << c.name;
    EXPECT_EQ(left, c.left) << c.name;
  }
}

}  // namespace
