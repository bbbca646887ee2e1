// The desktop program's command line: what each option sets, and each wrong command line refused
// with a message that names the option, quoting what was given in a form safe for a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/options.h"

namespace {

// Parses `args`; the problem, or "" when there is none.
std::string problem_of(const std::vector<const char*>& args, desktop::CommandLine& line) {
  const std::optional<std::string> problem =
      desktop::parse_command_line(static_cast<int>(args.size()), args.data(), line);
  return problem.value_or("");
}

TEST(DesktopOptionsTest, EachOptionSetsWhatItSays) {
  desktop::CommandLine line;
  ASSERT_EQ(problem_of({"--mute", "--set", "4321"}, line), "");
  EXPECT_TRUE(line.mute);
  EXPECT_EQ(line.set, 4321);
  EXPECT_FALSE(line.sheet);

  desktop::CommandLine sheet;
  ASSERT_EQ(problem_of({"--sheet", "-", "--level", "4", "--count", "40", "--set", "0"}, sheet), "");
  EXPECT_EQ(sheet.sheet, "-");
  EXPECT_EQ(sheet.level, 4);
  EXPECT_EQ(sheet.count, 40);
  EXPECT_EQ(sheet.set, 0);

  desktop::CommandLine none;
  ASSERT_EQ(problem_of({}, none), "");
  EXPECT_FALSE(none.mute || none.set || none.help || none.version);
}

TEST(DesktopOptionsTest, AWrongCommandLineIsRefusedNamingTheOption) {
  struct Case {
    std::vector<const char*> args;
    std::string problem;
  };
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
      {{"--level", "2"}, "--level and --count belong to --sheet"},
      // Unknown.
      {{"--colour"}, "unknown option \"--colour\""},
      {{"\x1b[2J\x9b"}, "unknown option \"?[2J?\""},
      {{"-"}, "unknown option \"-\""},
  };
  for (const Case& c : cases) {
    desktop::CommandLine line;
    EXPECT_EQ(problem_of(c.args, line), c.problem) << c.args.front();
  }
}

TEST(DesktopOptionsTest, TheSheetsOwnLimitsAreItsMessage) {
  desktop::CommandLine line;
  const std::string problem =
      problem_of({"--sheet", "a.html", "--level", "4", "--count", "41", "--set", "1"}, line);
  EXPECT_NE(problem.find("1 から 40"), std::string::npos) << problem;
}

}  // namespace
