// The program's icon, one drawing for the desktop's menus, the window and the web page: "因",
// the first character of the title, in the screen's 16 x 16 glyph, light yellow on black inside a
// light blue frame, drawn at any of the sizes below with whole-dot magnification.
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

}  // namespace icon
