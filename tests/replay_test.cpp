// factor-drill-replay as a program: its arguments, its JSON lines, its PNGs and its exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/snapshot.h"
#include "runtime/sjis.h"

namespace {

struct Replayed {
  int status = -1;
  std::vector<std::string> lines;
  std::string err;  // standard error, when run through shell()
};

// A folder of its own for a test's files, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("replay-test-" + std::to_string(getpid()) + "-" + std::to_string(count_++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string str() const { return path_.string(); }

 private:
  static inline int count_ = 0;
  std::filesystem::path path_;
};

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a bash command line in which $R is the replay tool; its standard output is read, its
// standard error kept in `err` unless the command sends it elsewhere itself.
Replayed shell(const std::string& command_line) {
  Replayed run;
  TempDir dir;
  const std::string err_path = dir / "stderr";
  const std::string script = "R=" + std::string(FACTOR_DRILL_REPLAY) + "; " + command_line;
  std::ofstream(dir / "script") << script;
  const std::string command = "bash " + (dir / "script") + " 2>" + err_path;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  run.err = read_all(err_path);
  return run;
}

Replayed replay(const std::string& args) {
  return shell("$R " + args);
}

// The JSON string values of the array named `key`, unescaped enough for rows and colours.
std::vector<std::string> string_array(const std::string& json, const std::string& key) {
  std::vector<std::string> out;
  std::size_t pos = json.find("\"" + key + "\": [");
  if (pos == std::string::npos) return out;
  pos = json.find('[', pos) + 1;
  while (json[pos] != ']') {
    pos = json.find('"', pos) + 1;
    std::string value;
    for (; json[pos] != '"'; ++pos) {
      if (json[pos] == '\\') ++pos;
      value += json[pos];
    }
    out.push_back(value);
    ++pos;
    while (json[pos] == ',' || json[pos] == ' ') ++pos;
  }
  return out;
}

TEST(ReplayTest, EveryWaitIsOneJsonLine) {
  const Replayed r = replay("--clock 100 3 2 {Enter} x x 9 1 1 {Enter} x x 1");
  ASSERT_EQ(r.status, 0);
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines.back(), "{\"end\": \"exit\", \"code\": 0}");
  for (std::size_t i = 0; i + 1 < r.lines.size(); ++i) {
    const std::string& line = r.lines[i];
    EXPECT_EQ(line.rfind("{\"wait\": " + std::to_string(i + 1) + ", \"mode\": \"", 0), 0u) << line;
    EXPECT_EQ(line.find("\"palette\""), i == 0 ? line.find("\"palette\"") : std::string::npos);
    const std::vector<std::string> rows = string_array(line, "rows");
    const std::vector<std::string> colors = string_array(line, "colors");
    ASSERT_EQ(rows.size(), 25u);
    ASSERT_EQ(colors.size(), 25u);
    for (int row = 0; row < 25; ++row) {
      EXPECT_EQ(sjis::from_utf8(rows[row]).size(), 80u) << "wait " << i + 1 << " row " << row;
      EXPECT_EQ(colors[row].size(), 80u);
    }
  }
  EXPECT_EQ(string_array(r.lines[0], "palette").size(), 16u);
  EXPECT_NE(r.lines[1].find("\"mode\": \"line\""), std::string::npos);
}

TEST(ReplayTest, FinalKeysAndUsage) {
  const Replayed final_only = replay("--final --clock 5 1 1 {Enter} x");
  EXPECT_EQ(final_only.status, 3);
  ASSERT_EQ(final_only.lines.size(), 2u);
  EXPECT_EQ(final_only.lines[0].rfind("{\"wait\": 5, ", 0), 0u);
  EXPECT_NE(final_only.lines[0].find("\"palette\""), std::string::npos);
  EXPECT_EQ(final_only.lines[1], "{\"end\": \"keys\"}");

  const Replayed closed = replay("1 {Close}");
  EXPECT_EQ(closed.status, 0);
  EXPECT_EQ(closed.lines.back(), "{\"end\": \"exit\", \"code\": 0}");

  for (const char* wrong : {"--clock", "--clock x", "--clock 90000", "--bogus", "{Nope}",
                            "--keys-file /nonexistent/keys"}) {
    EXPECT_EQ(replay(wrong).status, 2) << wrong;
  }
}

