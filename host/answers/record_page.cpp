// The きろく page's HTML.
#include "host/answers/record_page.h"

#include <cstdio>
#include <optional>

#include "host/html_text.h"

namespace answers {
namespace {

// The chart's lines, a colour for each level, dark enough on white and told apart in grey too
// by their marks' shapes.
constexpr const char* kLevelColors[] = {"#1f5fbf", "#b3401a", "#2a7f2a", "#7a3fa0"};

using host::html_escaped;

// One decimal is enough for the chart's coordinates, and the largest, 640.0, fits the buffer
// easily. The decimal point must be "." in the current C locale, since a comma separates x from y
// in the polyline's points.
std::string number(double value) {
  char out[32];
  std::snprintf(out, sizeof out, "%.1f", value);
  return out;
}

// The chart: rounds left to right, the share of ○ from 0 % at the foot to 100 % at the top.
std::string chart(const std::vector<const RoundRecord*>& shown) {
  constexpr double kWidth = 640, kHeight = 200, kLeft = 44, kRight = 12, kTop = 10, kBottom = 24;
  // The gap between neighbouring rounds: 50 rounds share 584 units in 49 steps of about 11.9. A
  // single round has no gap, and the test avoids dividing by zero.
  const double step =
      shown.size() > 1 ? (kWidth - kLeft - kRight) / static_cast<double>(shown.size() - 1) : 0;
  const auto x_of = [&](std::size_t i) {
    // A single round stands in the middle of the plot, at (44 + 640 - 12) / 2 = 336.
    return shown.size() > 1 ? kLeft + step * static_cast<double>(i) : (kLeft + kWidth - kRight) / 2;
  };
  // SVG's y grows downwards, so the share is turned over: 1 gives 10, 0.5 gives 93 and 0 gives
  // 176.
  const auto y_of = [&](double share) { return kTop + (1 - share) * (kHeight - kTop - kBottom); };
  // The viewBox repeats kWidth and kHeight as text; change them together, or the drawing no longer
  // fits its frame.
  std::string out = "<svg class=\"chart\" viewBox=\"0 0 640 200\" role=\"img\" aria-label=\"" +
                    std::string("回ごとの○の割合") + "\">\n";
  for (const int percent : {0, 50, 100}) {
    const std::string y = number(y_of(percent / 100.0));
    out += "<line x1=\"" + number(kLeft) + "\" x2=\"" + number(kWidth - kRight) + "\" y1=\"" + y +
           "\" y2=\"" + y + "\" class=\"grid\"/><text x=\"" + number(kLeft - 6) + "\" y=\"" + y +
           "\" class=\"axis\">" + std::to_string(percent) + "%</text>\n";
  }
  // One pass for each level, so that each gets its own line and colour. The bound must match the
  // number of entries in kLevelColors.
  for (int level = 1; level <= 4; ++level) {
    std::string points;
    std::string marks;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const std::optional<double> share = right_share(*shown[i]);
      // A round without marks is left out, not drawn at 0 %. The index i counts all shown rounds,
      // so a skipped round or one of another level still takes its place from left to right.
      if (shown[i]->level != level || !share) continue;
      const std::string x = number(x_of(i));
      const std::string y = number(y_of(*share));
      points += (points.empty() ? "" : " ") + x + "," + y;
      // The radius runs from 3 for level 1 to 6 for level 4, so the levels differ in size as well
      // as in colour.
      marks +=
          "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + std::to_string(2 + level) + "\"/>";
    }
    if (points.empty()) continue;
    // The group's fill colours the circles; the polyline sets its own fill to none, or the area
    // under the line would be painted. For a level with one round the circle alone shows it.
    out += "<g class=\"level\" stroke=\"" + std::string(kLevelColors[level - 1]) + "\" fill=\"" +
           kLevelColors[level - 1] + "\"><title>" + html_escaped(level_name(level)) +
           "</title><polyline fill=\"none\" points=\"" + points + "\"/>" + marks + "</g>\n";
  }
  out += "</svg>\n<p class=\"legend\">";
  for (int level = 1; level <= 4; ++level) {
    out += "<span style=\"color: " + std::string(kLevelColors[level - 1]) + "\">● " +
           html_escaped(level_name(level)) + "</span> ";
  }
  return out + "</p>\n";
}

std::string missed_text(const RoundRecord& r) {
  std::string out;
  for (const Missed& m : r.missed) {
    // A missed exercise keeps no flag for giving up, so two empty numbers stand for it, as
    // Entry::submit leaves them. An answer with only one number typed is still shown as an answer.
    const bool gave_up = m.answer[0].empty() && m.answer[1].empty();
    out += "<li>" + std::to_string(m.place) + "．たして " + html_escaped(m.sum) + "、かけて " +
           html_escaped(m.product) + "：" + html_escaped(m.pair[0]) + " と " +
           html_escaped(m.pair[1]) + "（" +
           (gave_up ? std::string("わからない")
                    : "あなたの答え " + html_escaped(m.answer[0]) + " と " +
                          html_escaped(m.answer[1])) +
           "）</li>";
  }
  // With nothing missed the table cell stays empty instead of holding a list without items.
  return out.empty() ? out : "<ul>" + out + "</ul>";
}

}  // namespace

