// The strip's words, its picture and its place.
#include "host/desktop/strip.h"

#include <algorithm>

#include "runtime/font.h"
#include "runtime/paint.h"
#include "runtime/screen.h"
#include "runtime/sjis.h"

namespace desktop {
namespace {

// Colours of the screen's palette.
constexpr std::uint8_t kText = 7;
constexpr std::uint8_t kRule = 8;
constexpr std::uint8_t kRight = 12;  // light green
constexpr std::uint8_t kWrong = 10;  // light red
constexpr std::uint8_t kPair = 13;   // light cyan, as the board's answer numbers
constexpr std::uint8_t kQuiet = 8;
constexpr std::uint8_t kProgress = 14;  // light yellow

// Rows start at y 4, 22 and 40; the last 16-pixel glyph ends at 56, inside the strip's 60 pixel
// rows. A change to either step or to the row count has to keep that sum within kStripHeightPx.
constexpr int kTopPx = 4;     // the first row's glyph top, under the rule
constexpr int kRowPx = 18;    // from one row to the next
constexpr int kColumns = 80;  // 8-pixel columns

std::string pair_text(const std::array<std::string, 2>& pair) {
  return pair[0] + " と " + pair[1];
}

// The learner's answer as the strip shows it: the two numbers, or わからない.
std::string answer_text(const answers::Answer& answer) {
  if (answer.gave_up) return "わからない";
  // A number left empty in an answer that was not given up shows as ？, so "3" and nothing reads "3
  // と ？".
  const auto shown = [](const std::string& n) { return n.empty() ? std::string("？") : n; };
  return shown(answer.numbers[0]) + " と " + shown(answer.numbers[1]);
}

std::string score_text(int right, int wrong) {
  return "○" + std::to_string(right) + " ×" + std::to_string(wrong);
}

void add(std::vector<StripText>& row, std::string text, std::uint8_t color) {
  row.push_back({std::move(text), color});
}

}  // namespace

// The states are tried in order: the finished round's summary, no exercise (all rows blank), a
// marked answer, an answer being typed. A mark is tested before typing, so it wins if both hold.
StripLines strip_lines(const answers::Session& s) {
  StripLines lines;
  if (s.prompt() == rt::Prompt::end && s.finished()) {
    const answers::RoundRecord& r = *s.finished();
    add(lines[0], "おわり　", kText);
    add(lines[0], "○" + std::to_string(r.right), kRight);
    add(lines[0], " ×" + std::to_string(r.wrong), kWrong);
    add(lines[0], "　" + std::to_string(r.count) + "問　" + answers::duration_text(r.seconds),
        kText);
    // The missed exercises, a row each, the last row saying how many more there are.
    for (std::size_t i = 0; i < r.missed.size() && i < 2; ++i) {
      std::vector<StripText>& row = lines[i + 1];
      if (i == 1 && r.missed.size() > 2) {
        // Row 1 already shows the first miss, so the rest are size - 1: with 5 missed, row 2 says
        // 4 more. With exactly 2 missed, this branch is skipped and both get a row of their own.
        add(row, "ほか " + std::to_string(r.missed.size() - 1) + " 問まちがい", kWrong);
        break;
      }
      const answers::Missed& m = r.missed[i];
      add(row, std::to_string(m.place) + "．たして " + m.sum + " かけて " + m.product + "　",
          kText);
      add(row, pair_text(m.pair), kPair);
      // Giving up is read here from both numbers being empty, and shown in words instead of as an
      // empty pair.
      const bool gave_up = m.answer[0].empty() && m.answer[1].empty();
      add(row, "（" + (gave_up ? std::string("わからない") : pair_text(m.answer)) + "）", kWrong);
    }
    if (r.missed.empty()) add(lines[1], "ぜんぶ正解！", kRight);
    return lines;
  }
  const std::optional<answers::Exercise>& e = s.exercise();
  // The progress row below dereferences `e`, so this return has to stay ahead of it.
  if (!e) return lines;
  if (const std::optional<answers::Marked>& m = s.marked()) {
    if (m->mark == answers::Mark::right) {
      add(lines[0], "○ 正解　", kRight);
      add(lines[0], pair_text(m->pair), kPair);
    } else {
      add(lines[0], "× ", kWrong);
      add(lines[0], "あなたの答え " + answer_text(m->answer), kWrong);
      add(lines[0], "　正しい答え ", kText);
      add(lines[0], pair_text(m->pair), kPair);
    }
  } else if (s.taking_answer()) {
    const answers::Entry& entry = s.entry();
    // The cursor is a "_" appended to the active number, so an empty active field still shows
    // where typing goes.
    const auto field = [&](int i) {
      const std::string& n = entry.numbers()[static_cast<std::size_t>(i)];
      return n + (entry.active() == i ? "_" : "");
    };
    add(lines[0], "答え　", kText);
    add(lines[0], field(0), kProgress);
    add(lines[0], "　と　", kText);
    add(lines[0], field(1), kProgress);
    add(lines[1], "数字 - .　スペースで次の数　Enter で決定（空のままで わからない）", kQuiet);
  }
  add(lines[2], answers::progress_text(e->place, e->count), kProgress);
  add(lines[2], "　" + score_text(s.round().right(), s.round().wrong()), kText);
  return lines;
}

std::vector<std::uint8_t> draw_strip(const StripLines& lines) {
  // Index 0 everywhere is the background; only the rule and the glyphs are painted over it.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kStripWidthPx) * kStripHeightPx, 0);
  const rt::Canvas canvas{pixels.data(), kStripWidthPx, kStripHeightPx, kStripWidthPx, {}};
  rt::paint_rect(canvas, {0, 0, kStripWidthPx, 1}, kRule);
  for (int row = 0; row < kStripRows; ++row) {
    int col = 0;
    const int y = kTopPx + row * kRowPx;
    for (const StripText& run : lines[static_cast<std::size_t>(row)]) {
      // The glyphs are looked up by Shift_JIS code, so the text is walked as bytes: one byte takes
      // one 8-pixel column, a lead byte and its trail byte take two.
      const std::string text = sjis::from_utf8(run.utf8);
      for (std::size_t i = 0; i < text.size() && col < kColumns; ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        // A lead byte with nothing after it falls through to the single-byte glyph, which keeps
        // the read of the next byte within the string.
        if (sjis::is_lead(b) && i + 1 < text.size()) {
          // A wide glyph is dropped whole if only column 79 is left. This ends the current run
          // only; `col` stays, so a narrow glyph of the next run can still take that column.
          if (col + 2 > kColumns) break;
          // The pair becomes one 16-bit code, lead byte high: 0x82 and 0xA0 give 0x82A0. The
          // increment consumes the trail byte, and the casts keep bytes above 0x7F from
          // sign-extending.
          const auto code =
              static_cast<std::uint16_t>(b << 8 | static_cast<std::uint8_t>(text[++i]));
          rt::paint_glyph(canvas, font::glyph16x16(code), col * 8, y, 1, 1, run.color);
          col += 2;
        } else {
          rt::paint_glyph(canvas, font::glyph8x16(b), col * 8, y, 1, 1, run.color);
          ++col;
        }
      }
    }
  }
  return pixels;
}

// Height is shared 500 to 60 between picture and strip, then the strip is scaled from the height
// the picture really got. For 1000 x 700, the area is 625 rows, the picture 800 x 625 at x 100,
// and the strip 800 x 75 below it.
StripLayout layout_with_strip(int out_w, int out_h) {
  StripLayout l;
  if (out_w <= 0 || out_h <= 0) return l;
  const int area_h = std::max(1, out_h * rt::kHeightPx / (rt::kHeightPx + kStripHeightPx));
  const rt::Rect in_area = picture_rect(out_w, area_h);
  if (in_area.w_px == 0) return l;
  const int strip_h =
      std::max(1, (in_area.h_px * kStripHeightPx + rt::kHeightPx / 2) / rt::kHeightPx);
  // In 640 x 1120 the area is 1000 rows and picture_rect() centres a 640 x 500 picture at y 250 in
  // it. Picture and strip take 560 rows, so `top` is 280 and the area moves to y 30.
  const int top = std::max(0, (out_h - in_area.h_px - strip_h) / 2);
  // The area starts where the picture, centred in it, lands at `top`.
  l.area = rt::Rect{0, top - in_area.y_px, out_w, area_h};
  l.picture = rt::Rect{in_area.x_px, top, in_area.w_px, in_area.h_px};
  // The height is cut to the rows left below the picture, since the minimum of 1 could otherwise
  // run past a tiny output; it can become 0.
  l.strip = rt::Rect{in_area.x_px, top + in_area.h_px, in_area.w_px,
                     std::min(strip_h, out_h - top - in_area.h_px)};
  return l;
}

// Uses the same rounding as layout_with_strip(), so the sizes agree: a picture of 800 x 625 gives
// 800 x 700, which is laid out as 800 x 625 plus 75 rows.
rt::Rect window_size_with_strip(const rt::Rect& picture) {
  return rt::Rect{
      0, 0, picture.w_px,
      picture.h_px + (picture.h_px * kStripHeightPx + rt::kHeightPx / 2) / rt::kHeightPx};
}

rt::Rect draw_strip_pixels(const std::uint8_t* strip, const std::array<std::uint32_t, 16>& palette,
                           PixelFormat format, std::uint32_t* pixels, int pitch_px, int out_w,
                           int out_h, const rt::Rect& place) {
  // Clipping limits only what is written. Sampling below still measures from `place`, so a partly
  // hidden strip is cut off, not shifted or squeezed.
  const rt::Rect clipped = rt::intersect(place, rt::Rect{0, 0, out_w, out_h});
  if (clipped.empty() || strip == nullptr) return {};
  std::array<std::uint32_t, 16> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const std::uint32_t rgb = palette[i];
    packed[i] = (rgb >> 16 & 0xFFu) << format.r_shift | (rgb >> 8 & 0xFFu) << format.g_shift |
                (rgb & 0xFFu) << format.b_shift | format.fixed_bits;
  }
  // Each output pixel takes the strip pixel under its centre: at a whole scale, blocks.
  for (int y = clipped.y_px; y < clipped.y_px + clipped.h_px; ++y) {
    // Doubling both sides keeps the half-pixel centre in whole numbers. With a height of 120,
    // output rows 0 and 1 give 60/240 and 180/240, both strip row 0, and row 2 gives 300/240, row
    // 1. The products are 64-bit so that large windows do not overflow them.
    const int sy = std::min(
        kStripHeightPx - 1,
        static_cast<int>((2LL * (y - place.y_px) + 1) * kStripHeightPx / (2LL * place.h_px)));
    std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * pitch_px;
    const std::uint8_t* in = strip + static_cast<std::size_t>(sy) * kStripWidthPx;
    for (int x = clipped.x_px; x < clipped.x_px + clipped.w_px; ++x) {
      const int sx = std::min(
          kStripWidthPx - 1,
          static_cast<int>((2LL * (x - place.x_px) + 1) * kStripWidthPx / (2LL * place.w_px)));
      // The mask keeps the index inside the 16 packed colours whatever the byte holds.
      out[x] = packed[in[sx] & 15u];
    }
  }
  return clipped;
}

std::string window_title(std::string_view title, int place, int count) {
  std::string out(title);
  if (place > 0) out += "　" + answers::progress_text(place, count);
  return out;
}

}  // namespace desktop