// Every wait names the prompt it belongs to, --final's last one too, right after its beeps.
TEST(ReplayTest, EveryWaitNamesItsPrompt) {
  const std::string keys = " --clock 100 5 1 0 {Enter} 1 {Enter} x x 7 9";
  const Replayed r = replay(keys);
  ASSERT_EQ(r.status, 3);
  const std::vector<std::string> expected = {"menu", "menu",     "count", "count", "count", "count",
                                             "hint", "continue", "end",   "end",   "menu"};
  ASSERT_EQ(r.lines.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string beeps = "\"beeps\": ";
    const std::size_t at = r.lines[i].find(beeps);
    ASSERT_NE(at, std::string::npos);
    const std::size_t field = r.lines[i].find(", ", at);
    EXPECT_EQ(r.lines[i].substr(field, 14 + expected[i].size()),
              ", \"prompt\": \"" + expected[i] + "\"")
        << r.lines[i].substr(0, 80);
  }
  const Replayed last = replay("--final" + keys);
  ASSERT_EQ(last.lines.size(), 2u);
  EXPECT_NE(last.lines[0].find(", \"prompt\": \"menu\", "), std::string::npos);
}

// --reading adds the screen in words to every wait, --final's one included, and nothing else: the
// line without the field is the line of a run without the option.
TEST(ReplayTest, ReadingAddsTheScreenInWords) {
  const std::string keys = " --clock 100 1 2 {Enter}";
  const Replayed plain = replay(keys);
  const Replayed read = replay("--reading" + keys);
  ASSERT_EQ(read.status, 3);
  ASSERT_EQ(read.lines.size(), plain.lines.size());
  for (std::size_t i = 0; i + 1 < read.lines.size(); ++i) {
    const std::string& line = read.lines[i];
    const std::size_t from = line.find(", \"reading\": [");
    ASSERT_NE(from, std::string::npos) << line;
    const std::size_t to = line.find("], \"rows\"", from);
    ASSERT_NE(to, std::string::npos) << line;
    EXPECT_EQ(line.substr(0, from) + line.substr(to + 1), plain.lines[i]);
    EXPECT_EQ(plain.lines[i].find("\"reading\""), std::string::npos);
  }
  const std::vector<std::string> menu = string_array(read.lines[0], "reading");
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0], "因数分解の練習");
  EXPECT_EQ(string_array(read.lines[1], "reading"),
            std::vector<std::string>{"演習する回数を入力して下さい。"});
  EXPECT_EQ(string_array(read.lines[2], "reading"),
            (std::vector<std::string>{"演習する回数を入力して下さい。", "2"}));
  const Replayed last = replay("--final --reading" + keys);
  ASSERT_EQ(last.lines.size(), 2u);
  EXPECT_EQ(string_array(last.lines[0], "reading"), string_array(read.lines.end()[-2], "reading"));
}

TEST(ReplayTest, KeysFileAndPictures) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("replay-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream keys(dir / "keys");
    keys << "1\n 1 {Enter}\n\tx\n";
  }
  const Replayed r =
      replay("--clock 7 --png " + dir.string() + " --keys-file " + (dir / "keys").string());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.lines.size(), 6u);  // menu, count twice, hint, continue, then the end line
  for (int n = 1; n <= 5; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "wait-%04d.png", n);
    std::ifstream png(dir / name, std::ios::binary);
    ASSERT_TRUE(png) << name;
    std::string head(24, '\0');
    png.read(head.data(), 24);
    EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // IHDR: width 640, height 500.
    EXPECT_EQ(head.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xf4", 8));
  }
  std::filesystem::remove_all(dir);
}

