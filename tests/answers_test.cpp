// Answer mode's shared part: the entry of the two numbers, reading and marking them, and the
// round's score and result line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/answers/entry.h"
#include "host/answers/json.h"
#include "host/answers/mark.h"
#include "host/answers/round.h"
#include "host/answers/session.h"
#include "host/json_text.h"

namespace {

using answers::Answer;
using answers::Decimal;
using answers::Entry;
using answers::Mark;
using answers::Step;

// Plays tokens into an entry: "{Enter}", "{BS}", "{Tab}", "{Space}" are those keys, "~..." is
// input-method text, anything else a key press of its one character each.
Entry played(const std::vector<std::string>& tokens, std::vector<Step>* steps = nullptr) {
  Entry entry;
  for (const std::string& t : tokens) {
    Step s = Step::ignored;
    if (t == "{Enter}") {
      s = entry.key("\r");
    } else if (t == "{BS}") {
      s = entry.key("\b");
    } else if (t == "{Tab}") {
      s = entry.key("\t");
    } else if (t == "{Space}") {
      s = entry.key(" ");
    } else if (t == "{Give up}") {
      s = entry.give_up();
    } else if (t.rfind("~", 0) == 0) {
      s = entry.text(t.substr(1));
    } else {
      for (const char c : t) s = entry.key(std::string(1, c));
    }
    if (steps) steps->push_back(s);
  }
  return entry;
}

TEST(Entry, TypesEditsAndSubmitsTheTwoNumbers) {
  struct Case {
    std::vector<std::string> tokens;
    Answer submitted;
  };
  const Case cases[] = {
      {{"3", ",", "-2", "{Enter}"}, {{"3", "-2"}, false}},
      {{"-0.3", "{Space}", ".3", "{Enter}"}, {{"-0.3", ".3"}, false}},
      {{"12", "{Tab}", "+4", "{Enter}"}, {{"12", "+4"}, false}},
      // Backspace across the two numbers: the second's digit, the step to it, then the first's.
      {{"3", ",", "4", "{BS}", "{BS}", "{BS}", "5", ",", "6", "{Enter}"}, {{"5", "6"}, false}},
      {{"3", ",", "{BS}", "7", ",", "1", "{Enter}"}, {{"37", "1"}, false}},
      // A sign only first, one point, no third number, no step from an empty first number.
      {{",", "1-", "..5", ",", "2", ",", "3", "{Enter}"}, {{"1.5", "23"}, false}},
      {{"--1", "{Space}", "+-2", "{Enter}"}, {{"-1", "+2"}, false}},
      // Keys with no place in a number are ignored.
      {{"x", "\x1b", "=", "4", "\x1c", ",", "4", "{Enter}"}, {{"4", "4"}, false}},
      // The full-width forms of an input method, the ideographic blank and comma included.
      {{"~－０．３", "~　", "~０．３", "{Enter}"}, {{"-0.3", "0.3"}, false}},
      {{"~３，−２", "{Enter}"}, {{"3", "-2"}, false}},
      {{"~ー。６", "~、", "~＋１ｅ", "{Enter}"}, {{"-.6", "+1"}, false}},
      // Giving up, or Enter on an empty entry (even after typing was erased).
      {{"{Give up}"}, {{}, true}},
      {{"3", ",", "2", "{Give up}"}, {{}, true}},
      {{"{Enter}"}, {{}, true}},
      {{"5", "{BS}", "{Enter}"}, {{}, true}},
      // One number only is still an answer: it is marked wrong.
      {{"5", "{Enter}"}, {{"5", ""}, false}},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& t : c.tokens) name += t + " ";
    SCOPED_TRACE(name);
    std::vector<Step> steps;
    const Entry entry = played(c.tokens, &steps);
    EXPECT_EQ(steps.back(), Step::submitted);
    EXPECT_EQ(entry.answer(), c.submitted);
    // After a submission the entry starts afresh.
    EXPECT_TRUE(entry.empty());
    EXPECT_EQ(entry.active(), 0);
  }
}

TEST(Entry, SaysWhatEachKeyDid) {
  std::vector<Step> steps;
  const Entry entry = played({"{BS}", ",", "1", "{Space}", "{Space}", "x", "{BS}", "{BS}"}, &steps);
  const std::vector<Step> expected = {Step::ignored, Step::ignored, Step::edited, Step::edited,
                                      Step::ignored, Step::ignored, Step::edited, Step::edited};
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(entry.empty());
}

