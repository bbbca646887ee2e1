// What the fuzzers check of any screen, and how a finding stops a session.
#pragma once

#include <string>

#include "runtime/screen.h"

namespace fuzz {

// The first check that failed, thrown from inside a run to stop it where it failed.
struct Finding {
  std::string message;
};

// What is wrong with the screen, or an empty text: the cursor outside the text layer, a drawing
// clipped at the picture's edge, half of a two-byte character without its other half.
std::string screen_problem(const rt::Screen& screen);

}  // namespace fuzz