// A close request at every kind of wait ends the process itself with exit code 0; in the
// sanitize build the leak checker runs as it exits, so nothing may be left allocated either.
TEST(ReplayTest, CloseAtEveryKindOfWaitEndsTheProcessWithCodeZero) {
  const char* scripts[] = {
      "{Close}",                    // menu
      "1 {Close}",                  // count input, empty
      "1 1 {BS} 2 {Close}",         // count input, typing
      "1 0 {Enter} {Close}",        // count input, asked again
      "4 2 {Enter} {Close}",        // hint line
      "3 2 {Enter} x {Close}",      // continue prompt
      "2 1 {Enter} x x {Close}",    // end prompt
      "1 1 {Enter} x x 9 {Close}",  // the menu again
  };
  for (const char* keys : scripts) {
    const Replayed r = replay(std::string("--final --clock 100 ") + keys);
    EXPECT_EQ(r.status, 0) << keys;
    ASSERT_FALSE(r.lines.empty()) << keys;
    EXPECT_EQ(r.lines.back(), "{\"end\": \"exit\", \"code\": 0}") << keys;
  }
}

// The keys of a whole exercise and the end prompt, which end the drill with exit code 0.
constexpr char kOneExercise[] = "1 1 {Enter}\nx x x 1\n";

// Every kind of file plays the same keys, read once as a stream: the output is the regular
// file's, line for line.
TEST(ReplayTest, KeyFilesOfEveryKindPlayTheirKeys) {
  TempDir dir;
  std::ofstream(dir / "keys") << kOneExercise;
  const std::string keys = "printf '" + std::string(kOneExercise) + "'";
  const Replayed want = shell("$R --clock 9 --keys-file " + (dir / "keys"));
  ASSERT_EQ(want.status, 0) << want.err;
  ASSERT_EQ(want.lines.back(), "{\"end\": \"exit\", \"code\": 0}");
  const struct {
    const char* kind;
    std::string command;
  } cases[] = {
      {"standard input as /dev/stdin", keys + " | $R --clock 9 --keys-file /dev/stdin"},
      {"standard input as -", keys + " | $R --clock 9 --keys-file -"},
      {"a process substitution", "$R --clock 9 --keys-file <(" + keys + ")"},
      // The writer holds nothing of the test's pipes, so that it cannot keep the test waiting.
      {"a FIFO", "mkfifo " + (dir / "fifo") + "; { " + keys + " > " + (dir / "fifo") +
                     "; } >/dev/null 2>&1 & $R --clock 9 --keys-file " + (dir / "fifo")},
      {"a pipe that writes slowly",
       "{ printf '1 1 '; sleep 0.2; printf '{Enter} x x'; sleep 0.2; printf ' x 1'; } | "
       "$R --clock 9 --keys-file -"},
  };
  for (const auto& c : cases) {
    const Replayed r = shell(c.command);
    EXPECT_EQ(r.status, 0) << c.kind << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.kind;
    EXPECT_EQ(r.lines, want.lines) << c.kind;
  }
}

