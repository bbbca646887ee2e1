// The screen as words, for learners who cannot see it: the text rows and the magnified prints
// that are still to be seen, in reading order, and the keys that the next key wait offers.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen.h"

namespace rt {

// Text row `row` as UTF-8: each two-byte character one character, blank or undecodable cells a
// space each, so that the row encodes back to 80 bytes.
std::string row_text(const TextLayer& text, int row);

// What the screen shows, a line of UTF-8 for each line of it, top to bottom: every text row that
// is not blank, with its runs of blanks made one, and every run of magnified characters whose
// dots are all still to be seen in their colour, left to right. Characters later covered by a
// box or another print are left out, so that the board's fix-ups read as they look: "-.6" drawn
// 56 pixels right, its minus boxed out and "-0" drawn before it reads "-0.6". Where two lines
// of magnified texts line up item by item (captions over numbers), they are read column by
// column: "たして -0.6 かけて 0.09".
std::vector<std::string> read_screen(const Screen& screen);

// One key that means something at a key wait, and what it does in the learner's words (UTF-8;
// empty where the key says it all, as a level's digit does).
struct KeyChoice {
  std::string_view key;
  std::string_view meaning;
};

// The keys that mean something at the drill's next key waits: any key at all, or the listed ones.
struct KeyOffer {
  bool any_key = true;
  std::span<const KeyChoice> keys;
};

}  // namespace rt
