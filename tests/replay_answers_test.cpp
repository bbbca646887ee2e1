// factor-drill-replay --answers: the two numbers typed at the hint line in every way a learner
// writes them, marked against the drill's pair, and the round's score and missed list at its end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the replay tool with `args` and the key tokens `keys`, given through a key file; returns
// its standard output's lines.
std::vector<std::string> replay(const std::string& args, const std::vector<std::string>& keys,
                                int* status = nullptr) {
  static int runs = 0;
  const std::string path = testing::TempDir() + "answers-keys-" + std::to_string(getpid()) + "-" +
                           std::to_string(runs++);
  {
    std::ofstream file(path);
    for (const std::string& k : keys) file << k << "\n";
  }
  const std::string command =
      std::string(FACTOR_DRILL_REPLAY) + " " + args + " --keys-file " + path + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  for (std::size_t n; pipe && (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int s = pipe ? pclose(pipe) : -1;
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  std::remove(path.c_str());
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first match's groups of `pattern` in `line`; empty when it does not match.
std::vector<std::string> find(const std::string& line, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(line, m, std::regex(pattern))) return {};
  return std::vector<std::string>(m.begin() + 1, m.end());
}

bool is_prompt(const std::string& line, const std::string& prompt) {
  return line.find("\"prompt\": \"" + prompt + "\"") != std::string::npos;
}

using Pair = std::array<std::string, 2>;

// The pairs of a round of `count` at `level`, as the answer shows them, played without answer mode.
std::vector<Pair> pairs_of(int level, int count, int clock) {
  std::vector<std::string> keys = {std::to_string(level), std::to_string(count), "{Enter}"};
  for (int i = 0; i < 2 * count; ++i) keys.push_back("x");
  keys.push_back("1");
  std::vector<Pair> out;
  for (const std::string& line : replay("--reading --clock " + std::to_string(clock), keys)) {
    if (!is_prompt(line, "continue")) continue;
    const std::vector<std::string> pair = find(line, "\"([^\" ]+) と ([^\" ]+)\"");
    if (pair.size() == 2) out.push_back({pair[0], pair[1]});
  }
  return out;
}

// One way of answering: the key tokens for a pair, and whether it is right and given up.
struct Form {
  std::string name;
  std::function<std::vector<std::string>(const Pair&)> keys;
  bool right;
  bool gave_up = false;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// "0.3" as ".3", "-0.3" as "-.3"; whole numbers as they are.
std::string without_zero(const std::string& n) {
  if (n.rfind("0.", 0) == 0) return n.substr(1);
  if (n.rfind("-0.", 0) == 0) return "-" + n.substr(2);
  return n;
}

// A sign on a positive number, a zero after a decimal's last digit: "+0.30", "-0.30", "+3".
std::string signed_long(const std::string& n) {
  const std::string s = n[0] == '-' ? n : "+" + n;
  return n.find('.') != std::string::npos ? s + "0" : s;
}

std::string negated(const std::string& n) {
  return n[0] == '-' ? n.substr(1) : "-" + n;
}

std::string full_width(const std::string& n) {
  std::string out;
  for (const char c : n) {
    if (c >= '0' && c <= '9') {
      out += "\xEF\xBC";
      out += static_cast<char>(0x90 + (c - '0'));  // U+FF10 to U+FF19
    } else {
      out += c == '-' ? "－" : c == '.' ? "．" : c == ',' ? "，" : std::string(1, c);
    }
  }
  return out;
}

const std::vector<Form>& forms() {
  static const std::vector<Form> list = {
      {"as shown",
       [](const Pair& p) {
         return std::vector<std::string>{p[0] + "," + p[1], "{Enter}"};
       },
       true},
      {"swapped",
       [](const Pair& p) {
         return std::vector<std::string>{p[1] + "," + p[0], "{Enter}"};
       },
       true},
      {"no zero before the point",
       [](const Pair& p) {
         return std::vector<std::string>{without_zero(p[0]), "{Space}", without_zero(p[1]),
                                         "{Enter}"};
       },
       true},
      {"signed, a zero after",
       [](const Pair& p) {
         return std::vector<std::string>{signed_long(p[0]), "{Tab}", signed_long(p[1]), "{Enter}"};
       },
       true},
      {"minus sign U+2212",
       [](const Pair& p) {
         return std::vector<std::string>{replaced(p[0] + "," + p[1], "-", "−"), "{Enter}"};
       },
       true},
      {"full width",
       [](const Pair& p) {
         return std::vector<std::string>{full_width(p[0] + "," + p[1]), "{Enter}"};
       },
       true},
      {"Backspace across the two numbers",
       [](const Pair& p) {
         return std::vector<std::string>{"9,9",    "{BS}", "{BS}", "{BS}", p[0] + "," + p[1],
                                         "{Enter}"};
       },
       true},
      {"the second's sign wrong",
       [](const Pair& p) {
         return std::vector<std::string>{p[0] + "," + negated(p[1]), "{Enter}"};
       },
       false},
      {"わからない", [](const Pair&) { return std::vector<std::string>{"{GiveUp}"}; }, false, true},
      {"Enter on an empty entry", [](const Pair&) { return std::vector<std::string>{"{Enter}"}; },
       false, true},
      {"one number",
       [](const Pair& p) {
         return std::vector<std::string>{p[0], "{Enter}"};
       },
       false},
  };
  return list;
}

// A round in which the exercises are answered in each form in turn: every continue wait carries
// its mark, and the end prompt the round's score and its missed exercises, in order.
void play_round(int level, int clock) {
  const int count = static_cast<int>(forms().size());
  const std::vector<Pair> pairs = pairs_of(level, count, clock);
  ASSERT_EQ(pairs.size(), static_cast<std::size_t>(count));
  std::vector<std::string> keys = {std::to_string(level), std::to_string(count), "{Enter}"};
  for (int i = 0; i < count; ++i) {
    for (const std::string& k : forms()[i].keys(pairs[i])) keys.push_back(k);
    keys.push_back("x");
  }
  keys.push_back("1");
  int status = -1;
  const std::vector<std::string> lines =
      replay("--answers --reading --clock " + std::to_string(clock), keys, &status);
  EXPECT_EQ(status, 0);
  int place = 0;
  int right = 0;
  std::vector<int> missed;
  std::string end;
  for (const std::string& line : lines) {
    if (is_prompt(line, "end")) end = line;
    if (!is_prompt(line, "continue")) continue;
    ASSERT_LT(place, count);
    const Form& form = forms()[place];
    SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(place + 1) + ": " +
                 form.name + " for " + pairs[place][0] + " と " + pairs[place][1]);
    ++place;
    // The answer the drill shows is the pair; the mark is the host's.
    EXPECT_NE(line.find("\"" + pairs[place - 1][0] + " と " + pairs[place - 1][1] + "\""),
              std::string::npos);
    EXPECT_EQ(find(line, "\"mark\": \"([^\"]*)\"").at(0), form.right ? "○" : "×");
    EXPECT_EQ(find(line, "\"gave_up\": (\\w+)").at(0), form.gave_up ? "true" : "false");
    if (form.right) {
      ++right;
    } else {
      missed.push_back(place);
    }
    const std::vector<std::string> score =
        find(line,
             "\"score\": \\{\"place\": (\\d+), \"count\": (\\d+), \"progress\": \"([^\"]*)\", "
             "\"right\": (\\d+), \"wrong\": (\\d+)\\}");
    ASSERT_EQ(score.size(), 5u);
    EXPECT_EQ(score[0], std::to_string(place));
    EXPECT_EQ(score[1], std::to_string(count));
    EXPECT_EQ(score[2], std::to_string(place) + "／" + std::to_string(count));
    EXPECT_EQ(score[3], std::to_string(right));
    EXPECT_EQ(score[4], std::to_string(place - right));
  }
  EXPECT_EQ(place, count);
  const std::vector<std::string> round =
      find(end,
           "\"round\": \\{\"started\": \"[-0-9 :]{19}\", \"level\": (\\d+), "
           "\"level_name\": \"[^\"]+\", \"count\": (\\d+), \"set\": \\d+, \"right\": (\\d+), "
           "\"wrong\": (\\d+), \"seconds\": \\d+, \"duration\": \"[^\"]+\", \"scoring\": "
           "\"answers\", \"missed\": \\[(.*)\\], \"line\": \"([^\"]*)\"\\}");
  ASSERT_EQ(round.size(), 6u) << end;
  EXPECT_EQ(round[0], std::to_string(level));
  EXPECT_EQ(round[2], std::to_string(right));
  EXPECT_EQ(round[3], std::to_string(count - right));
  std::vector<int> missed_places;
  const std::regex place_pattern(
      "\\{\"place\": (\\d+), \"sum\": \"[^\"]+\", \"product\": \"[^\"]+\", "
      "\"pair\": \\[\"([^\"]+)\", \"([^\"]+)\"\\]");
  for (std::sregex_iterator it(round[4].begin(), round[4].end(), place_pattern), stop; it != stop;
       ++it) {
    const int p = std::stoi((*it)[1]);
    missed_places.push_back(p);
    EXPECT_EQ((*it)[2], pairs[p - 1][0]);
    EXPECT_EQ((*it)[3], pairs[p - 1][1]);
  }
  EXPECT_EQ(missed_places, missed);
  EXPECT_TRUE(std::regex_match(
      round[5], std::regex("因数分解の練習 " + std::to_string(level) + "．.+ セット " +
                           std::to_string(clock) + " " + std::to_string(count) + "問 ○" +
                           std::to_string(right) + " ×" + std::to_string(count - right) +
                           " \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d \\d+秒")))
      << round[5];
}

TEST(ReplayAnswers, MarksEveryFormOfAnswerInARoundOfDecimals) {
  play_round(3, 4321);
}

// Sets whose rounds mix both kinds, with two different whole numbers where the answer is swapped
// (-5 and -3, -4 and -2) and where the second's sign is wrong (3 and 5, 2 and 2).
TEST(ReplayAnswers, MarksEveryFormOfAnswerInAMixedRound) {
  play_round(4, 34);
  play_round(4, 53);
}

// A decimal exercise's pair repeats its number: one number right and the other's sign wrong is
// wrong, and so is the number given once.
TEST(ReplayAnswers, TheRepeatedNumberMustBeGivenTwice) {
  const std::vector<Pair> pairs = pairs_of(3, 1, 4321);
  ASSERT_EQ(pairs.size(), 1u);
  ASSERT_EQ(pairs[0][0], pairs[0][1]);
  const std::string n = pairs[0][0];
  const std::pair<std::string, std::string> cases[] = {
      {n + "," + n, "○"}, {n + "," + negated(n), "×"}, {negated(n) + "," + n, "×"}, {n, "×"}};
  for (const auto& [typed, mark] : cases) {
    const std::vector<std::string> lines =
        replay("--answers --clock 4321", {"3", "1", "{Enter}", typed, "{Enter}", "x", "1"});
    ASSERT_GE(lines.size(), 2u);
    const std::string& last = lines[lines.size() - 2];
    ASSERT_TRUE(is_prompt(last, "end")) << last;
    EXPECT_NE(lines[lines.size() - 3].find("\"mark\": \"" + mark + "\""), std::string::npos)
        << typed;
  }
}

// Keys that have no place in a number leave the hint line waiting; without answer mode the same
// keys go on as before, and the JSON has no answer fields.
TEST(ReplayAnswers, OtherKeysWaitAndWithoutAnswerModeNothingChanges) {
  const std::vector<std::string> keys = {"1", "1",       "{Enter}", "x", "{Esc}",
                                         "=", "{Enter}", "x",       "1"};
  int status = -1;
  const std::vector<std::string> answering = replay("--answers --clock 5", keys, &status);
  EXPECT_EQ(status, 0);
  // The menu, the count before and after its digit, the hint, the continue and the end prompt.
  ASSERT_EQ(answering.size(), 7u);
  EXPECT_TRUE(is_prompt(answering[4], "continue"));
  EXPECT_NE(answering[4].find("\"entry\": [\"\", \"\"], \"gave_up\": true, \"mark\": \"×\""),
            std::string::npos);
  const std::vector<std::string> plain = replay("--clock 5", keys, &status);
  EXPECT_EQ(status, 0);
  for (const std::string& line : plain) {
    EXPECT_EQ(line.find("\"score\""), std::string::npos);
    EXPECT_EQ(line.find("\"mark\""), std::string::npos);
  }
  EXPECT_GT(plain.size(), answering.size());
}

}  // namespace