// A file that cannot give keys is refused with a message naming the problem and its place, with
// exit status 2, whatever its kind; a problem found late stops the run there with an end line.
TEST(ReplayTest, KeyFilesThatAreRefused) {
  TempDir dir;
  std::filesystem::create_directories(dir / "folder");
  std::ofstream(dir / "nul", std::ios::binary) << std::string("1 1\n{Enter} x\0x\n", 16);
  std::ofstream(dir / "latin1", std::ios::binary) << "1 2 {Enter}\nx caf\xe9\n";
  std::ofstream(dir / "long") << "1 " << std::string(4097, '1') << "\n";
  std::ofstream(dir / "longest") << "1 " << std::string(4096, '1') << "\n";
  const struct {
    std::string command;
    std::string message;  // on standard error and, for a late problem, in the end line
    bool late;            // found after the run began
  } cases[] = {
      {"$R --keys-file " + (dir / "folder"), dir / "folder" + " is a folder, not a key file",
       false},
      {"$R --keys-file " + (dir / "missing"), "cannot read " + (dir / "missing"), false},
      {"$R --keys-file " + (dir / "nul"), dir / "nul" + " is not a text file: a NUL byte on line 2",
       true},
      {"$R --keys-file /dev/zero", "/dev/zero is not a text file: a NUL byte on line 1", true},
      {"$R --keys-file " + (dir / "latin1"),
       dir / "latin1" + " is not a UTF-8 text file: line 2, token 2 (caf\\xe9)", true},
      {"$R --keys-file " + (dir / "long"),
       dir / "long" + ": line 1, token 2: a token longer than 4096 bytes", true},
      {"head -c 20000000 /dev/zero | tr '\\0' 7 | $R --keys-file -",
       "standard input: line 1, token 1: a token longer than 4096 bytes", true},
      {"{ printf '1 1 {Enter}\\n'; for i in 1 2 3 4 5; do echo x; done; echo '9 {Foo}'; } | "
       "$R --keys-file /dev/stdin",
       "/dev/stdin: line 7, token 2: unknown key {Foo}", true},
  };
  for (const auto& c : cases) {
    for (const char* mode : {"", " --final"}) {
      const Replayed r = shell(c.command + mode);
      EXPECT_EQ(r.status, 2) << c.command << mode;
      EXPECT_EQ(r.err.rfind("factor-drill-replay: " + c.message, 0), 0u)
          << c.command << mode << "\n"
          << r.err;
      EXPECT_NE(r.err.find("usage:"), std::string::npos) << c.command;
      if (!c.late) {
        EXPECT_TRUE(r.lines.empty()) << c.command;
        continue;
      }
      ASSERT_GE(r.lines.size(), 2u) << c.command << mode;
      const std::string message = headless::json_string(c.message);
      EXPECT_EQ(
          r.lines.back().rfind(
              "{\"end\": \"error\", \"message\": " + message.substr(0, message.size() - 1), 0),
          0u)
          << r.lines.back();
      EXPECT_EQ(r.lines[r.lines.size() - 2].rfind("{\"wait\": ", 0), 0u) << c.command << mode;
    }
  }
  // A token of the longest length is played.
  // On the command line, the argument's place.
  const Replayed argument = replay("--clock 1 1 {Nope}");
  EXPECT_EQ(argument.status, 2);
  EXPECT_EQ(argument.err.rfind("factor-drill-replay: argument 4: unknown key {Nope}\nusage:", 0),
            0u)
      << argument.err;
  EXPECT_TRUE(argument.lines.empty());
  const Replayed longest = shell("$R --final --keys-file " + (dir / "longest"));
  EXPECT_EQ(longest.status, 3) << longest.err;
  EXPECT_EQ(longest.lines.back(), "{\"end\": \"keys\"}");
}

// --clock takes plain decimals only, as the drill's clock holds them: -0 is 0, and what is not a
// plain decimal or rounds out of 0 <= t < 86400 as a single is refused with the reason.
TEST(ReplayTest, ClockTextsArePlainDecimalsOfTheDay) {
  const auto board = [](const std::string& clock) {
    return replay("--final --clock " + clock + " 1 1 {Enter}");
  };
  const struct {
    const char* clock;
    const char* same_as;
  } same[] = {{"-0", "0"}, {"-0.0", "0"}, {"0.", "0"}, {".5", "0.5"}, {"86399.99", "86399.99"}};
  for (const auto& c : same) {
    const Replayed got = board(c.clock);
    EXPECT_EQ(got.status, 3) << c.clock << ": " << got.err;
    EXPECT_EQ(got.lines, board(c.same_as).lines) << c.clock;
  }
  EXPECT_NE(board("0").lines, board("1").lines);

  const struct {
    std::string clock;
    std::string reason;
  } refused[] = {
      {"0x1p4", "as a plain decimal, 0 to 86399 (12 or 12.5), not \"0x1p4\""},
      {"' 0'", "as a plain decimal, 0 to 86399 (12 or 12.5), not \" 0\""},
      {"1e3", "as a plain decimal"},
      {"inf", "as a plain decimal"},
      {"+5", "as a plain decimal"},
      {".", "as a plain decimal"},
      {"''", "as a plain decimal"},
      {"86399.999",
       "0 to 86399, not \"86399.999\", which the drill's clock (a single) holds as 86400"},
      {"86400", "0 to 86399, not \"86400\""},
      {"-1", "0 to 86399, not \"-1\""},
      {"-0.00000000000000000000000000000000000000000000001",
       "0 to 86399, not \"-0.00000000000000000..."},
  };
  for (const auto& c : refused) {
    const Replayed got = board(c.clock);
    EXPECT_EQ(got.status, 2) << c.clock;
    EXPECT_NE(got.err.find("factor-drill-replay: --clock takes seconds since midnight"),
              std::string::npos)
        << c.clock << ": " << got.err;
    EXPECT_NE(got.err.find(c.reason), std::string::npos) << c.clock << ": " << got.err;
    EXPECT_TRUE(got.lines.empty()) << c.clock;
  }
}