TEST(Entry, KeepsEachNumberShort) {
  const Entry entry = played({"123456789012345", ",", "-0.3000000000"});
  EXPECT_EQ(entry.numbers()[0], "1234567890");
  EXPECT_EQ(entry.numbers()[1], "-0.3000000");
  EXPECT_EQ(entry.active(), 1);
}

TEST(ReadNumber, ReadsEveryWayOfWritingANumber) {
  struct Case {
    std::string text;
    std::optional<Decimal> value;
  };
  const Decimal minus_three_tenths{true, 3, 1};
  const Case cases[] = {
      {"0.3", Decimal{false, 3, 1}},
      {".3", Decimal{false, 3, 1}},
      {"+0.3", Decimal{false, 3, 1}},
      {"−0.3", minus_three_tenths},
      {"-.3", minus_three_tenths},
      {"-0.30", minus_three_tenths},
      {"－０．３", minus_three_tenths},
      {" -0.3 ", minus_three_tenths},
      {"-00.300", minus_three_tenths},
      {"12", Decimal{false, 12, 0}},
      {"120", Decimal{false, 120, 0}},
      {"012.", Decimal{false, 12, 0}},
      {"-16", Decimal{true, 16, 0}},
      {"0.09", Decimal{false, 9, 2}},
      {"0", Decimal{}},
      {"-0", Decimal{}},
      {"-0.000", Decimal{}},
      {"123456789012345678", Decimal{false, 123456789012345678u, 0}},
      {"0.000000000000000001", Decimal{false, 1, 18}},
      {"1234567890123456789", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"-.", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e3", std::nullopt},
      {"3-", std::nullopt},
      {"--3", std::nullopt},
      {"+-3", std::nullopt},
      {"3 4", std::nullopt},
      {"0x1", std::nullopt},
      {"\xff", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(answers::read_number(c.text), c.value);
  }
}

TEST(Mark, MarksTheTwoNumbersAsAnUnorderedPairOfValues) {
  struct Case {
    Answer answer;
    std::array<std::string, 2> pair;
    Mark mark;
  };
  const Case cases[] = {
      {{{"3", "-2"}, false}, {"3", "-2"}, Mark::right},
      {{{"-2", "3"}, false}, {"3", "-2"}, Mark::right},
      {{{"3", "2"}, false}, {"3", "-2"}, Mark::wrong},
      {{{"-3", "-2"}, false}, {"3", "-2"}, Mark::wrong},
      {{{"3", ""}, false}, {"3", "-2"}, Mark::wrong},
      {{{"", ""}, true}, {"3", "-2"}, Mark::wrong},
      // The repeated number of a decimal exercise: both must be it.
      {{{"-0.3", "-0.3"}, false}, {"-0.3", "-0.3"}, Mark::right},
      {{{"-.3", "-0.30"}, false}, {"-0.3", "-0.3"}, Mark::right},
      {{{"-0.3", "0.3"}, false}, {"-0.3", "-0.3"}, Mark::wrong},
      {{{"0.3", "-0.3"}, false}, {"-0.3", "-0.3"}, Mark::wrong},
      {{{"-0.3", "-0.3"}, false}, {"-0.3", "0.3"}, Mark::wrong},
      {{{".3", "+0.3"}, false}, {"0.3", "0.3"}, Mark::right},
      {{{"−0.9", "-.9"}, false}, {"-0.9", "-0.9"}, Mark::right},
      // The pair as the screen shows it, with its sign's blank.
      {{{"4", "1"}, false}, {" 1", " 4"}, Mark::right},
      {{{"-3", "-3"}, false}, {"-3", "-3"}, Mark::right},
      {{{"-3", "3"}, false}, {"-3", "-3"}, Mark::wrong},
      {{{"0.3", "3"}, false}, {"0.3", "0.3"}, Mark::wrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.numbers[0] + " " + c.answer.numbers[1] + " for " + c.pair[0] + " " +
                 c.pair[1]);
    EXPECT_EQ(answers::mark(c.answer, c.pair), c.mark);
  }
}

TEST(Round, CountsTheMarksAndKeepsTheMissedOnes) {
  answers::Round round;
  round.begin(3, 3, 4321, {2027, 1, 5, 10, 32, 7}, 100.0);
  const answers::Exercise first{1, 3, 3, "-0.6", "0.09", {-0.3f, -0.3f}, {"-0.3", "-0.3"}};
  const answers::Exercise second{2, 3, 3, "1.4", "0.49", {0.7f, 0.7f}, {"0.7", "0.7"}};
  const answers::Exercise third{3, 3, 3, "-1", "0.25", {-0.5f, -0.5f}, {"-0.5", "-0.5"}};
  EXPECT_EQ(round.mark(first, {{"-.3", "-0.30"}, false}), Mark::right);
  EXPECT_EQ(round.mark(second, {{"0.7", "-0.7"}, false}), Mark::wrong);
  EXPECT_EQ(round.mark(third, {{}, true}), Mark::wrong);
  EXPECT_EQ(round.right(), 1);
  EXPECT_EQ(round.wrong(), 2);
  EXPECT_EQ(round.done(), 3);
  const answers::RoundRecord r = round.finish(352.9);
  EXPECT_EQ(r.seconds, 252);
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.set, 4321);
  const std::vector<answers::Missed> missed = {
      {2, "1.4", "0.49", {"0.7", "0.7"}, {"0.7", "-0.7"}},
      {3, "-1", "0.25", {"-0.5", "-0.5"}, {"", ""}},
  };
  EXPECT_EQ(r.missed, missed);
}

TEST(Round, WritesTheResultLine) {
  answers::RoundRecord r;
  r.started = {2027, 1, 5, 10, 32, 59};
  r.level = 3;
  r.count = 10;
  r.set = 4321;
  r.right = 8;
  r.wrong = 2;
  r.seconds = 252;
  EXPECT_EQ(answers::result_line(r),
            "因数分解の練習 3．小数 セット 4321 10問 ○8 ×2 2027-01-05 10:32 4分12秒");
  r.set.reset();
  r.level = 1;
  r.seconds = 9;
  r.started = {2026, 12, 31, 9, 5, 0};
  EXPECT_EQ(answers::result_line(r), "因数分解の練習 1．基礎 10問 ○8 ×2 2026-12-31 09:05 9秒");
}

TEST(Round, NamesLevelsTimesAndProgress) {
  EXPECT_EQ(answers::level_name(2), "2．応用");
  EXPECT_EQ(answers::level_name(4), "4．混合");
  const std::pair<int, std::string> durations[] = {
      {0, "0秒"},       {59, "59秒"},          {60, "1分0秒"},
      {252, "4分12秒"}, {3605, "1時間0分5秒"}, {-3, "0秒"}};
  for (const auto& [seconds, text] : durations) EXPECT_EQ(answers::duration_text(seconds), text);
  EXPECT_EQ(answers::progress_text(3, 10), "3／10");
}

// The times are written without printf, digit for digit as its "%0*d" writes them.
TEST(Round, PadsNumbersAndWritesTimesAsPrintfWould) {
  const int values[] = {0, 7, 42, 2027, 123456, -5, -42, -2027, 2147483647, -2147483647 - 1};
  for (const int width : {2, 4}) {
    for (const int value : values) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%0*d", width, value);
      EXPECT_EQ(answers::zero_padded(value, width), expected) << value << " to " << width;
    }
  }
  const answers::LocalTime t{2027, 1, 5, 9, 3, 7};
  EXPECT_EQ(answers::time_text(t, answers::TimeTo::minute), "2027-01-05 09:03");
  EXPECT_EQ(answers::time_text(t, answers::TimeTo::second), "2027-01-05 09:03:07");
  EXPECT_EQ(answers::time_text({99, 12, 31, 23, 59, 60}, answers::TimeTo::second),
            "0099-12-31 23:59:60");
}

