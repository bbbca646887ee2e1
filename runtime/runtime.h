// The runtime operations that the drill calls: screen, text, keyboard, number and control work.
// Each operation keeps the name and the argument list that the drill passes; arguments the drill
// always passes with the same value are kept in their places and ignored.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/frame.h"
#include "runtime/host.h"
#include "runtime/input.h"
#include "runtime/random.h"
#include "runtime/screen.h"

namespace rt {

// The record that names the drill's module for the runtime; its name heads fault reports.
struct ModuleControlBlock {
  std::string_view module_name;
};

// One item of a line input's list: the variable to receive the number and its type (2: single).
struct InputItem {
  float* variable = nullptr;
  int type = 2;
};

// A routine that the runtime calls and returns from: the main routine, a subroutine. A view of
// the caller's callable (a lambda), valid for the call it is passed to, and never copied: unlike
// std::function, nothing is allocated and no copying or destroying machinery is carried along.
class Routine {
 public:
  // Implicit, so that a call passes its lambda as it is written: PsGOSUB([this] { ShowHint(); }).
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&> &&
                                              !std::is_same_v<std::remove_cvref_t<F>, Routine>>>
  Routine(F&& f)
      : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* callable) { (*static_cast<std::remove_reference_t<F>*>(callable))(); }) {}

  void operator()() const { call_(callable_); }

 private:
  void* callable_ = nullptr;
  void (*call_)(void*) = nullptr;
};

// Thrown to unwind the drill when the program ends; caught by Runtime::run.
struct ProgramEnd {
  int exit_code = 0;
};

class Runtime {
 public:
  // The line input's cursor is shown and hidden for this long each while the learner waits.
  static constexpr int kBlinkMs = 500;

  // A runtime over `host`, drawing its random values from its own generator or from `random`.
  explicit Runtime(Host& host);
  Runtime(Host& host, RandomSource& random);

  // Runs the drill's main routine until it ends; returns the process's exit code: 0 after PsEND or
  // a close request, 1 after a fault.
  int run(Routine main_routine);

  // --- Module and control ---
  // Make the drill's module the main and the current one.
  void PbSetMcbMain(const ModuleControlBlock& mcb);
  void PbSetMcb(const ModuleControlBlock& mcb);
  // Hands control to the host; blocks until an event when the last key poll found nothing.
  void PbCheckTrapMsg();
  // Remembers the number of the statement about to run, for fault reports.
  void PbSetCurLineDbg(int line);
  // Calls a subroutine, which must end with PsRETURN.
  void PsGOSUB(Routine entry);
  // Marks the return of the innermost subroutine; a fault outside one.
  void PsRETURN();
  // Ends the program with exit code 0; never returns.
  [[noreturn]] void PsEND(int unused);

  // --- Screen ---
  // Sets up the drawing area; only 640 x 500 exists.
  void PsWINDOW1(int, int, int, int, int, float width_px, float height_px);
  // Clears the picture and the text layer to colour 0.
  void PsCLS(int, int);
  // Sets colours; only the first, the text colour, has an effect. Mask 1 or 15 both set it.
  void PsCOLOR(int, int c1, int c2, int c3, int c4, int mask);
  // Places the text cursor.
  void PsLOCATE(int, int col, int row, int, int);
  // Opens and closes one print statement.
  void PsPRINTs(int);
  void PsPRINTend();
  // Prints the text on top of the stack at the cursor in the text colour. Separator 2 keeps the
  // cursor after the text; 0 ends the line.
  void PsPRINT5(int separator);
  // Draws the text on top of the stack magnified at pixel (x, y): one-byte characters on the 8 x 8
  // grid, two-byte ones on 16 x 16, each dot a mag_x by mag_y block; glyph pixels only.
  void PsSYMBOL40(int, int, float x_px, float y_px, int mag_x, int mag_y, int color, int, int, int);
  // Fills the rectangle between (x1, y1) and (x2, y2), both included, with `color` (the drill
  // always passes 0).
  void PsLINE(int, int, float x1_px, float y1_px, int, float x2_px, float y2_px, int color, int,
              int, int, int, int);
  // Asks the host for a beep.
  void PsBEEP();

  // --- Texts and the operand stack ---
  void PbFldConst(std::string_view text);
  void PbFldVar5(const std::string& variable);
  void PbFldNull();
  // Pops the top text into the variable.
  void PbStVar5(std::string& variable);
  void PbSetVar5(std::string& variable, std::string_view text);
  void PbMovVar5(std::string& target, const std::string& source);
  // Pops two texts; true when their bytes are equal.
  bool PbCMP5();

  // --- Keyboard ---
  // Pushes the next key's text, taking the key, or the empty text when none is waiting.
  void PfINKEY24(int);
  // Reads one typed line into the listed number, echoing at the cursor.
  void PsINPUTs(int, int);
  void PsINPUT(std::initializer_list<InputItem> items);

  // --- Numbers ---
  // Seconds since midnight, from the host's clock.
  float PfTIME();
  void PaRandomize(float seed);
  // The next pseudo-random value r, 0 <= r < 1.
  float PaRnd(int);
  // Integer part (floor).
  double PnFInt(double x);
  // Checks an arithmetic result and returns it; a non-finite one is an overflow fault.
  double PnErrSetCal(double x);
  // Pushes the text form of x (see number_text in runtime/number_text.h).
  void PfSTR244(float x);
  // x rounded to an integer; x as a single. Beyond the range of either, an overflow fault.
  int PbFstInt(double x);
  float PbFstSng(double x);

  // --- Prompts ---
  // States which keys mean something at the next key waits, for hosts that offer buttons for
  // them; changes nothing that the drill does or shows. Until the first, any key.
  void offer_keys(const KeyOffer& offer) { host_.offer_keys(offer); }
  // States which prompt the next waits belong to, and the exercise about to be shown; change
  // nothing that the drill does or shows.
  void state_prompt(Prompt prompt) { host_.state_prompt(prompt); }
  void state_exercise(const ExerciseStatement& exercise) { host_.state_exercise(exercise); }

  // --- Faults ---
  // Reports a fault with the module name and the last statement number, then ends the program
  // with exit code 1. `reason` (UTF-8) goes on the line after the standard text.
  [[noreturn]] void fault(std::string_view reason);

  // --- Observation, for tests ---
  Input& input() { return input_; }
  std::size_t stack_depth() const { return stack_.size(); }
  int gosub_depth() const { return gosub_depth_; }
  int current_line() const { return line_; }
  std::uint8_t text_color() const { return text_color_; }
  // The learner's picture as last presented to the host.
  const FrameBuffer& frame() const { return frame_; }

 private:
  // The tests' and fuzzers' way to the screen itself (tests/runtime_probe.h); hosts are told what
  // they need (Host::present, Host::state_screen) and have none.
  friend struct RuntimeProbe;

  std::string pop();
  void hand_over(Wait wait);
  // Brings the learner's picture up to date and presents it when it changed.
  void present();
  [[noreturn]] void end(int exit_code);

  Host& host_;
  Screen screen_;
  FrameBuffer frame_;
  Input input_;
  Random own_random_;
  RandomSource& random_;
  std::vector<std::string> stack_;
  std::string module_name_ = "MAIN";
  int line_ = 0;
  int gosub_depth_ = 0;
  std::uint8_t text_color_ = 7;
  bool poll_found_nothing_ = false;
  bool presented_ = false;
  bool cursor_on_ = true;  // the blink phase of the line input's cursor
  bool ending_ = false;
};

}  // namespace rt
