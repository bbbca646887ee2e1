// The drill played to make a sheet, each problem once.
#include "host/sheet/sheet.h"

#include <charconv>
#include <set>
#include <utility>

#include "host/headless/headless_host.h"

namespace sheet {
namespace {

// Exercises the drill is asked for while a sheet is made. The sheet stops the drill once it has
// its count; this many always reach it: of all sets, set 26398 needs the most, 420 draws for the
// 20 problems of level 1 (set 53608 needs 285 for the 18 of level 3; levels 2 and 4 need at most
// 88 for 40).
constexpr int kDrawsPlayed = 2000;

}  // namespace

int most_exercises(int level) {
  // Level 1 has 2 signs × 10 pairs of 1 to 4 (3 and 2 is the problem of 2 and 3); level 3 has
  // 2 signs × 9 tenths, a number and itself.
  if (level == 1) return 20;
  if (level == 3) return 18;
  return kMostExercises;
}

std::optional<std::string> problem(const Request& r) {
  if (r.level < 1 || r.level > 4) return "レベルは 1 から 4 です (the level is 1 to 4)";
  if (r.count < 1 || r.count > kMostExercises) {
    return "問題の数は 1 から 40 です (the count is 1 to 40)";
  }
  const int most = most_exercises(r.level);
  if (r.count > most) {
    const std::string n = std::to_string(most);
    return "レベル " + std::to_string(r.level) + " の問題は " + n +
           " 通りです。問題の数は 1 から " + n + " です (level " + std::to_string(r.level) +
           " has " + n + " different problems: the count is 1 to " + n + ")";
  }
  if (r.set < 0 || r.set > kLastSet)
    return "セット番号は 0 から 86399 です (the set is 0 to 86399)";
  if (r.form != Form::expression && r.form != Form::sum_product) {
    return "形式は expression か sum-product です (the form is expression or sum-product)";
  }
  if (r.per_page != 10 && r.per_page != 20) {
    return "1 ページの問題の数は 10 か 20 です (per page is 10 or 20)";
  }
  return std::nullopt;
}

std::optional<int> parse_set(const std::string& text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text[0] == '-' ||
      text[0] == '+' || value > kLastSet) {
    return std::nullopt;
  }
  return value;
}

std::optional<Form> parse_form(const std::string& text) {
  if (text == "expression") return Form::expression;
  if (text == "sum-product") return Form::sum_product;
  return std::nullopt;
}

const char* form_name(Form form) {
  return form == Form::expression ? "expression" : "sum-product";
}

std::vector<Exercise> exercises(const Request& request) {
  if (problem(request)) return {};
  // The menu's key, the count and Enter, then a key for the answer and one to go on each time,
  // until the sheet has its count. The keys are bounded, so that nothing can make it play on.
  std::vector<std::string> opening = {std::to_string(request.level)};
  for (const char digit : std::to_string(kDrawsPlayed)) opening.emplace_back(1, digit);
  opening.emplace_back("\r");
  const std::size_t most_keys = opening.size() + 2 * static_cast<std::size_t>(kDrawsPlayed);
  std::size_t keys_given = 0;
  std::vector<Exercise> out;
  std::set<std::pair<std::string, std::string>> taken;
  const auto next_key = [&]() -> std::optional<headless::Arrival> {
    if (static_cast<int>(out.size()) >= request.count || keys_given == most_keys) {
      return std::nullopt;
    }
    const std::size_t at = keys_given++;
    return headless::Arrival{headless::Arrival::Kind::key,
                             at < opening.size() ? opening[at] : std::string("x")};
  };
  headless::HeadlessHost host(next_key, static_cast<double>(request.set));
  // Each exercise as the drill states it before its board, taken at the board's first wait; a
  // problem already on the sheet is passed over ("2 と 3" and "3 と 2" answer one problem).
  host.set_observer([&](const headless::WaitView& view) {
    if (view.prompt != rt::Prompt::hint || view.exercise == nullptr) return;
    const rt::ExerciseStatement& e = *view.exercise;
    if (!taken.insert({std::string(e.p_text), std::string(e.q_text)}).second) return;
    out.push_back({std::string(e.p_text), std::string(e.q_text), std::string(e.a1_text),
                   std::string(e.a2_text), e.p, e.q, e.a1, e.a2});
  });
  headless::run_drill(host);
  return out;
}

}  // namespace sheet
