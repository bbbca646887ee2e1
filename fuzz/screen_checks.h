// What the fuzzers' hosts check of any screen, and how a session stops.
#pragma once

#include <string>

#include "runtime/screen.h"

namespace fuzz {

// The first check that failed, thrown from inside a run to stop it where it failed.
struct Finding {
  std::string message;
};

// Thrown at a blocking wait when the bytes are spent: the program waits for a key, as it must.
struct BytesSpent {};

// What is wrong with the screen, or an empty text: the cursor outside the text layer, a drawing
// clipped at the picture's edge, half of a two-byte character without its other half.
std::string screen_problem(const rt::Screen& screen);

}  // namespace fuzz
