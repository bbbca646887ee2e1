// Numbers as the learner reads and types them: the text form that PRINT and STR$ give a single,
// and the parser of a typed line.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// The text form of a single: the sign position (a blank, or "-" below zero), then at most six
// significant digits, rounded, without a "0" before the point below magnitude 1 and without
// trailing zeros: 15 -> " 15", -0.3 -> "-.3", 0.80999994 -> " .81", 1e7 -> " 1E+07".
std::string number_text(float x);

// Parses a typed number: optional sign, digits with an optional point, an optional exponent.
// Returns false for anything else, and for values outside the finite range of a single. An empty
// text gives 0.
bool parse_number(std::string_view text, float& value);

}  // namespace rt
