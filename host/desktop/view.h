// Where the 640 x 500 picture goes: the window's size at start and on a changed screen, the
// picture's place in a window of any size, and drawing it there, crisp at whole scales and with
// even strokes at fractional ones. Plain memory, no window system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/paint.h"

namespace desktop {

// What the desktop draws around a window's inside (title bar and borders), in pixels.
struct Borders {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Borders&) const = default;
};

// How 8-bit red, green and blue are placed in a 32-bit output pixel; `fixed_bits` are set in
// every pixel (an alpha channel that must be opaque).
struct PixelFormat {
  int r_shift = 16;
  int g_shift = 8;
  int b_shift = 0;
  std::uint32_t fixed_bits = 0;
};

// --- Window size ---

// The size of a window's inside that, with its borders, fits an area of `usable_w` x `usable_h`
// on a monitor of `dpi` (96 at 100 %, 120 at 125 %, 144 at 150 %): the picture at the largest
// whole scale that fits where that is at least the monitor's scale (640 x 500 x dpi / 96);
// else the picture at the monitor's scale where that fits; else the picture's shape as large as
// fits (never below a quarter of the picture). Returned as a Rect at 0, 0.
rt::Rect window_size_to_fit(int usable_w, int usable_h, int borders_w = 0, int borders_h = 0,
                            int dpi = 96);

// Where a window whose inside is `window` (screen coordinates) and whose borders are `borders`
// goes so that it lies wholly in `usable`: unchanged where it does, moved onto it where it fits,
// and shrunk to window_size_to_fit() for a monitor of `dpi` and centred where it is too large.
rt::Rect fit_on_screen(rt::Rect window, Borders borders, rt::Rect usable, int dpi = 96);

// --- Picture ---

// The picture's place in an output of `out_w` x `out_h`, centred with black bars around it: at
// a whole scale where that fills most of the output, else filling it at a fractional scale
// with the picture's shape kept. An output with no area gives an empty rectangle.
rt::Rect picture_rect(int out_w, int out_h);
// The place of the window's content in an output of `out_w` x `out_h`, by the same rule: the
// picture, and what a later strip under it adds.
rt::Rect content_rect(int out_w, int out_h);

// The parts of `region` of the picture where `now` differs from `before` (both kWidthPx x
// kHeightPx palette indices), top to bottom: each a run of rows with differences, as wide as
// their differences; two runs with fewer than kJoinRows unchanged rows between them are one,
// and past kMaxParts the last takes in the rest. Empty where nothing differs. A new board
// clears the screen but keeps its title and most of the black: four parts, a ninth to a fifth
// of the picture, where the clear alone would redraw it all.
inline constexpr int kJoinRows = 8;
inline constexpr std::size_t kMaxParts = 16;
std::vector<rt::Rect> changed_parts(const std::uint8_t* before, const std::uint8_t* now,
                                    rt::Rect region);

// Draws `region` of the picture (kWidthPx x kHeightPx palette indices) into 32-bit pixels of an
// output of `out_w` x `out_h` (`pitch_px` pixels a row), where picture_rect() places it, each
// index as its 0xRRGGBB entry of `palette` in `format`. A whole scale repeats each picture pixel
// as a block; a fractional one gives each output pixel the picture's colours under it, weighted
// by the area they cover, mixed as light. With `bars`, the rest of the output is black.
// Returns the part of the output written.
rt::Rect draw_picture(const std::uint8_t* picture, const std::array<std::uint32_t, 16>& palette,
                      PixelFormat format, std::uint32_t* pixels, int pitch_px, int out_w, int out_h,
                      rt::Rect region, bool bars);

}  // namespace desktop
