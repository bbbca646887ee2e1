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

class FrameBuffer;

// A finished picture as a host shows it: kWidthPx x kHeightPx palette indices, top row first,
// the colours of the indices, and the cell where typing goes. Nothing more: the screen's words
// reach a host through Host::state_screen.
//
// A frame is a view into the runtime's frame buffer, not a copy, and lives no longer than the
// runtime. Its pixels are made when first asked for, so that a host that never looks at them (a
// headless run that only reads the text) costs nothing: asked for in present() or in the pump()
// that follows it, before control goes back to the drill, they are the picture presented, and
// from then on they stay as they are until the next present(), so that a host may draw from them
// again (its window uncovered) without a copy. First asked for later, they may show drawing done
// since.
struct Frame {
  const FrameBuffer* buffer = nullptr;
  const std::array<std::uint32_t, 16>* colors = &palette();
  // The text cell where the line input's cursor stands, shown or blinked off: where typing goes
  // (an input method's candidates belong beside it); -1 when no cursor is up.
  int typing_col = -1;
  int typing_row = -1;

  const std::uint8_t* pixels() const;
  std::uint8_t pixel(int x_px, int y_px) const;
};

// The learner's picture, made from the screen and redrawn only where it changed.
class FrameBuffer {
 public:
  FrameBuffer();

  // Takes note of what changed: `changed` is where the screen's picture or text layer changed
  // since the last update (Screen::take_changes); the cursor bar is to be drawn where the screen
  // puts it when it is visible and `cursor_on`. The first update covers everything. Returns the
  // pixels that may differ from the frame before, empty when none do; they are redrawn when the
  // pixels are next asked for.
  Rect update(const Screen& screen, const Rect& changed, bool cursor_on);

  Frame frame() const { return Frame{this, &palette(), typing_col_, typing_row_}; }
  // The frame's pixels, redrawn first where they are out of date.
  const std::vector<std::uint8_t>& pixels() const;

 private:
  // Where the cursor bar is drawn, empty when it is not.
  static Rect cursor_bar(const Screen& screen, bool cursor_on);
  // Redraws `region` from the screen.
  void compose(const Screen& screen, const Rect& region, const Rect& bar) const;

  mutable std::vector<std::uint8_t> pixels_;
  mutable Rect stale_{};  // what is still to be redrawn
  Rect bar_{};            // the cursor bar as the frame is to show it
  int typing_col_ = -1;
  int typing_row_ = -1;
  const Screen* screen_ = nullptr;
  bool drawn_ = false;
};

// The whole frame of a screen, with its cursor as the screen says: for tools and tests that look
// at one screen once.
std::vector<std::uint8_t> compose(const Screen& screen);

}  // namespace rt
