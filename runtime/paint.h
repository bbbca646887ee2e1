// The one glyph painter: every picture the program draws (the screen's picture, its text layer,
// the icons) sets glyph dots through it.
#pragma once

#include <cstdint>
#include <span>

namespace rt {

// A rectangle of pixels: left, top, width and height.
struct Rect {
  int x_px = 0;
  int y_px = 0;
  int w_px = 0;
  int h_px = 0;

  bool empty() const { return w_px <= 0 || h_px <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(const Rect& a, const Rect& b);
// The part of `a` inside `b`, or an empty rectangle.
Rect intersect(const Rect& a, const Rect& b);

// Palette-index pixels that painting writes into: `width_px` x `height_px`, a row every
// `stride_px` pixels. Nothing outside `clip` is touched (an empty clip means the whole canvas).
struct Canvas {
  std::uint8_t* pixels = nullptr;
  int width_px = 0;
  int height_px = 0;
  int stride_px = 0;
  Rect clip{};
};

// How one paint went: the rectangle of pixels it may have changed (empty when none), and whether
// some of its dots fell outside the canvas.
struct Painted {
  Rect touched{};
  bool clipped = false;
};

// Paints a glyph with its top-left corner at (x, y): rows top first, the row's highest bit the
// leftmost dot (8 dots a row for 8-bit rows, 16 for 16-bit ones). Each set dot becomes a
// mag_x by mag_y block of `color`; blank dots leave the canvas as it is. Runs of set dots are
// filled as one block: the row 0b0110'0000 at magnification 4 is one 8 x 4 block at x + 4.
Painted paint_glyph(const Canvas& canvas, std::span<const std::uint8_t> rows, int x_px, int y_px,
                    int mag_x, int mag_y, std::uint8_t color);
Painted paint_glyph(const Canvas& canvas, std::span<const std::uint16_t> rows, int x_px, int y_px,
                    int mag_x, int mag_y, std::uint8_t color);

// Fills the rectangle with `color`, clipped like a glyph.
Painted paint_rect(const Canvas& canvas, const Rect& rect, std::uint8_t color);

}  // namespace rt
