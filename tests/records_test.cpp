// The rounds kept on the device: their file's text written and read back, whatever it holds.
#include "host/answers/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/answers/record_page.h"

namespace {

using answers::RoundRecord;

// Two rounds that between them cover both sides of each optional part: the first has a set and two
// missed exercises, as many as its wrong answers; the second leaves the set and the missed list
// unset and is self-check. The tests for writing, reading and the page all compare against them,
// so a change here must be matched in kTwoRounds and in the page's expected strings.
std::vector<RoundRecord> two_rounds() {
  RoundRecord a;
  a.started = {2027, 1, 5, 10, 32, 7};
  a.level = 3;
  a.count = 10;
  a.set = 4321;
  a.right = 8;
  a.wrong = 2;
  a.seconds = 252;
  // In each entry the pair adds and multiplies to the two figures before it: -0.3 and -0.3 give
  // -0.6 and 0.09. The last two strings are what was typed; both are empty in the second entry,
  // which the page shows as わからない.
  a.missed = {{4, "-0.6", "0.09", {"-0.3", "-0.3"}, {"-0.3", "0.3"}},
              {9, "1.8", "0.81", {"0.9", "0.9"}, {"", ""}}};
  RoundRecord b;
  b.started = {2027, 1, 6, 8, 0, 59};
  b.level = 1;
  b.count = 3;
  b.right = 3;
  b.seconds = 20;
  b.scoring = answers::Scoring::self_check;
  return {a, b};
}

// The exact bytes expected for two_rounds(). Fields are parted by tabs, an absent set is written
// as "-", and an empty answer still keeps its two tabs at the line's end, so the number of fields
// stays the same.
constexpr char kTwoRounds[] =
    "factor-drill records 1\n"
    "round\t2027-01-05 10:32:07\t3\t10\t4321\t8\t2\t252\tanswers\n"
    "missed\t4\t-0.6\t0.09\t-0.3\t-0.3\t-0.3\t0.3\n"
    "missed\t9\t1.8\t0.81\t0.9\t0.9\t\t\n"
    "round\t2027-01-06 08:00:59\t1\t3\t-\t3\t0\t20\tself-check\n";

TEST(Records, WritesAndReadsBackTheRounds) {
  EXPECT_EQ(answers::records_text(two_rounds()), kTwoRounds);
  const answers::ReadRecords read = answers::read_records(kTwoRounds);
  EXPECT_EQ(read.rounds, two_rounds());
  EXPECT_FALSE(read.problem);
  // Line breaks of a hand edit on Windows, and an empty file, read as well.
  std::string crlf;
  for (const char c : std::string(kTwoRounds))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(answers::read_records(crlf).rounds, two_rounds());
  EXPECT_TRUE(answers::read_records("").rounds.empty());
  EXPECT_FALSE(answers::read_records("").problem);
}

// A damaged file keeps every round that reads whole and names the first bad line.
TEST(Records, KeepsWhatReadsOfADamagedFile) {
  const std::string head = "factor-drill records 1\n";
  // A valid round placed after most of the bad lines: when it is counted, reading went on past the
  // damage instead of stopping there.
  const std::string good = "round\t2027-01-06 08:00:59\t1\t3\t-\t3\t0\t20\tself-check\n";
  struct Case {
    std::string text;
    std::size_t rounds;
    std::string problem;
  };
  const Case cases[] = {
      {"factor-drill records 2\n" + good, 0, "line 1: not a records file of this program"},
      {"\x89PNG\r\n", 0, "line 1: not a records file of this program"},
      {std::string(kTwoRounds).substr(0, sizeof kTwoRounds - 10), 1, "line 5: cut short"},
      {head + "round\t2027-13-05 10:32:07\t3\t10\t-\t8\t2\t252\tanswers\n" + good, 1,
       "line 2: a field of the round does not read"},
      {head + "round\t2027-01-05 10:32:07\t5\t10\t-\t8\t2\t252\tanswers\n" + good, 1,
       "line 2: a field of the round does not read"},
      {head + "round\t2027-01-05 10:32:07\t3\t10\t86400\t8\t2\t252\tanswers\n" + good, 1,
       "line 2: the set is not one"},
      {head + "round\t2027-01-05 10:32:07\t3\t10\t-\t9\t2\t252\tanswers\n" + good, 1,
       "line 2: more marks than exercises"},
      {head + "round\t2027-01-05 10:32:07\t3\t10\t-\t8\t2\t-252\tanswers\n" + good, 1,
       "line 2: a field of the round does not read"},
      {head + "round\t2027-01-05 10:32:07\t3\t10\t-\t8\t2\t252\n" + good, 1,
       "line 2: a round has 9 fields"},
      {head + "round\t2027-01-05 10:32:07\t3\t10\t-\t8\t2\t252\tguess\n" + good, 1,
       "line 2: the scoring is neither answers nor self-check"},
      // A bad missed exercise takes its round with it, and the round's other lines.
      {head + "round\t2027-01-05 10:32:07\t3\t10\t-\t8\t2\t252\tanswers\n" +
           "missed\t11\t-0.6\t0.09\t-0.3\t-0.3\t-0.3\t0.3\n" +
           "missed\t4\t-0.6\t0.09\t-0.3\t-0.3\t-0.3\t0.3\n" + good,
       1, "line 3: a field of the missed exercise does not read"},
      {head + "round\t2027-01-05 10:32:07\t3\t10\t-\t8\t2\t252\tanswers\n" +
           "missed\t4\tp\t0.09\t-0.3\t-0.3\t-0.3\t0.3\n" + good,
       1, "line 3: a field of the missed exercise does not read"},
      {head + "round\t2027-01-05 10:32:07\t3\t10\t-\t9\t1\t252\tanswers\n" +
           "missed\t4\t-0.6\t0.09\t-0.3\t-0.3\t-0.3\t0.3\n" +
           "missed\t5\t-0.6\t0.09\t-0.3\t-0.3\t-0.3\t0.3\n" + good,
       1, "line 4: more missed exercises than wrong answers"},
      {head + "missed\t4\t-0.6\t0.09\t-0.3\t-0.3\t-0.3\t0.3\n" + good, 1,
       "line 2: not a round or a missed exercise"},
      {head + good + std::string("\xff\xfe\0garbage\n", 11) + good, 2,
       "line 3: not a round or a missed exercise"},
      {head + good + "\n" + good, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const answers::ReadRecords read = answers::read_records(c.text);
    EXPECT_EQ(read.rounds.size(), c.rounds);
    // An absent problem compares as empty text, which is what the last case, a blank line between
    // two rounds, expects.
    EXPECT_EQ(read.problem.value_or(""), c.problem);
  }
  // The header is valid and blank lines are harmless, so size alone is at stake: the text is over
  // the limit by the header's 23 bytes.
  const answers::ReadRecords large =
      answers::read_records(head + std::string(answers::kMostFileBytes, '\n'));
  EXPECT_TRUE(large.rounds.empty());
  EXPECT_EQ(large.problem.value_or(""), "larger than 8 MB");
}

// Any damage to a good file, a byte changed, dropped or doubled anywhere, reads without a fault:
// no more rounds than the file held, and a problem named whenever a round was lost.
TEST(Records, ReadsAnyDamageOfAGoodFile) {
  const std::string good = kTwoRounds;
  // A fixed seed with the plain remainder, not a library distribution, gives the same damage on
  // every run and platform, so a failing trial can be repeated.
  std::mt19937 random(7);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string text = good;
    // One to four changes: trial 0 makes one, trial 3 makes four. The text is far longer than four
    // bytes, so it never becomes empty and the remainder below never divides by zero.
    for (int change = 0; change < 1 + trial % 4; ++change) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          text.erase(at, 1);
          break;
        default:
          text.insert(at, 1, text[at]);
      }
    }
    const answers::ReadRecords read = answers::read_records(text);
    ASSERT_LE(read.rounds.size(), 2u) << text;
    // The reverse is not checked: a changed digit can still read as a valid field, so two rounds
    // may come back with or without a problem.
    if (read.rounds.size() < 2) {
      EXPECT_TRUE(read.problem) << text;
    }
    // Rounds that survive must still keep their own limits, even where the damage altered their
    // figures.
    for (const RoundRecord& r : read.rounds) {
      EXPECT_LE(r.right + r.wrong, r.count);
      EXPECT_LE(r.missed.size(), static_cast<std::size_t>(r.wrong));
    }
  }
}

