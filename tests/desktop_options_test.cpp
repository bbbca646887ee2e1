// The desktop program's command line: what each option sets, and each wrong command line refused
// with a message that names the option, quoting what was given in a form safe for a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/options.h"

namespace {

// Parses `args`; the problem, or "" when there is none.
std::string problem_of(const std::vector<const char*>& args, desktop::CommandLine& line) {
  // The list holds only the options, with no program name in front as argv has. An empty list
  // passes a count of 0 and a pointer that may be null, so the count must decide whether anything
  // is read.
  const std::optional<std::string> problem =
      desktop::parse_command_line(static_cast<int>(args.size()), args.data(), line);
  // An empty message from the parser would look the same as success here, so every refusal needs
  // some text.
  return problem.value_or("");
}

TEST(DesktopOptionsTest, EachOptionSetsWhatItSays) {
  desktop::CommandLine line;
  // ASSERT rather than EXPECT: after a refused command line the fields below would say nothing
  // useful, so the test stops here.
  ASSERT_EQ(problem_of({"--mute", "--set", "4321"}, line), "");
  EXPECT_TRUE(line.mute);
  EXPECT_EQ(line.set, 4321);
  EXPECT_FALSE(line.sheet);

  desktop::CommandLine sheet;
  // The numbers sit at the ends of their ranges: level 4 of 1 to 4, count 40 of 1 to 40, set 0 of
  // 0 to 86399. A limit that is off by one would refuse this line.
  ASSERT_EQ(problem_of({"--sheet", "-", "--level", "4", "--count", "40", "--set", "0"}, sheet), "");
  EXPECT_EQ(sheet.sheet, "-");
  EXPECT_EQ(sheet.level, 4);
  EXPECT_EQ(sheet.count, 40);
  EXPECT_EQ(sheet.set, 0);
  // The form and the number to a page are the worksheet page's first ones unless told.
  EXPECT_EQ(desktop::sheet_request(sheet).form, sheet::Form::expression);
  EXPECT_EQ(desktop::sheet_request(sheet).per_page, 20);

  desktop::CommandLine chosen;
  // Both the form and the number to a page differ from the defaults checked above, so a value that
  // was read but not passed on would show.
  ASSERT_EQ(problem_of({"--sheet", "a.html", "--level", "1", "--count", "20", "--set", "7",
                        "--form", "sum-product", "--per-page", "10"},
                       chosen),
            "");
  EXPECT_EQ(desktop::sheet_request(chosen).form, sheet::Form::sum_product);
  EXPECT_EQ(desktop::sheet_request(chosen).per_page, 10);

  // A missed sheet: a list with its level, or the last round's.
  desktop::CommandLine listed;
  // The list is sum, product and the two answers: -0.3 + -0.3 = -0.6 and -0.3 × -0.3 = 0.09. It
  // starts with a minus sign, yet must be taken as the value of --missed and not as another
  // option.
  ASSERT_EQ(problem_of({"--sheet", "-", "--level", "3", "--missed", "-0.6,0.09,-0.3,-0.3", "--form",
                        "sum-product"},
                       listed),
            "");
  EXPECT_EQ(listed.missed, "-0.6,0.09,-0.3,-0.3");
  // No --count was given. The 1 passed here agrees with the single exercise in the list, and the
  // request carries it as its count.
  const sheet::Request missed = desktop::sheet_request(listed, 1);
  EXPECT_TRUE(missed.missed);
  EXPECT_EQ(missed.level, 3);
  EXPECT_EQ(missed.count, 1);
  EXPECT_EQ(missed.form, sheet::Form::sum_product);
  desktop::CommandLine last;
  // --missed comes before --sheet here, so whether the two belong together can be judged only once
  // the whole line has been read.
  ASSERT_EQ(problem_of({"--missed", "last", "--sheet", "a.html", "--per-page", "10"}, last), "");
  EXPECT_EQ(last.missed, desktop::kLastRound);
  // The level stays unset because "last" takes it from the round; the table below refuses the two
  // together.
  EXPECT_FALSE(last.level);

  desktop::CommandLine none;
  ASSERT_EQ(problem_of({}, none), "");
  EXPECT_FALSE(none.mute || none.set || none.help || none.version);
}

TEST(DesktopOptionsTest, AWrongCommandLineIsRefusedNamingTheOption) {
  struct Case {
    std::vector<const char*> args;
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    std::string problem;
  };
  // A quoted value shows control characters as "?", keeps full-width digits, and is cut after 20
  // characters with "..." behind the closing quote, as the 24-digit set shows. With two options
  // repeated, the first repetition met is named: --set before --sheet. In 17,72,8,9 the arithmetic
  // holds (8 + 9 = 17, 8 × 9 = 72), so only the level rules the pair out.
  const Case cases[] = {
      // Given twice: refused, whichever value came last.
      {{"--sheet", "r1.html", "--level", "1", "--count", "2", "--set", "5", "--set", "6", "--sheet",
        "r2.html"},
       "--set is given twice"},
      {{"--mute", "--mute"}, "--mute is given twice"},
      {{"--level", "1", "--level", "1", "--sheet", "a", "--count", "1", "--set", "1"},
       "--level is given twice"},
      {{"--help", "--help"}, "--help is given twice"},
      // Values.
      {{"--set"}, "--set needs a value"},
      {{"--set", "86400"}, "--set takes a whole number from 0 to 86399, not \"86400\""},
      {{"--count", "x", "--sheet", "a"}, "--count takes a whole number, not \"x\""},
      {{"--sheet", ""}, "--sheet needs a file, or - for standard output"},
      {{"--level", "\x1b]0;OWNED\a"}, "--level takes a whole number, not \"?]0;OWNED?\""},
      {{"--set", "123456789012345678901234"},
       "--set takes a whole number from 0 to 86399, not \"12345678901234567890\"..."},
      // Together.
      {{"--sheet", "a.html", "--level", "1"}, "--sheet needs --level, --count and --set"},
      {{"--level", "2"}, "--level, --count, --form and --per-page belong to --sheet"},
      {{"--form", "sum-product"}, "--level, --count, --form and --per-page belong to --sheet"},
      {{"--per-page", "10", "--mute"}, "--level, --count, --form and --per-page belong to --sheet"},
      {{"--form", "Expression"}, "--form takes expression or sum-product, not \"Expression\""},
      {{"--form", "sum-product", "--form", "expression"}, "--form is given twice"},
      {{"--per-page", "15"}, "--per-page takes 10 or 20, not \"15\""},
      {{"--per-page", "１０"}, "--per-page takes 10 or 20, not \"１０\""},
      // A missed sheet.
      {{"--missed", "last"}, "--missed belongs to --sheet"},
      {{"--sheet", "a", "--missed", ""}, "--missed needs last or a list of exercises"},
      {{"--sheet", "a", "--missed", "last", "--level", "2"},
       "--missed last takes the level of the round"},
      {{"--sheet", "a", "--missed", "5,6,2,3"}, "--missed with a list needs --level"},
      {{"--sheet", "a", "--level", "2", "--missed", "5,6,2,3", "--count", "1"},
       "--missed takes the place of --count and --set"},
      {{"--sheet", "a", "--missed", "last", "--set", "7"},
       "--missed takes the place of --count and --set"},
      {{"--sheet", "a", "--level", "1", "--missed", "5,6,2,3", "--missed", "last"},
       "--missed is given twice"},
      {{"--sheet", "a", "--level", "1", "--missed", "17,72,8,9"},
       "--missed: 1 番目の問題「17,72,8,9」の答えは、レベル 1 の問題にありません (exercise 1 "
       "(\"17,72,8,9\") has a pair that level 1 does not give)"},
      {{"--sheet", "a", "--level", "2", "--missed", "5,6,2,3;5,6,2,3,"},
       "--missed: 2 番目の問題「5,6,2,3,」は、たして・かけて・答え・答えの四つの数ではありません "
       "(exercise 2 (\"5,6,2,3,\") is not four numbers p,q,a,b as the drill shows them)"},
      {{"--sheet", "a", "--level", "5", "--missed", "5,6,2,3"},
       "--missed: レベルは 1 から 4 です (the level is 1 to 4)"},
      {{"--sheet", "a", "--missed", "last", "--per-page", "30"},
       "--per-page takes 10 or 20, not \"30\""},
      // Unknown.
      {{"--colour"}, "unknown option \"--colour\""},
      {{"\x1b[2J\x9b"}, "unknown option \"?[2J?\""},
      {{"-"}, "unknown option \"-\""},
  };
  // Each row needs at least one argument, since front() on an empty list is undefined. A fresh
  // CommandLine per row keeps one row's values out of the next.
  for (const Case& c : cases) {
    desktop::CommandLine line;
    EXPECT_EQ(problem_of(c.args, line), c.problem) << c.args.front();
  }
}

TEST(DesktopOptionsTest, TheSheetsOwnLimitsAreItsMessage) {
  desktop::CommandLine line;
  // 41 is one more than a sheet may hold. Only the part with the range is looked for, so the rest
  // of the message may change freely.
  const std::string problem =
      problem_of({"--sheet", "a.html", "--level", "4", "--count", "41", "--set", "1"}, line);
  EXPECT_NE(problem.find("1 から 40"), std::string::npos) << problem;
  // Level 1 has 20 different problems, and a sheet holds each once.
  desktop::CommandLine level1;
  // 21 is within the general limit of 40, so it is the level's own number of problems that refuses
  // it.
  const std::string fewer =
      problem_of({"--sheet", "a.html", "--level", "1", "--count", "21", "--set", "1"}, level1);
  EXPECT_NE(fewer.find("level 1 has 20 different problems"), std::string::npos) << fewer;
}

}  // namespace
