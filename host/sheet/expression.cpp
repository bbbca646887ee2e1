// The exercises as a textbook writes them.
#include "host/sheet/expression.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace sheet {
namespace {

// " + 5x" or " − 0.6x" (a coefficient of 1 left out), or " + 6" for the constant term; nothing
// for a zero.
std::string term(float value, const char* unknown) {
  if (value == 0.0f) return "";
  const float magnitude = std::fabs(value);
  std::string out = value < 0.0f ? std::string(" ") + kMinus + " " : std::string(" + ");
  if (*unknown == '\0' || magnitude != 1.0f) out += number_text(magnitude);
  return out + unknown;
}

// "(x + 2)", "(x − 0.3)", or "x" for a factor of zero.
std::string factor(float root) {
  return root == 0.0f ? std::string("x") : "(x" + term(root, "") + ")";
}

}  // namespace

std::string number_text(float value) {
  // In hundredths, rounded: the single nearest to 0.81 is 0.80999994, which is 81 hundredths.
  const long hundredths = std::lround(std::fabs(static_cast<double>(value)) * 100.0);
  std::string out = hundredths != 0 && value < 0.0f ? kMinus : "";
  out += std::to_string(hundredths / 100);
  const long fraction = hundredths % 100;
  if (fraction != 0) {
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
  }
  return out;
}

std::string expression_text(float p, float q) {
  return "x\xC2\xB2" + term(p, "x") + term(q, "");
}

std::string factors_text(float a, float b) {
  // The smaller magnitude first, and of two equal ones the positive: "(x + 2)(x − 2)".
  if (std::fabs(b) < std::fabs(a) || (std::fabs(b) == std::fabs(a) && b > a)) std::swap(a, b);
  // A repeated root is squared: "(x − 0.3)²", or "x²" for zero.
  if (a == b) return factor(a) + "\xC2\xB2";
  return factor(a) + factor(b);
}

std::string shown_text(const std::string& drill_text) {
  std::string out;
  for (const char c : drill_text) {
    if (c == '-') {
      out += kMinus;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace sheet
