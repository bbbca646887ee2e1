// Turns the screen into the picture the learner sees: the text layer drawn over the picture, and
// the line input's cursor bar, kept up to date where the screen changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/paint.h"

namespace rt {

class Screen;

// The 16 colours as 0xRRGGBB, in the order of digital RGB: 0 black, 1 blue, 2 red, 3 magenta,
// 4 green, 5 cyan, 6 yellow, 7 white, then 8 to 15 the same colours lighter (8 grey).
const std::array<std::uint32_t, 16>& palette();

// A finished picture as a host shows it: kWidthPx x kHeightPx palette indices, top row first,
// and the colours of the indices.
struct Frame {
  const std::uint8_t* pixels = nullptr;
  const std::array<std::uint32_t, 16>* colors = &palette();
  // The text cell where the line input's cursor stands, shown or blinked off: where typing goes
  // (an input method's candidates belong beside it); -1 when no cursor is up.
  int typing_col = -1;
  int typing_row = -1;
  // The screen the picture was made of, for a host that puts it into words (read_screen).
  const Screen* screen = nullptr;

  std::uint8_t pixel(int x_px, int y_px) const;
};

// The learner's picture, made from the screen and redrawn only where it changed.
class FrameBuffer {
 public:
  FrameBuffer();

  // Brings the frame up to date: `changed` is where the screen's picture or text layer changed
  // since the last update (Screen::take_changes); the cursor bar is drawn where the screen puts
  // it when it is visible and `cursor_on`. The first update draws everything. Returns the pixels
  // that may differ from the frame before, empty when none do.
  Rect update(const Screen& screen, const Rect& changed, bool cursor_on);

  Frame frame() const {
    return Frame{pixels_.data(), &palette(), typing_col_, typing_row_, screen_};
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  // Where the cursor bar is drawn, empty when it is not.
  static Rect cursor_bar(const Screen& screen, bool cursor_on);
  // Redraws `region` from the screen.
  void compose(const Screen& screen, const Rect& region, const Rect& bar);

  std::vector<std::uint8_t> pixels_;
  Rect bar_{};  // the cursor bar in the frame now
  int typing_col_ = -1;
  int typing_row_ = -1;
  const Screen* screen_ = nullptr;
  bool drawn_ = false;
};

// The whole frame of a screen, with its cursor as the screen says: for tools and tests that look
// at one screen once.
std::vector<std::uint8_t> compose(const Screen& screen);

}  // namespace rt
