// The exercises as a textbook writes them: numbers with a zero before the point and a real minus
// sign (U+2212), the expression x² + px + q and its factors, and the drill's sum-and-product
// wording with the same minus.
#pragma once

#include <string>

namespace sheet {

// The minus sign of every number and operator on a sheet, U+2212 in UTF-8.
inline constexpr const char* kMinus = "\xE2\x88\x92";

// `value` as a textbook writes it, to hundredths at most (the drill's numbers are whole, tenths
// or hundredths): 12 "12", -0.6 "−0.6", 0.80999994 (the drill's stored 0.9 × 0.9) "0.81".
std::string number_text(float value);

// The expression whose factors are (x + a)(x + b), from p = a + b and q = a × b: 5, 6 gives
// "x² + 5x + 6", -0.6, 0.09 "x² − 0.6x + 0.09", 1, 0.25 "x² + x + 0.25" (never "1x").
std::string expression_text(float p, float q);

// The factors of x² + (a + b)x + ab, the smaller magnitude first: 3, 2 gives "(x + 2)(x + 3)",
// -0.3, -0.3 "(x − 0.3)²".
std::string factors_text(float a, float b);

// A number as the drill shows it ("-0.6", "0.81", "12") with its minus made U+2212 ("−0.6").
std::string shown_text(const std::string& drill_text);

}  // namespace sheet
