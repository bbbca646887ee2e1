// Marking an answer: the learner's two numbers against the drill's pair, as an unordered pair of
// values, whatever way each number is written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/answers/entry.h"

namespace answers {

// A number read exactly as a decimal: sign, significant digits and the place of the point, with
// no leading or trailing zeros, so that two numbers are equal in value when they are equal.
// "-0.30" is {true, 3, 1}; "12" is {false, 12, 0}; zero is {false, 0, 0}.
struct Decimal {
  bool negative = false;
  std::uint64_t digits = 0;
  int scale = 0;  // digits / 10^scale
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

// The number that `text` writes, or nothing when it is not one: an optional sign ("+", "-",
// "−" U+2212, and the full-width "＋" and "－"), then digits with at most one point, at least one
// digit in all, full-width digits and point counting as ASCII; blanks around it are allowed.
// "0.3", ".3", "+0.3", "−0.3", "-.3", "-0.30" and "３" all read; "", "-", ".", "1.2.3", "1e3" and
// "3-" do not. A number of more than 18 significant digits does not read either: no exercise
// has one.
std::optional<Decimal> read_number(std::string_view text);

// ○ or ×.
enum class Mark { right, wrong };

// Marks `answer` against the drill's two numbers as the screen shows them ("-0.3", "12"): right
// when the two read as numbers equal to the two of the pair in either order, so that "0.3, -0.3"
// is right for -0.3 and 0.3, and "-0.3, 0.3" wrong for -0.3 and -0.3. An answer given up is
// wrong.
Mark mark(const Answer& answer, const std::array<std::string, 2>& pair);

// The mark's sign as the learner sees it: "○" or "×".
std::string_view mark_sign(Mark mark);

}  // namespace answers
