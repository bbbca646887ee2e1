// The two subroutines of every exercise: the hint line with the answer banner, and the continue
// prompt.
#include "drill/drill.h"
#include "drill/texts.h"

namespace drill {

// A number of the hint line in colour 5: the separator blank at `col`, the text form after it, and
// the two-character fix-up over both for a value strictly between -1 and 1 other than 0.
// Statements `line` to `line + 30`.
void Drill::print_hint_number(const float& value, const std::string& text, int col, int line) {
  stmt(line);
  color(5);
  stmt(line + 10);
  rt_.PsPRINTs(0);
  rt_.PbFldConst(" ");
  rt_.PsPRINT5(2);
  rt_.PbFldVar5(text);
  rt_.PsPRINT5(2);
  rt_.PsPRINTend();
  stmt(line + 20);
  if (value < 1 && value > 0) {
    locate(col, 13);
    print(" 0", 2);
  }
  stmt(line + 30);
  if (value < 0 && value > -1) {
    locate(col, 13);
    print("-0", 2);
  }
}

// Row 13 reads "たして", the sum, "、かけて", the product and the request, each number with four
// columns of its own after a separator blank: the sum in 9-12, the product in 22-25. Text forms
// below 1 lack their "0"; a two-character print over the separator and the sign position
// supplies it: " .09" becomes " 0.09" with " 0" at column 21, "-.6" becomes "-0.6" with "-0" at
// column 8, its minus sign moved one column left.
void Drill::ShowHint() {
  const Texts& t = texts();
  stmt(2000);
  locate(2, 13);
  print(t.sum_caption, 2);
  print_hint_number(v_.P1, v_.K1, 8, 2010);
  stmt(2050);
  color(7);
  stmt(2060);
  locate(13, 13);
  print(t.hint_product, 2);
  print_hint_number(v_.P2, v_.K2, 21, 2070);
  stmt(2110);
  color(7);
  stmt(2120);
  locate(26, 13);
  print(t.hint_request, 2);
  rt_.offer_keys({});
  rt_.state_prompt(rt::Prompt::hint);
  key_wait(v_.X, kLineHintKeyWait);
  stmt(2150);
  color(6);
  // The banner's 55 blanks reach column 78, past the request's last column, 77.
  stmt(2160);
  locate(2, 13);
  print(t.answer_banner, 0);
  stmt(2170);
  color(7);
  stmt(2180);
  rt_.PsBEEP();
  stmt(2190);
  rt_.PsRETURN();
}

void Drill::WaitForKey() {
  const Texts& t = texts();
  stmt(3000);
  locate(3, 23);
  print(t.continue_prompt, 2);
  rt_.offer_keys({});
  rt_.state_prompt(rt::Prompt::next);
  key_wait(v_.X, kLineContinueKeyWait);
  stmt(3030);
  locate(3, 23);
  print(std::string(t.continue_prompt.size(), ' '), 2);
  stmt(3040);
  rt_.PsBEEP();
  stmt(3050);
  rt_.PsRETURN();
}

}  // namespace drill
