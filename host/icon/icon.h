// The program's icon, one drawing for the desktop's menus, the window and the web page: "因",
// the first character of the title, in the screen's 16 x 16 glyph, light yellow on black inside a
// light blue frame, drawn at any of the sizes below with whole-dot magnification; or, for the
// large sizes, the same character from an outline font, in the same place.
#pragma once

#include <cstdint>
#include <vector>

namespace icon {

// Palette indices of the drawing: background, frame, glyph.
inline constexpr std::uint8_t kBackground = 0;  // black
inline constexpr std::uint8_t kFrame = 9;       // light blue
inline constexpr std::uint8_t kGlyph = 14;      // light yellow

// The smallest and largest sides the drawing is made at, in pixels.
inline constexpr int kMinSizePx = 32;
inline constexpr int kMaxSizePx = 1024;

// How the drawing fills the square.
enum class Fit {
  full,      // the frame at the edges
  maskable,  // the framed drawing inside the central safe zone (a circle of 40 % of the side in
             // radius, which launchers never crop), on black to the edges
};

// The icon as palette indices, `size_px` rows of `size_px`, top row first; empty when the size
// lies outside kMinSizePx to kMaxSizePx.
std::vector<std::uint8_t> draw(int size_px, Fit fit = Fit::full);

// The side of the square the glyph fills in the icon, in pixels: 16 magnified dots (192 at 256).
int glyph_side_px(int size_px, Fit fit = Fit::full);

// The icon with the character drawn from an outline instead of the 16-dot glyph, for the large
// sizes: `mask` holds glyph_side_px rows of glyph_side_px, nonzero where the character is, top
// row first, placed where the glyph would be. Empty when the size is out of range or the mask is
// not of that side.
std::vector<std::uint8_t> draw_with_glyph(int size_px, Fit fit,
                                          const std::vector<std::uint8_t>& mask);

}  // namespace icon
