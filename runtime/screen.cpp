// The screen's picture and text layer, and the rules by which prints fill the cells.
#include "runtime/screen.h"

#include <algorithm>

#include "runtime/font.h"
#include "runtime/sjis.h"

namespace rt {

Screen::Screen() : pixels_(static_cast<std::size_t>(kWidthPx) * kHeightPx, 0) {}

void Screen::clear() {
  for (std::size_t band = 0; band < drawn_.size(); ++band) {
    Span& span = drawn_[band];
    if (span.left < span.right) {
      const int top = static_cast<int>(band) * kBandPx;
      const int bottom = std::min(top + kBandPx, kHeightPx);
      for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * kWidthPx;
        std::fill(row + span.left, row + span.right, std::uint8_t{0});
      }
    }
    span = Span{};
  }
  cells_.fill(TextCell{});
  symbols_.clear();
  cursor_col_ = 0;
  cursor_row_ = 0;
  changed(Rect{0, 0, kWidthPx, kHeightPx});
  ++version_;
}

Rect Screen::take_changes() {
  const Rect taken = changes_;
  changes_ = {};
  return taken;
}

void Screen::painted(const Painted& result) {
  if (result.clipped) ++clipped_;
  if (result.touched.empty()) return;
  const Rect& t = result.touched;
  const auto left = static_cast<std::int16_t>(t.x_px);
  const auto right = static_cast<std::int16_t>(t.x_px + t.w_px);
  for (int band = t.y_px / kBandPx; band <= (t.y_px + t.h_px - 1) / kBandPx; ++band) {
    Span& span = drawn_[static_cast<std::size_t>(band)];
    if (span.left < span.right) {
      span.left = std::min(span.left, left);
      span.right = std::max(span.right, right);
    } else {
      span = Span{left, right};
    }
  }
  changed(result.touched);
  ++version_;
}

void Screen::fill_rect(int x1_px, int y1_px, int x2_px, int y2_px, std::uint8_t color) {
  // Corners in any order; the coordinates are saturated well inside int, so the sizes fit.
  const int left = std::min(x1_px, x2_px);
  const int top = std::min(y1_px, y2_px);
  const Rect rect{left, top, std::max(x1_px, x2_px) - left + 1, std::max(y1_px, y2_px) - top + 1};
  painted(paint_rect(canvas(), rect, color));
}

void Screen::paint_glyph(std::span<const std::uint8_t> rows, int x_px, int y_px, int mag_x,
                         int mag_y, std::uint8_t color) {
  painted(rt::paint_glyph(canvas(), rows, x_px, y_px, mag_x, mag_y, color));
}

void Screen::paint_glyph(std::span<const std::uint16_t> rows, int x_px, int y_px, int mag_x,
                         int mag_y, std::uint8_t color) {
  painted(rt::paint_glyph(canvas(), rows, x_px, y_px, mag_x, mag_y, color));
}

void Screen::print_symbols(std::string_view sjis, int x_px, int y_px, int mag_x, int mag_y,
                           std::uint8_t color) {
  int x = x_px;
  for (std::size_t i = 0; i < sjis.size() && x < kWidthPx; ++i) {
    const auto b = static_cast<std::uint8_t>(sjis[i]);
    Symbol symbol{b, x, y_px, mag_x, mag_y, color, x_px};
    if (sjis::is_lead(b) && i + 1 < sjis.size()) {
      symbol.code = static_cast<std::uint16_t>(b << 8 | static_cast<std::uint8_t>(sjis[++i]));
      paint_glyph(font::glyph16x16(symbol.code), x, y_px, mag_x, mag_y, color);
    } else {
      paint_glyph(font::glyph8x8(b), x, y_px, mag_x, mag_y, color);
    }
    x += symbol.width_px();
    if (symbols_.size() == kMaxSymbols) symbols_.erase(symbols_.begin());
    symbols_.push_back(symbol);
  }
}

