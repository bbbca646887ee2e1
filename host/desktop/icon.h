// The program's icon, drawn from the board's own glyphs and palette: "因", the first character
// of the title, large in yellow on black inside a blue frame.
#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

// The icon's side in pixels.
inline constexpr int kIconSizePx = 64;

// The icon as palette indices, kIconSizePx rows of kIconSizePx, top row first.
std::vector<std::uint8_t> icon_indices();

}  // namespace desktop
