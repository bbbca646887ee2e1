// Turns the screen into the picture the learner sees: the text layer drawn over the picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace rt {

class Screen;

// The 16 colours as 0xRRGGBB, in the order of digital RGB: 0 black, 1 blue, 2 red, 3 magenta,
// 4 green, 5 cyan, 6 yellow, 7 white, then 8 to 15 the same colours lighter (8 grey).
const std::array<std::uint32_t, 16>& palette();

// Draws the screen into `frame` (kWidthPx * kHeightPx palette indices, resized as needed): the
// picture, then every written text cell's glyph pixels in its colour, then the cursor bar.
void compose(const Screen& screen, std::vector<std::uint8_t>& frame);

// The same frame as 0xRRGGBB pixels.
void compose_rgb(const Screen& screen, std::vector<std::uint32_t>& frame);

}  // namespace rt