TEST(Records, KeepsTheNewestRounds) {
  std::vector<RoundRecord> rounds;
  for (std::size_t i = 0; i < answers::kMostRounds + 5; ++i) {
    RoundRecord r;
    // The count serves as a serial number from 1, so the ends of the list show which rounds were
    // dropped: the five oldest, 1 to 5, leaving 6 in front.
    r.count = static_cast<int>(i + 1);
    answers::add_round(rounds, r);
  }
  ASSERT_EQ(rounds.size(), answers::kMostRounds);
  EXPECT_EQ(rounds.front().count, 6);
  EXPECT_EQ(rounds.back().count, static_cast<int>(answers::kMostRounds + 5));
}

#ifndef _WIN32
TEST(Records, LivesInTheUsersDataFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> path;
  };
  // An absolute XDG_DATA_HOME wins; a relative, empty or unset one falls back to .local/share
  // under HOME. With HOME unset or empty as well there is no path at all.
  const Case cases[] = {
      {"/data", "/home/a", "/data/factor-drill/records.txt"},
      {nullptr, "/home/a", "/home/a/.local/share/factor-drill/records.txt"},
      {"relative", "/home/a", "/home/a/.local/share/factor-drill/records.txt"},
      {"", "/home/a", "/home/a/.local/share/factor-drill/records.txt"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
  };
  // A null value has to unset the variable, since setenv needs a string. The 1 overwrites what the
  // previous case left; without it the old value would stay.
  const auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(answers::records_path(), c.path);
  }
}
#endif