// A round of two through the session: keys go to the entry only at the hint line, each
// submission is marked once, and the end prompt finishes the round once.
TEST(Session, PlaysARoundAroundTheDrill) {
  using rt::Prompt;
  answers::Session session;
  session.use_set(17);
  const answers::LocalTime now{2027, 1, 5, 10, 32, 0};
  const answers::Exercise first{1, 2, 1, " 5", " 6", {2, 3}, {" 2", " 3"}};
  const answers::Exercise second{2, 2, 1, "-3", " 2", {-1, -2}, {"-1", "-2"}};
  session.prompt_stated(Prompt::menu, 0);
  EXPECT_EQ(session.key("1"), Step::ignored);
  session.prompt_stated(Prompt::count, 1);
  session.exercise_stated(first, now, 10);
  session.prompt_stated(Prompt::hint, 10);
  EXPECT_TRUE(session.taking_answer());
  EXPECT_EQ(session.key("3"), Step::edited);
  EXPECT_EQ(session.text("，２"), Step::edited);
  EXPECT_EQ(session.entry().numbers()[1], "2");
  EXPECT_EQ(session.key("\r"), Step::submitted);
  EXPECT_FALSE(session.taking_answer());
  ASSERT_TRUE(session.marked());
  EXPECT_EQ(session.marked()->mark, Mark::right);
  EXPECT_EQ(session.key("\r"), Step::ignored);
  session.prompt_stated(Prompt::next, 12);
  EXPECT_EQ(session.key("4"), Step::ignored);
  session.exercise_stated(second, now, 14);
  EXPECT_FALSE(session.marked());
  session.prompt_stated(Prompt::hint, 14);
  EXPECT_EQ(session.key("\r"), Step::submitted);
  EXPECT_EQ(session.marked()->mark, Mark::wrong);
  EXPECT_TRUE(session.marked()->answer.gave_up);
  EXPECT_EQ(session.round().done(), 2);
  EXPECT_FALSE(session.has_new_finished());
  session.prompt_stated(Prompt::next, 15);
  session.prompt_stated(Prompt::end, 40.5);
  ASSERT_TRUE(session.has_new_finished());
  session.take_finished();
  EXPECT_FALSE(session.has_new_finished());
  const answers::RoundRecord& r = *session.finished();
  EXPECT_EQ(answers::result_line(r),
            "因数分解の練習 1．基礎 セット 17 2問 ○1 ×1 2027-01-05 10:32 30秒");
  ASSERT_EQ(r.missed.size(), 1u);
  EXPECT_EQ(r.missed[0].place, 2);
  // "9" back to the menu and a new round: the last one's summary goes when the new one begins.
  session.prompt_stated(Prompt::menu, 41);
  EXPECT_TRUE(session.finished());
  session.exercise_stated(first, now, 50);
  EXPECT_FALSE(session.finished());
  EXPECT_EQ(session.round().done(), 0);
}

