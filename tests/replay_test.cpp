// factor-drill-replay as a program: its arguments, its JSON lines, its PNGs and its exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "runtime/sjis.h"

namespace {

#ifdef _WIN32
// Windows' own names for a pipe from a command, which cmd.exe runs, and for the process id. The
// pipe is read in binary mode, so that the tool's output arrives byte for byte, and cmd.exe,
// which drops the first and the last quote of its command, is given the whole quoted once more.
FILE* open_command(const std::string& command) {
  return _popen(("\"" + command + "\"").c_str(), "rb");
}
// _pclose gives the command's exit code itself.
int close_command(FILE* pipe) { return _pclose(pipe); }
int process_id() { return _getpid(); }
constexpr char kNoStandardError[] = " 2>NUL";
#else
FILE* open_command(const std::string& command) { return popen(command.c_str(), "r"); }
int close_command(FILE* pipe) {
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
int process_id() { return getpid(); }
constexpr char kNoStandardError[] = " 2>/dev/null";
#endif

struct Replayed {
  int status = -1;
  std::vector<std::string> lines;
};

Replayed replay(const std::string& args) {
  Replayed run;
  const std::string command =
      "\"" + std::string(FACTOR_DRILL_REPLAY) + "\" " + args + kNoStandardError;
  FILE* pipe = open_command(command);
  if (!pipe) return run;
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  run.status = close_command(pipe);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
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

TEST(ReplayTest, KeysFileAndPictures) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("replay-test-" + std::to_string(process_id()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream keys(dir / "keys");
    keys << "1\n 1 {Enter}\n\tx\n";
  }
  const Replayed r = replay("--clock 7 --png " + dir.string() + " --keys-file " + (dir / "keys").string());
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
      "{Close}",                                    // menu
      "1 {Close}",                                  // count input, empty
      "1 1 {BS} 2 {Close}",                         // count input, typing
      "1 0 {Enter} {Close}",                        // count input, asked again
      "4 2 {Enter} {Close}",                        // hint line
      "3 2 {Enter} x {Close}",                      // continue prompt
      "2 1 {Enter} x x {Close}",                    // end prompt
      "1 1 {Enter} x x 9 {Close}",                  // the menu again
  };
  for (const char* keys : scripts) {
    const Replayed r = replay(std::string("--final --clock 100 ") + keys);
    EXPECT_EQ(r.status, 0) << keys;
    ASSERT_FALSE(r.lines.empty()) << keys;
    EXPECT_EQ(r.lines.back(), "{\"end\": \"exit\", \"code\": 0}") << keys;
  }
}

}  // namespace
