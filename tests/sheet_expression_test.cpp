// The exercises as a textbook writes them: the expression, its factors and their numbers, with a
// real minus sign and superscript.
#include <gtest/gtest.h>

#include <string>

#include "host/sheet/expression.h"

namespace {

// The texts below as written here, with "-" for the minus sign U+2212 and "^2" for "²".
std::string typeset(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-') {
      out += "\xE2\x88\x92";
    } else if (text.compare(i, 2, "^2") == 0) {
      out += "\xC2\xB2";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST(SheetExpressionTest, ExpressionsAndFactorsAreWrittenAsInATextbook) {
  const struct {
    float a, b;  // the drill's pair, from which p = a + b and q = a × b as the drill stores them
    const char* expression;
    const char* factors;
  } cases[] = {
      {3, 2, "x^2 + 5x + 6", "(x + 2)(x + 3)"},
      {-2, -3, "x^2 - 5x + 6", "(x - 2)(x - 3)"},
      {-1, -1, "x^2 - 2x + 1", "(x - 1)^2"},
      {4, 4, "x^2 + 8x + 16", "(x + 4)^2"},
      {9, 16, "x^2 + 25x + 144", "(x + 9)(x + 16)"},
      {-16, -9, "x^2 - 25x + 144", "(x - 9)(x - 16)"},
      {1, 12, "x^2 + 13x + 12", "(x + 1)(x + 12)"},
      {-0.3f, -0.3f, "x^2 - 0.6x + 0.09", "(x - 0.3)^2"},
      {0.5f, 0.5f, "x^2 + x + 0.25", "(x + 0.5)^2"},
      {-0.5f, -0.5f, "x^2 - x + 0.25", "(x - 0.5)^2"},
      {0.9f, 0.9f, "x^2 + 1.8x + 0.81", "(x + 0.9)^2"},
      {-0.1f, -0.1f, "x^2 - 0.2x + 0.01", "(x - 0.1)^2"},
      {0.7f, 0.7f, "x^2 + 1.4x + 0.49", "(x + 0.7)^2"},
      // Beyond the drill's pairs: a zero term is left out, a negative product is subtracted.
      {0, 3, "x^2 + 3x", "x(x + 3)"},
      {2, -2, "x^2 - 4", "(x + 2)(x - 2)"},
      {0, 0, "x^2", "x^2"},
  };
  for (const auto& c : cases) {
    const float p = c.a + c.b;
    const float q = c.a * c.b;
    EXPECT_EQ(sheet::expression_text(p, q), typeset(c.expression)) << c.expression;
    EXPECT_EQ(sheet::factors_text(c.a, c.b), typeset(c.factors)) << c.factors;
    EXPECT_EQ(sheet::factors_text(c.b, c.a), typeset(c.factors)) << c.factors;
  }
}

TEST(SheetExpressionTest, NumbersAreWrittenAsInATextbook) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {12, "12"},
      {144, "144"},
      {-7, "-7"},
      {0.80999994f, "0.81"},
      {-0.6f, "-0.6"},
      {0.099999994f, "0.1"},
      {0.01f, "0.01"},
      {-1.8f, "-1.8"},
      {-0.0f, "0"},
      {0.25f, "0.25"},
      {0.2f * 0.2f, "0.04"},
  };
  for (const auto& c : cases) EXPECT_EQ(sheet::number_text(c.value), typeset(c.text)) << c.text;
  // The drill's own texts keep their digits; only the minus changes.
  EXPECT_EQ(sheet::shown_text("-0.6"), typeset("-0.6"));
  EXPECT_EQ(sheet::shown_text("0.81"), "0.81");
  EXPECT_EQ(sheet::shown_text("-12"), typeset("-12"));
}

}  // namespace
