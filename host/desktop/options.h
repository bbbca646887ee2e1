// The desktop program's command line: what each option sets, and why a command line is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/sheet/sheet.h"

namespace desktop {

// Everything the command line can say; what it does not say stays as here.
struct CommandLine {
  bool mute = false;                 // --mute: no beeps
  std::optional<int> set;            // --set N: the seconds since midnight that seed the exercises
  std::optional<std::string> sheet;  // --sheet F: write a worksheet to F ("-": standard output)
  std::optional<int> level;          // --level L, for the sheet
  std::optional<int> count;          // --count N, for the sheet
  std::optional<sheet::Form> form;   // --form F, for the sheet: expression or sum-product
  std::optional<int> per_page;       // --per-page P, for the sheet: 10 or 20
  // --missed M, for the sheet: a round's missed exercises, "last" (the last round kept) or a list
  // as sheet::read_list reads it, in place of --count and --set.
  std::optional<std::string> missed;
  bool answers = false;               // --answers: answers typed, marked and kept
  std::optional<std::string> record;  // --record F: write the kept rounds' page to F ("-": out)
  bool help = false;                  // --help or -h
  bool version = false;               // --version
};

// The usage text that --help prints and a refusal follows.
extern const char kUsage[];

// The value of --missed that takes the last round kept in the records file.
inline constexpr std::string_view kLastRound = "last";

// The sheet that a command line with --level, --count and --set (or with --missed) asks for, with
// the form and the number to a page that the worksheet page starts with where it names none; a
// missed sheet of `count` exercises.
sheet::Request sheet_request(const CommandLine& line, int count = 0);

// Reads the arguments (without the program's name) into `line`; the problem when the command
// line is wrong, e.g. "--set is given twice", or nothing. Every option may be given once; a
// value is quoted back cut short and with control characters shown as "?". A list given to
// --missed is read whole here (each exercise one the level gives); "last" is read from the
// records file only when the sheet is made.
std::optional<std::string> parse_command_line(int argc, const char* const* argv, CommandLine& line);

}  // namespace desktop