void Screen::locate(int col, int row) {
  cursor_col_ = std::clamp(col, 0, kColumns - 1);
  cursor_row_ = std::clamp(row, 0, kRows - 1);
  ++version_;
}

void Screen::show_cursor(bool visible, std::uint8_t color) {
  cursor_visible_ = visible;
  cursor_color_ = color;
  ++version_;
}

void Screen::scroll_up() {
  ++scrolls_;
  changed(Rect{0, 0, kWidthPx, kRows * kCellHeightPx});
  std::move(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), TextCell{});
}

void Screen::new_line() {
  cursor_col_ = 0;
  if (cursor_row_ == kRows - 1) {
    scroll_up();
  } else {
    ++cursor_row_;
  }
  ++version_;
}

// Overwriting one half of a two-byte character blanks its other half, so that no half glyph is
// ever left on the screen: printing "A" over the trail byte of "た" at columns 2-3 leaves a blank
// in column 2 and "A" in column 3.
void Screen::break_wide_character(int col, int row, bool keep_left) {
  TextCell& c = at(col, row);
  if (c.part == CellPart::lead && col + 1 < kColumns) {
    changed(cell_rect(col + 1, row));
    TextCell& trail = at(col + 1, row);
    trail.byte = ' ';
    trail.part = CellPart::single;
  } else if (c.part == CellPart::trail && col > 0 && !keep_left) {
    changed(cell_rect(col - 1, row));
    TextCell& lead = at(col - 1, row);
    lead.byte = ' ';
    lead.part = CellPart::single;
  }
}

void Screen::put_cell(std::uint8_t byte, std::uint8_t color, CellPart part) {
  TextCell& cell = at(cursor_col_, cursor_row_);
  // The trail byte of a new character sits right of its own lead, which must stay.
  if (cell.part != CellPart::single) {
    break_wide_character(cursor_col_, cursor_row_, part == CellPart::trail);
  }
  cell = TextCell{byte, color, true, part};
  if (++cursor_col_ == kColumns) new_line();
}

void Screen::write_text(std::string_view text, std::uint8_t color) {
  // The cells written are marked as changed once, as the span from the first to the cursor after
  // the last: on one row just those cells, over several rows (or a scroll) the rows whole.
  const int first_col = cursor_col_;
  const int first_row = cursor_row_;
  const std::uint64_t scrolls = scrolls_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (sjis::is_lead(b) && i + 1 < text.size()) {
      // A two-byte character never straddles two rows: at the last column it starts the next.
      if (cursor_col_ == kColumns - 1) {
        put_cell(' ', color, CellPart::single);
      }
      put_cell(b, color, CellPart::lead);
      put_cell(static_cast<std::uint8_t>(text[++i]), color, CellPart::trail);
    } else {
      put_cell(b, color, CellPart::single);
    }
  }
  // After a scroll the whole text area is marked already.
  if (scrolls == scrolls_ && cursor_row_ == first_row) {
    const Rect first = cell_rect(first_col, first_row);
    changed(Rect{first.x_px, first.y_px, (cursor_col_ - first_col) * kCellWidthPx, kCellHeightPx});
  } else if (scrolls == scrolls_) {
    changed(Rect{0, first_row * kCellHeightPx, kWidthPx,
                 (cursor_row_ - first_row + 1) * kCellHeightPx});
  }
  ++version_;
}

void Screen::blank_to_end_of_row(std::uint8_t color) {
  break_wide_character(cursor_col_, cursor_row_, false);
  for (int col = cursor_col_; col < kColumns; ++col) {
    at(col, cursor_row_) = TextCell{' ', color, true, CellPart::single};
  }
  const Rect first = cell_rect(cursor_col_, cursor_row_);
  changed(Rect{first.x_px, first.y_px, kWidthPx - first.x_px, kCellHeightPx});
  ++version_;
}

}  // namespace rt
