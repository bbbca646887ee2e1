// The file of boards that factor-drill-board-record writes and factor-drill-board-floor reads: for
// each board the pixel runs and the text cells that the drill's exercise leaves on the screen.
// Plain structures of fixed size, written and read on one machine; nothing of the drill.
#pragma once

#include <cstdint>

namespace boards {

// The file starts with this, then for each board a BoardHeader, its runs and its cells.
inline constexpr char kMagic[8] = {'b', 'o', 'a', 'r', 'd', 's', '1', '\n'};

struct BoardHeader {
  std::uint32_t runs = 0;
  std::uint32_t cells = 0;
};

// A run of pixels of one colour on one pixel row.
struct Run {
  std::uint32_t offset = 0;  // first pixel, y * 640 + x
  std::uint32_t length = 0;
  std::uint8_t color = 0;
  std::uint8_t unused[3] = {};  // written as 0, so that the file holds no stray bytes
};

// A written text cell, as the screen's text layer holds it.
struct Cell {
  std::uint16_t index = 0;  // row * 80 + column
  std::uint8_t byte = ' ';
  std::uint8_t color = 0;
  std::uint8_t written = 0;
  std::uint8_t part = 0;
};

static_assert(sizeof(BoardHeader) == 8 && sizeof(Run) == 12 && sizeof(Cell) == 6);

inline constexpr int kWidthPx = 640;
inline constexpr int kHeightPx = 500;
inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

}  // namespace boards
