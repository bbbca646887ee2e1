// Checks of the screen that hold whatever the drill or the line input was given.
#include "fuzz/screen_checks.h"

namespace fuzz {

// The first problem found is returned, cursor first, then drawings, then cells row by row.
std::string screen_problem(const rt::Screen& screen) {
  const int col = screen.cursor_col();
  const int row = screen.cursor_row();
  if (col < 0 || col >= rt::kColumns || row < 0 || row >= rt::kRows) {
    return "cursor outside the text layer at column " + std::to_string(col) + ", row " +
           std::to_string(row);
  }
  if (screen.clipped() != 0) return "a drawing reached outside the picture";
  for (int r = 0; r < rt::kRows; ++r) {
    for (int c = 0; c < rt::kColumns; ++c) {
      const rt::CellPart part = screen.cell(c, r).part;
      // The column is tested before the neighbour is read, so a lead in the last column or a trail
      // in column 0 fails without a look outside the row. Testing both directions also catches a
      // trail whose lead was overwritten.
      const bool lead_ok =
          part != rt::CellPart::lead ||
          (c + 1 < rt::kColumns && screen.cell(c + 1, r).part == rt::CellPart::trail);
      const bool trail_ok = part != rt::CellPart::trail ||
                            (c > 0 && screen.cell(c - 1, r).part == rt::CellPart::lead);
      if (!lead_ok || !trail_ok) {
        return "half a two-byte character at column " + std::to_string(c) + ", row " +
               std::to_string(r);
      }
    }
  }
  return {};
}

}  // namespace fuzz
