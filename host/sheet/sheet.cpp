// The drill played to make a sheet, and the sheet's page.
#include "host/sheet/sheet.h"

#include <charconv>

#include "host/headless/headless_host.h"
#include "runtime/reading.h"

namespace sheet {
namespace {

// Indexed by level less one, so level 3 is "小数".
constexpr const char* kLevelNames[] = {"基礎", "応用", "小数", "混合"};

// The part of `text` after `head` up to `tail` (or its end), when `text` starts with `head`.
std::optional<std::string> between(const std::string& text, const std::string& head,
                                   const std::string& tail) {
  // Searching backwards from position 0 can match only at the very start, so a `head` further on
  // does not count.
  if (text.rfind(head, 0) != 0) return std::nullopt;
  const std::size_t start = head.size();
  // An empty `tail` takes the rest of the text; otherwise the first `tail` after `head` ends the
  // part.
  const std::size_t end = tail.empty() ? text.size() : text.find(tail, start);
  if (end == std::string::npos) return std::nullopt;
  return text.substr(start, end - start);
}

// Works byte by byte on UTF-8, as no byte of a multi-byte character equals one of these four. Each
// source character is replaced once, so the "&" of an entity is not escaped again.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> problem(const Request& r) {
  if (r.level < 1 || r.level > 4) return "レベルは 1 から 4 です (the level is 1 to 4)";
  if (r.count < 1 || r.count > kMostExercises) {
    return "問題の数は 1 から 40 です (the count is 1 to 40)";
  }
  if (r.set < 0 || r.set > kLastSet)
    return "セット番号は 0 から 86399 です (the set is 0 to 86399)";
  return std::nullopt;
}

std::optional<int> parse_set(const std::string& text) {
  // Five digits are enough for kLastSet and cannot overflow an int. Leading zeros count towards
  // them: "00005" is 5, "000005" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that is no digit, so `end` must be the end of
  // the text to refuse "12a". It also reads "-0" as 0, which only the check of the sign refuses.
  if (error != std::errc{} || end != text.data() + text.size() || text[0] == '-' ||
      text[0] == '+' || value > kLastSet) {
    return std::nullopt;
  }
  return value;
}

std::vector<Exercise> exercises(const Request& request) {
  if (problem(request)) return {};
  // The menu's key, the count and Enter, then a key for the answer and one to go on each time.
  std::vector<headless::Arrival> keys = {
      {headless::Arrival::Kind::key, std::to_string(request.level)}};
  for (const char digit : std::to_string(request.count)) {
    keys.push_back({headless::Arrival::Kind::key, std::string(1, digit)});
  }
  keys.push_back({headless::Arrival::Kind::key, "\r"});
  // Ten exercises take 20 of these keys.
  for (int i = 0; i < 2 * request.count; ++i) keys.push_back({headless::Arrival::Kind::key, "x"});
  headless::HeadlessHost host(std::move(keys), static_cast<double>(request.set));
  std::vector<Exercise> out;
  // Each exercise is gathered over two key waits: the board without its answer adds an entry with
  // `first` and `second` empty, and the board with it fills them in. Other screens are passed
  // over.
  host.set_observer([&](const headless::WaitView& view) {
    if (view.kind != rt::Wait::key) return;
    const std::vector<std::string> lines = rt::read_screen(view.screen);
    // The board reads "たして <sum> かけて <product>"; after the key its answer "<a> と <b>".
    if (lines.size() < 2) return;
    const auto sum = between(lines[0], "たして ", " かけて ");
    if (!sum) return;
    if (lines.size() == 2) {
      // The second `between` cannot come back empty-handed: the first one found " かけて " right
      // after the sum. From "たして 1.8 かけて 0.81" they take "1.8" and "0.81".
      out.push_back({*sum, *between(lines[0], "たして " + *sum + " かけて ", ""), {}, {}});
      return;
    }
    // An answer goes only into an entry still without one, so another wait on the same board
    // changes nothing.
    if (out.empty() || !out.back().first.empty()) return;
    const std::string& answer = lines[2];
    const std::size_t to = answer.find(" と ");
    if (to == std::string::npos) return;
    out.back().first = answer.substr(0, to);
    // Positions are in bytes, and " と " is five of them: in "0.9 と 0.9" it is found at 3 and the
    // second number starts at 8.
    out.back().second = answer.substr(to + std::string(" と ").size());
  });
  headless::run_drill(host);
  return out;
}

std::string html(const Request& r, const std::vector<Exercise>& list) {
  // The mask keeps the index within the four names for a level that `problem` would refuse: level
  // 5 reads the first name, level 0 the last.
  const std::string title = "因数分解の練習 " + std::to_string(r.level) + "．" +
                            kLevelNames[(r.level - 1) & 3] + " セット " + std::to_string(r.set);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      escaped(title) +
      "</title>\n<style>\n"
      "@page { size: A4; margin: 15mm; }\n"
      "body { font-family: sans-serif; color: #000; background: #fff; font-size: 12pt; }\n"
      "h1 { font-size: 15pt; margin: 0 0 4mm; }\n"
      "ol { margin: 0; padding-left: 8mm; columns: 2; column-gap: 10mm; }\n"
      "li { break-inside: avoid; margin-bottom: 9mm; }\n"
      ".write { display: block; border-bottom: 1px solid #000; height: 8mm; width: 60mm; }\n"
      ".answers { break-before: page; }\n"
      ".answers li { margin-bottom: 3mm; }\n"
      "</style>\n</head>\n<body>\n<section class=\"questions\">\n<h1>" +
      escaped(title) + "</h1>\n<ol>\n";
  for (const Exercise& e : list) {
    out += "<li>たして " + escaped(e.sum) + "、かけて " + escaped(e.product) +
           " となる２数<span class=\"write\"></span></li>\n";
  }
  out += "</ol>\n</section>\n<section class=\"answers\">\n<h1>解答 " + escaped(title) +
         "</h1>\n<ol>\n";
  // The same list in the same order, so the numbers of the answers match those of the questions.
  for (const Exercise& e : list) {
    out += "<li>" + escaped(e.first) + " と " + escaped(e.second) + "</li>\n";
  }
  return out + "</ol>\n</section>\n</body>\n</html>\n";
}

}  // namespace sheet
