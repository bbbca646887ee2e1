// The factoring drill: the learner is shown the sum p and the product q of two numbers and finds
// the numbers, the factors of x^2 + px + q.
#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace drill {

// The numbers of the statements at which the drill waits for the learner, as it reports them to
// the runtime (PbSetCurLineDbg): the waits that a key or a typed line ends. Tools and tests name
// the drill's steps by them.
inline constexpr int kLineMenuKeyWait = 130;       // the menu's poll for the level key
inline constexpr int kLineCountInput = 260;        // the line input of the count
inline constexpr int kLineEndKeyWait = 380;        // the end prompt's poll for "1" or "9"
inline constexpr int kLineHintKeyWait = 2130;      // ShowHint's poll, before the answer banner
inline constexpr int kLineContinueKeyWait = 3010;  // WaitForKey's poll, before the prompt's erasure

// The exercise counter's kind: a whole number wide enough for every count the line input takes
// (up to the largest single, below 2^128). As a single the counter would stop at 16777216, where
// adding 1 rounds back to 16777216, and a run of more exercises would never end.
__extension__ typedef unsigned __int128 Count;
// The counter's value as a double, the nearest to it (exact up to 2^53), for the statements
// that carry it to hosts.
double number_of(Count count);

// A number's text form (PfSTR244's) as the board and the hint line show it, its leading zero
// completed as the board's fix-up does and its sign position's blank dropped: " .09" shows as
// "0.09", "-.6" as "-0.6", " 12" as "12".
std::string shown_text(float value, const std::string& text);

// The drill's whole state: every routine reads and writes these, and nothing else. Numbers are
// singles (but for the counter I, see Count), texts Shift-JIS; all start as 0 and empty and
// nothing resets them.
struct Vars {
  float BAI = 0;     // bound of the first number's magnitude (tenths in decimal exercises)
  float BAI1 = 0;    // bound of the second number's magnitude
  float BAE = 0;     // magnification of the board's large digits: 8
  std::string II;    // the menu key, then the current exercise's level code "1" to "4"
  std::string IJ;    // the level chosen at the menu
  std::string D;     // the key read at the end prompt
  std::string X;     // the key read by the waits of ShowHint and WaitForKey
  float NUM = 0;     // the number of exercises as typed
  Count I = 0;       // the exercise counter, from 1
  float BB = 0;      // mixed-level draw, 1 to 5
  float A3 = 0;      // sign draw, 1 or 2
  float AX = 0;      // sign factor, -1 or +1
  float A1 = 0;      // the first number to find
  float A2 = 0;      // the second number to find
  float P1 = 0;      // their sum
  float P2 = 0;      // their product
  std::string K1;    // text form of P1
  std::string K2;    // text form of P2
  std::string K3;    // text form of A1
  std::string K4;    // text form of A2
  std::string TEI1;  // caption of the sum: "たして"
  std::string TEI2;  // caption of the product: "かけて"
  std::string TEI4;  // word between the two answer numbers: "と"
  std::string A;     // the count prompt
  float limit = 0;   // the exercise loop's limit, the integer part of NUM
};

class Drill {
 public:
  explicit Drill(rt::Runtime& runtime);

  // The main routine: menu, count, exercises, end prompt; ends only through PsEND.
  void BAS_MAIN();
  // Subroutine: the hint line on row 13, a key, then the answer banner and a beep.
  void ShowHint();
  // Subroutine: the continue prompt on row 23, a key, the prompt erased and a beep.
  void WaitForKey();

  const Vars& vars() const { return v_; }

  // For tests: the number that the counter starts every run at, in place of 1, so that the end of
  // a run of millions of exercises is reached with a few keys.
  void start_runs_at(Count first) { first_exercise_ = first; }

 private:
  // The steps of the main routine, in its order:
  // start-up, once: the window, a cleared screen, BAE and the colours;
  void start_up();
  // the menu and its key, which sets BAI and BAI1 from the key's row of the level table;
  void menu();
  // the count: seeds the generator, draws the large prompt and reads NUM until it is at least 1;
  void count_prompt();
  // the run: the captions, the level into IJ, then INT(NUM) exercises;
  void run_exercises();
  // the end prompt over the last board: returns on "9", ends the program on "1".
  void end_prompt();
  // One exercise: the problem generator and the number board.
  void exercise();
  void generate();
  void state_exercise();
  void draw_board_question();
  void draw_board_answer();
  void draw_number(const float& value, const std::string& text, float x_px, float y_px, int color,
                   int shifted_color, int line);

  void print_hint_number(const float& value, const std::string& text, int col, int line);

  // Opens a statement: hands control to the runtime and reports the statement's number.
  void stmt(int line);
  // The drill's usual forms of the runtime's calls.
  void clear_screen();
  void locate(int col, int row);
  void color(int c);
  void print(std::string_view text, int separator);
  void symbol(const std::string& text, float x_px, float y_px, float mag, int color);
  void symbol_const(std::string_view text, float x_px, float y_px, float mag, int color);
  bool equals(const std::string& variable, std::string_view text);
  bool is_empty(const std::string& variable);
  // Polls until a key arrives, storing its text; `line` and `line + 1` number the statements.
  void key_wait(std::string& variable, int line);
  // Checks an arithmetic result, stores it as a single and checks the store.
  float store(double value);
  // A fresh pseudo-random value.
  double rnd();

  rt::Runtime& rt_;
  Vars v_;
  rt::ModuleControlBlock PvMCB{"FACTOR"};
  Count first_exercise_ = 1;
};

}  // namespace drill
