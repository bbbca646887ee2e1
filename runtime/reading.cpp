// Reading the screen: its text rows, and its magnified prints as far as they are still to be
// seen, grouped into lines the way they are laid out.
#include "runtime/reading.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/font.h"
#include "runtime/sjis.h"

namespace rt {
namespace {

// Sorts a screen's handful of things (a few dozen at most) in place, keeping equal ones in their
// order: one small loop in place of the library's sorting machinery, which the web page's
// program would otherwise carry three times over.
template <typename T, typename Less>
void sort_few(std::vector<T>& items, Less less) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    T item = std::move(items[i]);
    std::size_t j = i;
    for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
    items[j] = std::move(item);
  }
}

// Something to read with its place: a text row, or a run of magnified characters.
struct Item {
  int x_px = 0;  // where its print began
  int y_px = 0;
  int h_px = 0;
  std::string text;
};

// True when every dot of the character still shows its colour in the picture. A character with
// no dots (a blank) shows nothing of its own.
bool still_seen(const Screen& screen, const Symbol& s) {
  bool any = false;
  const auto check = [&](const auto& rows) {
    constexpr int kDots = 8 * sizeof(rows[0]);
    for (std::size_t dy = 0; dy < rows.size(); ++dy) {
      for (int dx = 0; dx < kDots; ++dx) {
        if (!(rows[dy] & (1u << (kDots - 1 - dx)))) continue;
        const int x = s.x_px + dx * s.mag_x + s.mag_x / 2;
        const int y = s.y_px + static_cast<int>(dy) * s.mag_y + s.mag_y / 2;
        if (x < 0 || y < 0 || x >= kWidthPx || y >= kHeightPx) return false;
        if (screen.pixel(x, y) != s.color) return false;
        any = true;
      }
    }
    return any;
  };
  return s.wide() ? check(font::glyph16x16(s.code))
                  : check(font::glyph8x8(static_cast<std::uint8_t>(s.code)));
}

std::string symbol_text(const Symbol& s) {
  std::string sj;
  if (s.wide()) sj += static_cast<char>(s.code >> 8);
  sj += static_cast<char>(s.code & 0xFF);
  return sjis::to_utf8(sj);
}

// A text with its blanks (one- and full-width) trimmed at both ends and each inner run made one.
std::string squeezed(const std::string& utf8) {
  static const std::string kWideBlank = "\xE3\x80\x80";  // U+3000
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const bool wide = utf8.compare(i, kWideBlank.size(), kWideBlank) == 0;
    if (wide || utf8[i] == ' ') {
      blank = true;
      i += wide ? kWideBlank.size() : 1;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += utf8[i++];
  }
  return out;
}

// The magnified characters still seen, in runs: one after another at the same height and
// magnification, each starting where the last one ends or before (a blank between two makes two
// runs, which a line joins with a blank again).
std::vector<Item> symbol_runs(const Screen& screen) {
  std::vector<Symbol> seen;
  for (const Symbol& s : screen.symbols()) {
    if (!still_seen(screen, s)) continue;
    // A later character over the very same place replaces an earlier one there.
    std::erase_if(seen, [&](const Symbol& o) {
      return o.x_px == s.x_px && o.y_px == s.y_px && o.width_px() == s.width_px() &&
             o.height_px() == s.height_px();
    });
    seen.push_back(s);
  }
  sort_few(seen, [](const Symbol& a, const Symbol& b) {
    if (a.y_px != b.y_px) return a.y_px < b.y_px;
    if (a.mag_y != b.mag_y) return a.mag_y < b.mag_y;
    if (a.mag_x != b.mag_x) return a.mag_x < b.mag_x;
    return a.x_px < b.x_px;
  });
  std::vector<Item> runs;
  const Symbol* last = nullptr;
  for (const Symbol& c : seen) {
    const bool continues = last && last->y_px == c.y_px && last->mag_x == c.mag_x &&
                           last->mag_y == c.mag_y && c.x_px <= last->x_px + last->width_px();
    if (!continues) runs.push_back({c.print_x_px, c.y_px, c.height_px(), {}});
    runs.back().x_px = std::min(runs.back().x_px, c.print_x_px);
    runs.back().text += symbol_text(c);
    last = &c;
  }
  return runs;
}

}  // namespace

std::string row_text(const TextLayer& text, int row) {
  const auto cell = [&](int col) -> const TextCell& { return text[row * kColumns + col]; };
  std::string out;
  for (int col = 0; col < kColumns; ++col) {
    const TextCell& c = cell(col);
    if (c.part == CellPart::lead && col + 1 < kColumns && cell(col + 1).part == CellPart::trail) {
      const std::string pair{static_cast<char>(c.byte), static_cast<char>(cell(col + 1).byte)};
      const std::string utf8 = sjis::to_utf8(pair);
      if (utf8 != "  ") {
        out += utf8;
        ++col;
        continue;
      }
    }
    const char32_t cp = (c.part == CellPart::single && c.byte >= 0x20 && c.byte != 0x7F)
                            ? sjis::to_unicode(c.byte)
                            : 0;
    out += cp ? sjis::to_utf8(std::string(1, static_cast<char>(c.byte))) : " ";
  }
  return out;
}

std::vector<std::string> read_screen(const Screen& screen) {
  std::vector<Item> items = symbol_runs(screen);
  for (int row = 0; row < kRows; ++row) {
    const std::string text = squeezed(row_text(screen.text_layer(), row));
    if (text.empty()) continue;
    int first_col = 0;
    while (first_col < kColumns && !screen.cell(first_col, row).written) ++first_col;
    items.push_back({first_col * kCellWidthPx, row * kCellHeightPx + kGlyphTopPx, 16, text});
  }
  sort_few(items, [](const Item& a, const Item& b) { return a.y_px < b.y_px; });
  // Lines: items whose heights overlap the first one's, left to right.
  std::vector<std::vector<Item>> lines;
  for (Item& item : items) {
    if (lines.empty() || item.y_px >= lines.back().front().y_px + lines.back().front().h_px) {
      lines.emplace_back();
    }
    lines.back().push_back(std::move(item));
  }
  for (auto& line : lines) {
    sort_few(line, [](const Item& a, const Item& b) { return a.x_px < b.x_px; });
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<Item>& line = lines[i];
    std::string text;
    const auto add = [&](const std::string& t) { text += (text.empty() ? "" : " ") + t; };
    // Two lines whose items begin at the same places, item by item, are a table: read by column.
    const bool table = i + 1 < lines.size() && line.size() >= 2 &&
                       lines[i + 1].size() == line.size() &&
                       std::equal(line.begin(), line.end(), lines[i + 1].begin(),
                                  [](const Item& a, const Item& b) { return a.x_px == b.x_px; });
    if (table) {
      for (std::size_t k = 0; k < line.size(); ++k) {
        add(line[k].text);
        add(lines[i + 1][k].text);
      }
      ++i;
    } else {
      for (const Item& item : line) add(item.text);
    }
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace rt