// How often `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character on, so overlapping matches count too: "aa" occurs twice in
  // "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The page's figures are the rounds': a row each, newest first, its marks and missed exercises,
// and a point of the chart for each round with marks, on its level's line.
TEST(RecordPage, ShowsTheRoundsInATableAndAChart) {
  std::vector<RoundRecord> rounds = two_rounds();
  // The newest round, with neither right nor wrong answers: it must get a row in the table but no
  // point in the chart.
  RoundRecord none;
  none.started = {2027, 1, 7, 9, 0, 0};
  none.level = 1;
  none.count = 4;
  rounds.push_back(none);
  const std::string page = answers::record_page(rounds);
  EXPECT_EQ(occurrences(page, "<tr><td>"), 3u);
  const std::size_t newest = page.find("<tr><td>2027-01-07 09:00");
  const std::size_t oldest = page.find("<tr><td>2027-01-05 10:32");
  ASSERT_NE(newest, std::string::npos);
  EXPECT_LT(newest, oldest);
  // The seconds are shown as minutes and seconds: 252 is 4 times 60 plus 12.
  EXPECT_NE(page.find("<td>3．小数</td><td class=\"n\">4321</td><td class=\"n\">10</td>"
                      "<td class=\"n\">8</td><td class=\"n\">2</td><td class=\"n\">4分12秒</td>"),
            std::string::npos);
  EXPECT_NE(page.find("4．たして -0.6、かけて 0.09：-0.3 と -0.3（あなたの答え -0.3 と 0.3）"),
            std::string::npos);
  EXPECT_NE(page.find("9．たして 1.8、かけて 0.81：0.9 と 0.9（わからない）"), std::string::npos);
  // Level 3's round at 80 % (y = 10 + 0.2 * 166), level 1's at 100 %; the round without marks
  // has no point.
  EXPECT_EQ(occurrences(page, "<circle"), 2u);
  // One line for each of the two levels with marks. Level 3 has a single round, so its line holds
  // a single point.
  EXPECT_EQ(occurrences(page, "<polyline"), 2u);
  EXPECT_NE(page.find("<title>3．小数</title><polyline fill=\"none\" points=\"44.0,43.2\"/>"),
            std::string::npos);
  // The comparison is exact: 8 right of 10 divides to the same double as the literal 0.8. A round
  // without marks has no share, which is not the same as a share of 0.
  EXPECT_EQ(answers::right_share(rounds[0]), 0.8);
  EXPECT_EQ(answers::right_share(none), std::nullopt);
}

TEST(RecordPage, SaysWhenThereAreNoRoundsAndShowsOnlyTheNewest) {
  EXPECT_NE(answers::record_page({}).find("まだ記録はありません。"), std::string::npos);
  std::vector<RoundRecord> many(answers::kRoundsShown + 3);
  for (std::size_t i = 0; i < many.size(); ++i) many[i].count = static_cast<int>(i + 1);
  const std::string page = answers::record_page(many);
  EXPECT_EQ(occurrences(page, "<tr><td>"), answers::kRoundsShown);
  // The figures are written out, so they hold only while kRoundsShown is 50: 50 + 3 rounds kept,
  // 50 shown. Changing the constant means changing this text.
  EXPECT_NE(page.find("53 回（新しい 50 回を表示）"), std::string::npos);
}

}  // namespace