// Every control character is written as a \u escape with four lowercase hex digits, as printf's
// "\\u%04x" writes it; quotes and backslashes get a backslash, all else stays as it is.
TEST(Json, EscapesQuotesBackslashesAndControlCharacters) {
  for (int c = 0; c < 0x20; ++c) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "\"a\\u%04xb\"", c);
    EXPECT_EQ(host::json_string(std::string("a") + static_cast<char>(c) + "b"), expected) << c;
  }
  EXPECT_EQ(host::json_string("\"\\/\x7f○"), "\"\\\"\\\\/\x7f○\"");
}

// The JSON that the page reads: the session as it goes, and the round as kept.
TEST(Json, WritesTheSessionAndTheRound) {
  answers::Session session;
  EXPECT_EQ(answers::session_json(session),
            "{\"prompt\": \"\", \"taking\": false, \"entry\": [\"\", \"\"], \"active\": 0}");
  session.exercise_stated({2, 5, 2, "-3", "2", {-1, -2}, {"-1", "-2"}}, {2027, 1, 5, 10, 32, 7}, 0);
  session.prompt_stated(rt::Prompt::hint, 0);
  session.key("-");
  session.key("1");
  session.key(" ");
  EXPECT_EQ(answers::session_json(session),
            "{\"prompt\": \"hint\", \"taking\": true, \"entry\": [\"-1\", \"\"], \"active\": 1, "
            "\"place\": 2, \"count\": 5, \"progress\": \"2／5\", \"right\": 0, \"wrong\": 0}");
  session.key("2");
  session.key("\r");
  EXPECT_EQ(answers::session_json(session),
            "{\"prompt\": \"hint\", \"taking\": false, \"entry\": [\"\", \"\"], \"active\": 0, "
            "\"place\": 2, \"count\": 5, \"progress\": \"2／5\", \"right\": 0, \"wrong\": 1, "
            "\"mark\": \"×\", \"answer\": [\"-1\", \"2\"], \"gave_up\": false, \"pair\": [\"-1\", "
            "\"-2\"]}");
  session.prompt_stated(rt::Prompt::end, 61);
  EXPECT_EQ(answers::round_json(*session.finished()),
            "{\"started\": \"2027-01-05 10:32:07\", \"level\": 2, \"level_name\": \"2．応用\", "
            "\"count\": 5, \"set\": null, \"right\": 0, \"wrong\": 1, \"seconds\": 61, "
            "\"duration\": \"1分1秒\", \"scoring\": \"answers\", \"missed\": "
            "[{\"place\": 2, \"sum\": \"-3\", \"product\": \"2\", \"pair\": [\"-1\", \"-2\"], "
            "\"answer\": [\"-1\", \"2\"]}], \"line\": \"因数分解の練習 2．応用 5問 ○0 ×1 "
            "2027-01-05 10:32 1分1秒\"}");
}

}  // namespace