std::optional<double> right_share(const RoundRecord& round) {
  // The share is of the marks, not of the round's count: 3 right and 1 wrong in a round of 10 give
  // 0.75.
  const int marked = round.right + round.wrong;
  if (marked <= 0) return std::nullopt;
  return static_cast<double>(round.right) / marked;
}

std::string record_page(const std::vector<RoundRecord>& rounds) {
  std::vector<const RoundRecord*> shown;
  // Of 120 rounds the first 70 are skipped. The comparison comes first because the sizes are
  // unsigned and 20 - 50 would wrap round to a huge index.
  const std::size_t first = rounds.size() > kRoundsShown ? rounds.size() - kRoundsShown : 0;
  // Pointers into the caller's vector spare copying the rounds; they hold because the vector does
  // not change during the call.
  for (std::size_t i = first; i < rounds.size(); ++i) shown.push_back(&rounds[i]);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>きろく — 因数分解の練習</title>\n<style>\n"
      "body { font-family: sans-serif; color: #000; background: #fff; margin: 1em; }\n"
      "h1 { font-size: 1.4em; }\n"
      "table { border-collapse: collapse; }\n"
      "th, td { border: 1px solid #888; padding: 0.2em 0.5em; text-align: left; "
      "vertical-align: top; }\n"
      "td.n { text-align: right; }\n"
      "ul { margin: 0; padding-left: 1.2em; }\n"
      ".chart { width: 100%; max-width: 640px; height: auto; display: block; }\n"
      ".chart .grid { stroke: #ccc; }\n"
      ".chart .axis { font-size: 11px; text-anchor: end; dominant-baseline: middle; }\n"
      ".chart polyline { stroke-width: 2; }\n"
      "</style>\n</head>\n<body>\n<h1>きろく — 因数分解の練習</h1>\n";
  // Without rounds the page ends here, closing its own tags, so chart() gets at least one round.
  if (shown.empty()) return out + "<p>まだ記録はありません。</p>\n</body>\n</html>\n";
  // The number is of all rounds kept; the note in brackets appears only when older ones are left
  // out of the table and chart.
  out += "<p>" + std::to_string(rounds.size()) + " 回" +
         (first > 0 ? "（新しい " + std::to_string(shown.size()) + " 回を表示）" : "") + "</p>\n";
  out += "<h2>○の割合</h2>\n" + chart(shown);
  out +=
      "<h2>回ごとの結果</h2>\n<table>\n<thead><tr><th>日時</th><th>レベル</th><th>セット</th>"
      "<th>問題数</th><th>○</th><th>×</th><th>時間</th><th>採点</th><th>間違えた問題</th></tr>"
      "</thead>\n<tbody>\n";
  // The table runs from the newest round down, against the chart's left-to-right order. The
  // iterator yields pointers, hence the double dereference.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const RoundRecord& r = **it;
    out += "<tr><td>" + time_text(r.started, TimeTo::minute) + "</td><td>" +
           html_escaped(level_name(r.level)) + "</td><td class=\"n\">" +
           (r.set ? std::to_string(*r.set) : "") + "</td><td class=\"n\">" +
           std::to_string(r.count) + "</td><td class=\"n\">" + std::to_string(r.right) +
           "</td><td class=\"n\">" + std::to_string(r.wrong) + "</td><td class=\"n\">" +
           html_escaped(duration_text(r.seconds)) + "</td><td>" +
           (r.scoring == Scoring::answers ? "答え" : "自己採点") + "</td><td>" + missed_text(r) +
           "</td></tr>\n";
  }
  return out + "</tbody>\n</table>\n</body>\n</html>\n";
}

}  // namespace answers
