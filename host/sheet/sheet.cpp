// The drill played to make a sheet, and the sheet's page.
#include "host/sheet/sheet.h"

#include <charconv>

#include "host/headless/headless_host.h"
#include "host/html_text.h"

namespace sheet {
namespace {

// Makes a practice sheet by playing the drill with scripted keys and writing what it states as an
// HTML page. The request's set becomes the headless host's clock, and an observer collects each
// exercise's texts while the drill runs. A request that fails the range checks yields an empty
// list, so the keys are built only from a level and count already in range.
constexpr const char* kLevelNames[] = {"基礎", "応用", "小数", "混合"};

using host::html_escaped;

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
  // Five digits are enough for 86399 and keep the value far below int overflow; "00007" still
  // reads as 7.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit, so "12a" ends early and is refused. "-0" would parse to
  // 0 and pass the range check, hence the test for a sign.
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
  // The count is typed digit by digit: 12 arrives as "1", then "2".
  for (const char digit : std::to_string(request.count)) {
    keys.push_back({headless::Arrival::Kind::key, std::string(1, digit)});
  }
  keys.push_back({headless::Arrival::Kind::key, "\r"});
  for (int i = 0; i < 2 * request.count; ++i) keys.push_back({headless::Arrival::Kind::key, "x"});
  headless::HeadlessHost host(std::move(keys), static_cast<double>(request.set));
  std::vector<Exercise> out;
  // Each exercise as the drill states it before its board, taken at the board's first wait.
  host.set_observer([&](const headless::WaitView& view) {
    // Waits at other prompts are passed over, so an exercise is not recorded again when the drill
    // waits to go on.
    if (view.prompt != rt::Prompt::hint || view.exercise == nullptr) return;
    const rt::ExerciseStatement& e = *view.exercise;
    // The texts are copied into strings of their own, in the order of Exercise's fields; its
    // numeric fields stay 0.
    out.push_back({std::string(e.p_text), std::string(e.q_text), std::string(e.a1_text),
                   std::string(e.a2_text)});
  });
  // The observer must be set before this call, which fills the list as the drill plays.
  headless::run_drill(host);
  return out;
}

std::string html(const Request& r, const std::vector<Exercise>& list) {
  // The mask keeps the index within the four names: level 1 gives 0 and level 4 gives 3.
  const std::string title = "因数分解の練習 " + std::to_string(r.level) + "．" +
                            kLevelNames[(r.level - 1) & 3] + " セット " + std::to_string(r.set);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      html_escaped(title) +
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
      html_escaped(title) + "</h1>\n<ol>\n";
  for (const Exercise& e : list) {
    out += "<li>たして " + html_escaped(e.sum) + "、かけて " + html_escaped(e.product) +
           " となる２数<span class=\"write\"></span></li>\n";
  }
  out += "</ol>\n</section>\n<section class=\"answers\">\n<h1>解答 " + html_escaped(title) +
         "</h1>\n<ol>\n";
  // Walks the list in the same order as the questions, so the two numbered lists agree: answer 3
  // belongs to question 3.
  for (const Exercise& e : list) {
    out += "<li>" + html_escaped(e.first) + " と " + html_escaped(e.second) + "</li>\n";
  }
  return out + "</ol>\n</section>\n</body>\n</html>\n";
}

}  // namespace sheet
