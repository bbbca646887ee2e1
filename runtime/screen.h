// The drill's screen: a picture of palette indices with a text layer of character cells over it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/paint.h"

namespace rt {

// Geometry of the screen.
inline constexpr int kWidthPx = 640;
inline constexpr int kHeightPx = 500;
inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCellWidthPx = 8;
inline constexpr int kCellHeightPx = 20;
// Text glyphs are 16 pixels high, drawn this far below the top of their 20-pixel cell.
inline constexpr int kGlyphTopPx = 2;

// Which part of a character a text cell holds.
enum class CellPart : std::uint8_t { single, lead, trail };

// One character of magnified text as it was printed, for reading the screen aloud.
struct Symbol {
  std::uint16_t code = 0;  // Shift-JIS: the byte of a one-byte character, else lead << 8 | trail
  int x_px = 0;            // top-left corner
  int y_px = 0;
  int mag_x = 1;  // each dot a mag_x by mag_y block
  int mag_y = 1;
  std::uint8_t color = 0;
  int print_x_px = 0;  // where the print that drew it began

  bool wide() const { return code > 0xFF; }
  int width_px() const { return (wide() ? 16 : 8) * mag_x; }
  int height_px() const { return (wide() ? 16 : 8) * mag_y; }
};

// One cell of the text layer.
struct TextCell {
  std::uint8_t byte = ' ';           // Shift-JIS byte shown in this column
  std::uint8_t color = 0;            // palette index it was printed in
  bool written = false;              // printed since the last clear
  CellPart part = CellPart::single;  // half of a two-byte character, or a whole one-byte one

  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// All cells of the text layer, row by row.
using TextLayer = std::array<TextCell, kColumns * kRows>;

// The pixels of text cell (col, row): 8 wide and 20 high.
inline constexpr Rect cell_rect(int col, int row) {
  return Rect{col * kCellWidthPx, row * kCellHeightPx, kCellWidthPx, kCellHeightPx};
}

// The picture and the text layer, with the text cursor. Every change bumps version(), and every
// change to the picture or the text layer adds its pixels to changes(), so that the learner's
// frame is redrawn only where something changed.
class Screen {
 public:
  Screen();

  // Clears the picture and the text layer to colour 0 and homes the cursor.
  void clear();

  // Picture.
  std::uint8_t pixel(int x_px, int y_px) const { return pixels_[y_px * kWidthPx + x_px]; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Fills the rectangle between two corners, both included, clipped to the picture.
  void fill_rect(int x1_px, int y1_px, int x2_px, int y2_px, std::uint8_t color);
  // Prints Shift-JIS text magnified at (x, y): one-byte characters on the 8 x 8 grid, two-byte
  // ones on 16 x 16, each dot a mag_x by mag_y block, glyph dots only; stops at the right edge.
  void print_symbols(std::string_view sjis, int x_px, int y_px, int mag_x, int mag_y,
                     std::uint8_t color);
  // The magnified characters printed since the last clear, oldest first (at most kMaxSymbols:
  // the newest).
  static constexpr std::size_t kMaxSymbols = 1024;
  const std::vector<Symbol>& symbols() const { return symbols_; }
  // Paints a glyph's set dots with its top-left corner at (x, y), each a mag_x by mag_y block,
  // clipped to the picture (see paint_glyph).
  void paint_glyph(std::span<const std::uint8_t> rows, int x_px, int y_px, int mag_x, int mag_y,
                   std::uint8_t color);
  void paint_glyph(std::span<const std::uint16_t> rows, int x_px, int y_px, int mag_x, int mag_y,
                   std::uint8_t color);

  // Text layer.
  const TextCell& cell(int col, int row) const { return cells_[row * kColumns + col]; }
  const TextLayer& text_layer() const { return cells_; }
  // Writes Shift-JIS bytes at the cursor in the given colour, one column a byte, wrapping at the
  // right edge and scrolling at the bottom; the cursor ends right after the text.
  void write_text(std::string_view sjis, std::uint8_t color);
  // Moves the cursor to column 0 of the next row, scrolling at the bottom.
  void new_line();
  // Blanks the cells from the cursor to the end of its row, without moving the cursor.
  void blank_to_end_of_row(std::uint8_t color);

  // Cursor.
  int cursor_col() const { return cursor_col_; }
  int cursor_row() const { return cursor_row_; }
  // Places the cursor, clamped to the text layer.
  void locate(int col, int row);
  bool cursor_visible() const { return cursor_visible_; }
  std::uint8_t cursor_color() const { return cursor_color_; }
  // Shows the cursor as a bar under its cell in the given colour, or hides it.
  void show_cursor(bool visible, std::uint8_t color = 7);

  // Counts every change to the picture, the text layer or the cursor.
  std::uint64_t version() const { return version_; }
  // The pixels whose picture or text cells changed since take_changes() was last called (the
  // cursor is not counted: the frame keeps track of its bar itself).
  const Rect& changes() const { return changes_; }
  Rect take_changes();
  // Counts the drawings that reached outside the picture and were clipped; the drill makes none.
  std::uint64_t clipped() const { return clipped_; }

 private:
  TextCell& at(int col, int row) { return cells_[row * kColumns + col]; }
  void put_cell(std::uint8_t byte, std::uint8_t color, CellPart part);
  void break_wide_character(int col, int row, bool keep_left);
  void scroll_up();
  void changed(const Rect& rect) { changes_ = unite(changes_, rect); }
  void painted(const Painted& result);
  Canvas canvas() { return Canvas{pixels_.data(), kWidthPx, kHeightPx, kWidthPx, {}}; }

  std::vector<std::uint8_t> pixels_;
  TextLayer cells_{};
  std::vector<Symbol> symbols_;
  int cursor_col_ = 0;
  int cursor_row_ = 0;
  bool cursor_visible_ = false;
  std::uint8_t cursor_color_ = 7;
  std::uint64_t version_ = 0;
  std::uint64_t clipped_ = 0;
  std::uint64_t scrolls_ = 0;
  Rect changes_{0, 0, kWidthPx, kHeightPx};
  // Of each band of kBandPx pixel rows, the columns drawn in since the last clear (left, right +
  // 1), so that a clear wipes only those: a board leaves most rows untouched. A band rather than
  // a row keeps a paint's bookkeeping short (a 64-pixel digit is 16 bands, or 17); the rows of a
  // band that were not drawn in are 0 already, and a clear sets them to 0 again. A new screen's
  // picture is all 0, so nothing is drawn yet. (An empty span is right <= left.)
  static constexpr int kBandPx = 4;
  struct Span {
    std::int16_t left = 0;
    std::int16_t right = 0;
  };
  std::array<Span, (kHeightPx + kBandPx - 1) / kBandPx> drawn_{};
};

}  // namespace rt