// Paths are named in messages with their control characters as "?": no escape sequence of a
// file's name reaches the terminal.
TEST(ReplayTest, ControlCharactersOfAPathAreShownAsQuestionMarks) {
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--keys-file $'/nonexistent/\\e]0;X\\a'", "cannot read /nonexistent/?]0;X?: "},
      {"--png $'/nonexistent/\\e]0;X\\a' 1", "cannot write /nonexistent/?]0;X?/wait-0001.png: "},
  };
  for (const auto& c : cases) {
    const Replayed r = replay(c.args);
    EXPECT_NE(r.err.find("factor-drill-replay: " + c.message), std::string::npos) << c.args << "\n"
                                                                                  << r.err;
    EXPECT_EQ(r.err.find_first_of("\x1b\a"), std::string::npos) << c.args;
  }
}

TEST(ReplayTest, AnOptionGivenTwiceIsRefused) {
  TempDir dir;
  std::ofstream(dir / "keys") << "1";
  const std::string keys = dir / "keys";
  const std::string cases[] = {"--keys-file " + keys + " --keys-file " + keys,
                               "--clock 1 --clock 2", "--png " + dir.str() + " --png /tmp",
                               "--final 1 --final", "--help --help"};
  for (const std::string& args : cases) {
    const Replayed r = replay(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(" is given twice\nusage:"), std::string::npos) << args << "\n" << r.err;
    EXPECT_TRUE(r.lines.empty()) << args;
  }
}

// A write that fails or is cut short ends with exit status 4 and a message, never 0.
TEST(ReplayTest, FailedWritesGiveStatusFourAndAMessage) {
  TempDir dir;
  const std::string out = dir / "out";
  const struct {
    std::string command;
    std::string message;  // what standard error starts with
  } cases[] = {
      {"$R --clock 1 1 1 {Enter} x x x 1 >/dev/full",
       "factor-drill-replay: cannot write the output: No space left on device"},
      {"$R --final --clock 1 1 1 {Enter} x x x 1 >/dev/full",
       "factor-drill-replay: cannot write the output: No space left on device"},
      {"$R --help >/dev/full", "factor-drill-replay: cannot write the output"},
      // A disk that fills up half-way through the output: a file-size limit of 16 KB.
      {"trap '' XFSZ; ulimit -f 16; $R --clock 1 1 1 {Enter} x x x 2 >" + out,
       "factor-drill-replay: cannot write the output: File too large"},
      {"$R --clock 1 --png " + (dir / "missing") + " 1 1 {Enter}",
       "factor-drill-replay: cannot write " + (dir / "missing") + "/wait-0001.png"},
      {"$R --final --clock 1 --png " + (dir / "missing") + " 1 {Close}",
       "factor-drill-replay: cannot write " + (dir / "missing") + "/wait-0002.png"},
  };
  for (const auto& c : cases) {
    const Replayed r = shell(c.command);
    EXPECT_EQ(r.status, 4) << c.command << "\n" << r.err;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.command << "\n" << r.err;
  }
  // Where standard output still works, a picture that cannot be written ends the lines.
  const Replayed png = shell("$R --clock 1 --png " + (dir / "missing") + " 1 1 {Enter}");
  ASSERT_EQ(png.lines.size(), 2u);
  EXPECT_EQ(png.lines[1], "{\"end\": \"error\", \"message\": \"cannot write " + (dir / "missing") +
                              "/wait-0001.png: No such file or directory\"}");
  // Standard error that cannot be written turns a usage message's status into 4 as well.
  EXPECT_EQ(shell("$R --bogus 2>/dev/full").status, 4);
  EXPECT_EQ(shell("$R --clock 1 1 1 {Enter} x x x 1 2>/dev/full").status, 0);
}

}  // namespace
