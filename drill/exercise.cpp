// One exercise: the two numbers drawn by the level, and the number board that shows their sum and
// product in large digits and, after the hint, the numbers themselves.
#include "drill/board.h"
#include "drill/drill.h"

namespace drill {

std::string shown_text(float value, const std::string& text) {
  if (value < 1 && value > 0) return "0" + text.substr(1);
  if (value < 0 && value > -1) return "-0" + text.substr(1);
  return text.compare(0, 1, " ") == 0 ? text.substr(1) : text;
}

void Drill::exercise() {
  generate();
  state_exercise();
  draw_board_question();
  stmt(1310);
  rt_.PsGOSUB([this] { ShowHint(); });
  draw_board_answer();
  stmt(1500);
  rt_.PsGOSUB([this] { WaitForKey(); });
}

// Tells the runtime the exercise just drawn: its place in the round, the level chosen at the
// menu, the numbers and their texts as the board and the hint line show them.
void Drill::state_exercise() {
  const std::string p_text = shown_text(v_.P1, v_.K1);
  const std::string q_text = shown_text(v_.P2, v_.K2);
  const std::string a1_text = shown_text(v_.A1, v_.K3);
  const std::string a2_text = shown_text(v_.A2, v_.K4);
  const int level = v_.IJ.size() == 1 ? v_.IJ[0] - '0' : 0;
  rt_.state_exercise({number_of(v_.I), static_cast<double>(v_.limit), level, v_.P1, v_.P2, v_.A1,
                      v_.A2, p_text, q_text, a1_text, a2_text});
}

// Draws A1 and A2 by the level. Every draw is INT(r * n + 1), evaluated in double and stored as a
// single: with r at most 1 - 2^-24 it gives 1 to n, never n + 1. The draws come in a fixed order
// (mixed pick, sign, first, second, and for tenths one more first), so a seed fixes the series.
void Drill::generate() {
  stmt(1000);
  if (equals(v_.IJ, "4")) {
    stmt(1010);
    v_.BB = store(rt_.PnFInt(rnd() * 5 + 1));
    // Three mixed exercises in five are whole numbers (code "2", with the mixed ranges 9 and 9),
    // two in five tenths (code "3").
    stmt(1020);
    if (v_.BB < 4) {
      rt_.PbSetVar5(v_.II, "2");
    } else {
      rt_.PbSetVar5(v_.II, "3");
    }
  }
  stmt(1030);
  v_.A3 = store(rt_.PnFInt(rnd() * 2 + 1));
  stmt(1040);
  v_.AX = v_.A3 == 1 ? -1.0f : 1.0f;
  stmt(1050);
  v_.A1 = store(rt_.PnFInt(rnd() * v_.BAI + 1) * v_.AX);
  stmt(1060);
  v_.A2 = store(rt_.PnFInt(rnd() * v_.BAI1 + 1) * v_.AX);
  // Tenths: a fresh first number k / 10 replaces the one above, and the second repeats it, so the
  // draws of the two lines above are spent but unused.
  stmt(1070);
  if (equals(v_.II, "3")) v_.A1 = store(rt_.PnFInt(rnd() * v_.BAI + 1) * v_.AX / 10);
  stmt(1080);
  if (equals(v_.II, "3")) v_.A2 = v_.A1;
  // The sum and product of the stored singles, each rounded once to a single: for 0.9 and 0.9
  // the product is 0.80999994, which the text form shows as .81.
  stmt(1090);
  v_.P1 = store(static_cast<double>(v_.A1) + v_.A2);
  stmt(1100);
  v_.P2 = store(static_cast<double>(v_.A1) * v_.A2);
  stmt(1110);
  rt_.PfSTR244(v_.P1);
  rt_.PbStVar5(v_.K1);
  stmt(1120);
  rt_.PfSTR244(v_.P2);
  rt_.PbStVar5(v_.K2);
  stmt(1130);
  rt_.PfSTR244(v_.A1);
  rt_.PbStVar5(v_.K3);
  stmt(1140);
  rt_.PfSTR244(v_.A2);
  rt_.PbStVar5(v_.K4);
}

// The captions, and the sum and the product in digits of BAE x 8 pixels. Text forms below 1 lack
// the "0" before the point; the board completes them on the screen:
// - between 0 and 1 (" .09"), a "0" drawn first shows through the text's leading blank;
// - between -1 and 0 ("-.6"), the text is drawn (BAE - 1) * 8 = 56 pixels to the right, a box
//   from x to x + 16 * BAE wipes its shifted minus sign and clears two cells, and "-0" is drawn
//   there. The point's cell then overlaps the zero's cell by 8 pixels, which both glyphs leave
//   blank, and the point and digits keep the colour of the shifted draw.
void Drill::draw_board_question() {
  stmt(1200);
  clear_screen();
  stmt(1210);
  symbol(v_.TEI1, board::kSumX, board::kCaptionY, board::kCaptionMag, 9);
  stmt(1220);
  symbol(v_.TEI2, board::kProductX, board::kCaptionY, board::kCaptionMag, 9);
  stmt(1230);
  if (v_.P1 < 1 && v_.P1 > 0) symbol_const("0", board::kSumX, board::kQuestionY, v_.BAE, 11);
  stmt(1240);
  if (v_.P2 < 1 && v_.P2 > 0) symbol_const("0", board::kProductX, board::kQuestionY, v_.BAE, 11);
  draw_number(v_.P1, v_.K1, board::kSumX, board::kQuestionY, 11, 5, 1250);
  stmt(1300);
  symbol(v_.K2, board::kProductX, board::kQuestionY, v_.BAE, 11);
}

// One number in large digits at (x, y) in `color`. Between -1 and 0 it takes the negative form of
// the fix-up: its text drawn 56 pixels right in `shifted_color`, the box, then "-0" in `color`.
// Statements `line` to `line + 40`.
void Drill::draw_number(const float& value, const std::string& text, float x_px, float y_px,
                        int color, int shifted_color, int line) {
  const double bae = v_.BAE;
  stmt(line);
  if (value < 0 && value > -1) {
    stmt(line + 10);
    symbol(text, store(x_px + (bae - 1) * 8), y_px, v_.BAE, shifted_color);
    stmt(line + 20);
    rt_.PsLINE(0, 0, x_px, y_px, 0, store(x_px + 16 * bae), store(y_px + 8 * bae), 0, 0, 2, 0, 0,
               7);
    stmt(line + 30);
    symbol_const("-0", x_px, y_px, v_.BAE, color);
  } else {
    stmt(line + 40);
    symbol(text, x_px, y_px, v_.BAE, color);
  }
}

// The two numbers under the sum and the product, with "と" at half size between them.
void Drill::draw_board_answer() {
  stmt(1320);
  if (v_.A1 < 1 && v_.A1 > 0) symbol_const("0", board::kSumX, board::kAnswerY, v_.BAE, 13);
  stmt(1330);
  if (v_.A2 < 1 && v_.A2 > 0) symbol_const("0", board::kProductX, board::kAnswerY, v_.BAE, 13);
  draw_number(v_.A1, v_.K3, board::kSumX, board::kAnswerY, 13, 13, 1340);
  draw_number(v_.A2, v_.K4, board::kProductX, board::kAnswerY, 13, 6, 1390);
  stmt(1440);
  symbol(v_.TEI4, board::kAndWordX, board::kAnswerY, store(static_cast<double>(v_.BAE) / 2), 15);
}

}  // namespace drill
