// Answer mode's strip under the picture in the window: the answer being typed, its mark, the
// round's progress, and at the end prompt the round's summary, drawn by the host with the
// runtime's own glyphs and painter (no toolkit), and its place beside the picture in a window of
// any size. Plain memory, no window system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/answers/session.h"
#include "host/desktop/view.h"

namespace desktop {

// The strip's size in picture pixels: as wide as the picture, three text rows high.
inline constexpr int kStripWidthPx = 640;
inline constexpr int kStripHeightPx = 60;
inline constexpr int kStripRows = 3;

// One run of text in the strip, in one colour (a palette index).
struct StripText {
  std::string utf8;
  std::uint8_t color = 7;
  friend bool operator==(const StripText&, const StripText&) = default;
};
// What each of the strip's rows says, left to right.
using StripLines = std::array<std::vector<StripText>, kStripRows>;

// The strip's words for the session's state: while the answer is typed, the two numbers with a
// cursor in the one being typed and the keys that help; once marked, ○, or × with the learner's
// answer beside the right one; the progress "3／10" and the marks so far; at the end prompt the
// round's ○ and ×, its time and its missed exercises, as many as there is room for.
StripLines strip_lines(const answers::Session& session);

// The window's title: `title` alone outside a round (place 0), and with the round's progress
// during one, so that a window without the strip shows it too: "因数分解の練習　3／10".
std::string window_title(std::string_view title, int place, int count);

// The strip as kStripWidthPx x kStripHeightPx palette indices: a grey rule along its top, and the
// rows' texts in the screen's 8 x 16 and 16 x 16 glyphs.
std::vector<std::uint8_t> draw_strip(const StripLines& lines);

// Where the picture and the strip go in an output of `out_w` x `out_h`: the picture as
// picture_rect() places it in the rows `area` leaves it, and the strip right under it at the
// same scale, the two centred together.
struct StripLayout {
  rt::Rect area;     // the rows the picture is drawn in (as an output of its own)
  rt::Rect picture;  // the picture's place, in the whole output
  rt::Rect strip;    // the strip's place, in the whole output
};
StripLayout layout_with_strip(int out_w, int out_h);

// The size of a window's inside for the picture at `picture` size with the strip under it.
rt::Rect window_size_with_strip(const rt::Rect& picture);

// Draws the strip (kStripWidthPx x kStripHeightPx palette indices) into 32-bit pixels at
// `place`, each output pixel the strip pixel under its centre. Returns the part written.
rt::Rect draw_strip_pixels(const std::uint8_t* strip, const std::array<std::uint32_t, 16>& palette,
                           PixelFormat format, std::uint32_t* pixels, int pitch_px, int out_w,
                           int out_h, const rt::Rect& place);

}  // namespace desktop
