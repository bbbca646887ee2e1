// The desktop program's options, as a table: each option's name, whether a value follows it, and
// what it sets. A new option is a new row (and a line of the usage).
#include "host/desktop/options.h"

#include <charconv>
#include <vector>

#include "host/printable.h"
#include "host/sheet/sheet.h"

namespace desktop {

// The header's extern declaration gives this const array external linkage. A const at namespace
// scope is otherwise private to its file, and main.cpp could not link to it.
const char kUsage[] =
    "usage: factor-drill [--mute] [--set N] [--answers] [--help] [--version]\n"
    "       factor-drill --sheet FILE --level L --count N --set N [--form F] [--per-page P]\n"
    "       factor-drill --sheet FILE --missed last [--form F] [--per-page P]\n"
    "       factor-drill --sheet FILE --level L --missed LIST [--form F] [--per-page P]\n"
    "       factor-drill --record FILE\n"
    "Practice in factoring: find the two numbers from their sum and their product.\n"
    "  --mute     no beeps\n"
    "  --set N    the same exercises as everyone given N (0 to 86399), in place of the clock's\n"
    "  --sheet F  write the exercises of level L (1 to 4), count N (1 to 40; at most 20 at\n"
    "             level 1 and 18 at level 3) and set N, each problem once, with their answers,\n"
    "             as a page F to print from a browser (the worksheet page's own, byte for\n"
    "             byte), and exit; F - writes the page to standard output\n"
    "  --form F   the sheet's exercises as expression (x^2 + 5x + 6, unless told) or\n"
    "             sum-product (the sum and the product, as the drill shows them)\n"
    "  --per-page P  10 or 20 exercises to a page (20 unless told)\n"
    "  --missed M a sheet of a round's missed exercises, each problem once, in place of\n"
    "             --count and --set: M last takes the last round kept with --answers (and\n"
    "             its level); M a list needs --level L: each exercise p,q,a,b as the drill\n"
    "             shows it, joined by ; (\"-0.6,0.09,-0.3,-0.3;5,6,2,3\"), as the worksheet\n"
    "             page's address carries it, at most 40 different problems\n"
    "  --answers  type the two numbers at the hint line (Space to the second, Enter to\n"
    "             submit; Enter alone is \"I don't know\"): each is marked, the strip under the\n"
    "             picture shows the round's progress, its end prints the round's result line,\n"
    "             and the round is kept in the user's data folder\n"
    "  --record F write the kept rounds as a page F (- for standard output), and exit\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "In the window: 1 to 4 choose a level at the menu; F11 or Alt+Enter switches between the\n"
    "window and the full screen; closing the window ends the drill.\n";

namespace {

using Problem = std::optional<std::string>;

// `text` as a message quotes it: at most `max_bytes` bytes (whole characters), "..." after the
// closing quote when cut, control characters as "?".
std::string quoted(std::string_view text, std::size_t max_bytes) {
  // The limit counts the bytes of the text as given, since the cut comes before host::printable.
  // The walk back below keeps UTF-8 characters whole: with a limit of 20 and seven three-byte
  // characters (21 bytes), bytes 20 and 19 continue the seventh, so the end moves to its lead byte
  // at 18 and six characters remain.
  std::size_t end = std::min(text.size(), max_bytes);
  // When nothing is cut, end equals the size and text[end] must not be read, so the size test
  // comes before the byte test.
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  std::string out = "\"";
  out += host::printable(text.substr(0, end));
  // Compared with the full size, so the dots also appear when the walk back shortened the text
  // further.
  out += end < text.size() ? "\"..." : "\"";
  return out;
}

// A whole number in ASCII digits, with a "-" before it or not, or nothing.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  // from_chars skips no spaces and takes no "+". Empty text and a number too large for int come
  // back as an error, and "12x" stops at the x, short of the end, so all of these give nothing.
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A number for a sheet's option, or the problem with its text.
Problem sheet_number(std::string_view name, const std::string& value, std::optional<int>& into) {
  // No range is checked here: "-3" is stored as a number, and the finished request goes to
  // sheet::problem in check_together.
  into = whole_number(value);
  if (!into) return std::string(name) + " takes a whole number, not " + quoted(value, 20);
  return std::nullopt;
}

// One row of the table. apply is a plain function pointer, so a row's lambda can capture nothing
// and works only through the CommandLine it is given. An option without a value gets an empty
// string.
struct Option {
  std::string_view name;
  bool takes_value;
  // Sets what the option says; the problem with its value, or nothing.
  Problem (*apply)(CommandLine& line, const std::string& value);
};

// Rows that return std::nullopt or a message must spell out -> Problem, because the lambda's
// deduced type would not match apply. The rows that return sheet_number's result already have that
// type.
constexpr Option kOptions[] = {
    {"--mute", false,
     [](CommandLine& line, const std::string&) -> Problem {
       line.mute = true;
       return std::nullopt;
     }},
    {"--set", true,
     [](CommandLine& line, const std::string& value) -> Problem {
       line.set = sheet::parse_set(value);
       if (line.set) return std::nullopt;
       return "--set takes a whole number from 0 to 86399, not " + quoted(value, 20);
     }},
    {"--sheet", true,
     [](CommandLine& line, const std::string& value) -> Problem {
       // An empty argument is still an argument, so it passes the "needs a value" test of
       // parse_command_line and has to be refused here.
       if (value.empty()) return "--sheet needs a file, or - for standard output";
       line.sheet = value;
       return std::nullopt;
     }},
    {"--level", true,
     [](CommandLine& line, const std::string& value) {
       return sheet_number("--level", value, line.level);
     }},
    {"--count", true,
     [](CommandLine& line, const std::string& value) {
       return sheet_number("--count", value, line.count);
     }},
    {"--form", true,
     [](CommandLine& line, const std::string& value) -> Problem {
       line.form = sheet::parse_form(value);
       if (line.form) return std::nullopt;
       return "--form takes expression or sum-product, not " + quoted(value, 20);
     }},
    {"--per-page", true,
     [](CommandLine& line, const std::string& value) -> Problem {
       line.per_page = whole_number(value);
       // An empty optional equals no number, so text that is not a number and a number such as 15
       // both fall through to the message.
       if (line.per_page == 10 || line.per_page == 20) return std::nullopt;
       return "--per-page takes 10 or 20, not " + quoted(value, 20);
     }},
    {"--missed", true,
     [](CommandLine& line, const std::string& value) -> Problem {
       if (value.empty()) return "--missed needs last or a list of exercises";
       // Only the text is kept, because reading a list needs the level and --level may come later
       // on the command line.
       line.missed = value;
       return std::nullopt;
     }},
    {"--answers", false,
     [](CommandLine& line, const std::string&) -> Problem {
       line.answers = true;
       return std::nullopt;
     }},
    {"--record", true,
     [](CommandLine& line, const std::string& value) -> Problem {
       if (value.empty()) return "--record needs a file, or - for standard output";
       line.record = value;
       return std::nullopt;
     }},
    {"--help", false,
     [](CommandLine& line, const std::string&) -> Problem {
       line.help = true;
       return std::nullopt;
     }},
    {"-h", false,
     [](CommandLine& line, const std::string&) -> Problem {
       // A row of its own, so -h and --help together do not count as the same option given twice.
       line.help = true;
       return std::nullopt;
     }},
    {"--version", false,
     [](CommandLine& line, const std::string&) -> Problem {
       line.version = true;
       return std::nullopt;
     }},
};

// What the options ask for together: a sheet needs all three of its numbers, and they are only
// for a sheet.
Problem check_together(const CommandLine& line) {
  // Help and version excuse a wrong combination but not a wrong value: "--help --count 5" passes,
  // while "--help --count x" was already refused when its value was read.
  if (line.help || line.version) return std::nullopt;
  if (line.record && line.sheet) return "--record and --sheet each write a page of their own";
  if (line.sheet && line.missed) {
    if (line.count || line.set) return "--missed takes the place of --count and --set";
    if (*line.missed == kLastRound) {
      if (line.level) return "--missed last takes the level of the round";
      // The round is not read yet, so a count of 1 and, through sheet_request, a level of 1 stand
      // in for its own. This checks the rest of the request before the records file is opened.
      return sheet::problem(sheet_request(line, 1));
    }
    // Must come before the list is read, which dereferences the level. The missed sheet in
    // main.cpp also relies on it and takes the level without a test.
    if (!line.level) return "--missed with a list needs --level";
    const sheet::ListRead read = sheet::read_list(*line.level, *line.missed);
    if (read.problem) return "--missed: " + *read.problem;
    // The count is the number of exercises read from the list, so the request checked here has the
    // size of the sheet to be made.
    return sheet::problem(sheet_request(line, static_cast<int>(read.exercises.size())));
  }
  if (line.sheet) {
    // Tests whether each was given, not its value, so "--set 0" counts as present.
    if (!line.level || !line.count || !line.set) {
      return "--sheet needs --level, --count and --set";
    }
    return sheet::problem(sheet_request(line));
  }
  if (line.missed) return "--missed belongs to --sheet";
  // --set is not named here because without a sheet it chooses the exercises of the drill in the
  // window.
  if (line.level || line.count || line.form || line.per_page) {
    return "--level, --count, --form and --per-page belong to --sheet";
  }
  return std::nullopt;
}

}  // namespace

// The count parameter matters only with --missed; otherwise the command line's own --count is used
// and the parameter is ignored.
sheet::Request sheet_request(const CommandLine& line, int count) {
  if (line.missed) {
    // A missed sheet's level is the round's, taken when the round is read.
    return {line.level.value_or(1),     count, 0, line.form.value_or(sheet::Form::expression),
            line.per_page.value_or(20), true};
  }
  // The zeros fill in for options not given. For a sheet without --missed, check_together has
  // already required all three numbers, so they do not reach a page.
  return {line.level.value_or(0), line.count.value_or(0), line.set.value_or(0),
          line.form.value_or(sheet::Form::expression), line.per_page.value_or(20)};
}

// Options are applied as they are read, so after a refusal the line still holds those before the
// faulty one and should not be used.
Problem parse_command_line(int argc, const char* const* argv, CommandLine& line) {
  std::vector<std::string_view> seen;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      if (o.name == arg) option = &o;
    }
    // Everything else is refused: a window program started from a menu has no use for stray
    // arguments, and a typo should not pass unseen.
    if (option == nullptr) return "unknown option " + quoted(arg, 80);
    // Only option names are remembered, so a value that repeats earlier text is no duplicate.
    for (const std::string_view before : seen) {
      if (before == arg) return std::string(arg) + " is given twice";
    }
    seen.push_back(arg);
    std::string value;
    if (option->takes_value) {
      // Checked before the index moves on, which keeps the read below within argv.
      if (i + 1 == argc) return std::string(arg) + " needs a value";
      // The next argument is the value whatever it looks like: "--sheet --mute" names a file
      // "--mute" and leaves the sound on. The extra step keeps the loop from reading the value as
      // an option.
      value = argv[++i];
    }
    if (Problem problem = option->apply(line, value)) return problem;
  }
  // Runs once every option is in, so their order on the command line does not matter to these
  // rules.
  return check_together(line);
}

}  // namespace desktop
