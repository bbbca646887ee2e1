// The runtime operations: control, screen, texts, keys and numbers.
#include "runtime/runtime.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "runtime/font.h"
#include "runtime/number_text.h"
#include "runtime/sjis.h"

namespace rt {
namespace {

// Thrown after a fault has been reported; caught by Runtime::run.
struct ProgramFault {};

// Unwinds the drill to Runtime::run with `end`. Without exceptions only a host that never returns
// from program_ended can be used, and there this is never reached.
template <typename End>
[[noreturn]] void unwind(End end) {
#if defined(__cpp_exceptions)
  throw end;
#else
  static_cast<void>(end);
  std::abort();
#endif
}

std::uint8_t palette_index(int color) {
  return static_cast<std::uint8_t>(color & 15);
}

// Appends n in decimal digits: 1310 -> "1310".
void append_decimal(std::string& text, unsigned n) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) text += digits[--count];
}

// Whole pixels from the drill's single-precision coordinates, saturated far outside the screen.
int to_px(float v) {
  if (!(v > -1e6f)) return -1000000;
  if (v > 1e6f) return 1000000;
  return static_cast<int>(std::floor(v));
}

}  // namespace

Runtime::Runtime(Host& host) : Runtime(host, own_random_) {}

Runtime::Runtime(Host& host, RandomSource& random) : host_(host), random_(random) {}

int Runtime::run(Routine main_routine) {
#if defined(__cpp_exceptions)
  try {
    main_routine();
    // The main routine ends only through PsEND; falling off its end ends the program the same way.
    end(0);
  } catch (const ProgramEnd& e) {
    return e.exit_code;
  } catch (const ProgramFault&) {
    return 1;
  } catch (const std::exception& e) {
    // Anything else that escapes the drill (memory exhausted) is a fault that nothing handles.
    try {
      fault(e.what());
    } catch (const ProgramFault&) {
    }
    return 1;
  }
#else
  // Built without exceptions (the web page's program, whose host's program_ended never returns):
  // the program ends inside end() or fault(), and memory exhausted stops it below the drill.
  main_routine();
  end(0);
#endif
}

// --- Module and control ---

void Runtime::PbSetMcbMain(const ModuleControlBlock& mcb) {
  module_name_ = mcb.module_name;
}

void Runtime::PbSetMcb(const ModuleControlBlock& mcb) {
  module_name_ = mcb.module_name;
}

void Runtime::present() {
  const Rect changed = frame_.update(screen_, screen_.take_changes(), cursor_on_);
  if (changed.empty() && presented_) return;
  presented_ = true;
  host_.present(frame_.frame(), changed);
}

void Runtime::hand_over(Wait wait) {
  if (wait == Wait::none) {
    host_.pump(wait, input_, -1);
  } else {
    // The learner sees the screen as it is before the drill waits, and the host is told what it
    // says. While nothing arrives, the line input's cursor blinks; whatever arrives shows it
    // again, so it never hides while the learner types.
    present();
    const ScreenStatement said(screen_);
    host_.state_screen(said);
    for (;;) {
      const bool blinking = wait == Wait::line && screen_.cursor_visible();
      if (host_.pump(wait, input_, blinking ? kBlinkMs : -1)) break;
      if (!input_.empty() || input_.close_requested()) break;
      cursor_on_ = !cursor_on_;
      present();
    }
    cursor_on_ = true;
  }
  if (input_.close_requested()) end(0);
}

void Runtime::PbCheckTrapMsg() {
  // A poll that just found nothing means the drill is waiting for a key: rather than come back
  // at once, the host blocks until something happens, so a waiting drill takes no CPU.
  const bool waiting = poll_found_nothing_ && input_.empty();
  poll_found_nothing_ = false;
  hand_over(waiting ? Wait::key : Wait::none);
}

void Runtime::PbSetCurLineDbg(int line) {
  line_ = line;
}

void Runtime::PsGOSUB(Routine entry) {
  const int depth = ++gosub_depth_;
  entry();
  if (gosub_depth_ != depth - 1) fault("RETURN のないサブルーチン");
}

void Runtime::PsRETURN() {
  if (gosub_depth_ == 0) fault("GOSUB のない RETURN");
  --gosub_depth_;
}

void Runtime::PsEND(int) {
  end(0);
}

void Runtime::end(int exit_code) {
  if (!ending_) {
    ending_ = true;
    present();
    host_.program_ended(exit_code, {});
  }
  unwind(ProgramEnd{exit_code});
}

void Runtime::fault(std::string_view reason) {
  std::string text = "続行不可能なエラーが発生しました ";
  text += module_name_;
  text += " [";
  append_decimal(text, static_cast<unsigned>(line_));
  text += "行]\n";
  if (!reason.empty()) {
    text += reason;
    text += '\n';
  }
  if (!ending_) {
    ending_ = true;
    present();
    host_.program_ended(1, text);
  }
  unwind(ProgramFault{});
}

// --- Screen ---

void Runtime::PsWINDOW1(int, int, int, int, int, float width_px, float height_px) {
  if (width_px != static_cast<float>(kWidthPx) || height_px != static_cast<float>(kHeightPx)) {
    fault("描画領域の大きさが違います");
  }
}

void Runtime::PsCLS(int, int) {
  screen_.clear();
}

void Runtime::PsCOLOR(int, int c1, int, int, int, int mask) {
  if (mask & 1) text_color_ = palette_index(c1);
}

void Runtime::PsLOCATE(int, int col, int row, int, int) {
  screen_.locate(col, row);
}

void Runtime::PsPRINTs(int) {}

void Runtime::PsPRINTend() {}

void Runtime::PsPRINT5(int separator) {
  screen_.write_text(pop(), text_color_);
  if (separator == 0) screen_.new_line();
}

void Runtime::PsSYMBOL40(int, int, float x_px, float y_px, int mag_x, int mag_y, int color, int,
                         int, int) {
  const std::string text = pop();
  const std::uint8_t c = palette_index(color);
  if (mag_x < 1 || mag_y < 1 || mag_x > 64 || mag_y > 64) return;
  screen_.print_symbols(text, to_px(x_px), to_px(y_px), mag_x, mag_y, c);
}

void Runtime::PsLINE(int, int, float x1_px, float y1_px, int, float x2_px, float y2_px, int color,
                     int, int, int, int, int) {
  screen_.fill_rect(to_px(x1_px), to_px(y1_px), to_px(x2_px), to_px(y2_px), palette_index(color));
}

void Runtime::PsBEEP() {
  host_.beep();
}

// --- Texts and the operand stack ---

std::string Runtime::pop() {
  if (stack_.empty()) fault("文字列スタックが空です");
  std::string top = std::move(stack_.back());
  stack_.pop_back();
  return top;
}

void Runtime::PbFldConst(std::string_view text) {
  stack_.emplace_back(text);
}

void Runtime::PbFldVar5(const std::string& variable) {
  stack_.push_back(variable);
}

void Runtime::PbFldNull() {
  stack_.emplace_back();
}

void Runtime::PbStVar5(std::string& variable) {
  variable = pop();
}

void Runtime::PbSetVar5(std::string& variable, std::string_view text) {
  variable = text;
}

void Runtime::PbMovVar5(std::string& target, const std::string& source) {
  target = source;
}

bool Runtime::PbCMP5() {
  const std::string right = pop();
  const std::string left = pop();
  return left == right;
}

// --- Keyboard ---

void Runtime::PfINKEY24(int) {
  // Text from an input method belongs to the line input; a key poll passes over it.
  while (auto event = input_.pop()) {
    if (event->kind == InputEvent::Kind::key) {
      stack_.push_back(std::move(event->text));
      return;
    }
  }
  stack_.emplace_back();
  poll_found_nothing_ = true;
}

// --- Numbers ---

float Runtime::PfTIME() {
  return static_cast<float>(host_.clock_seconds());
}

void Runtime::PaRandomize(float seed) {
  // The seed is the single's bit pattern (copied, as libc++ 13 of the web build has no bit_cast).
  std::uint32_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  random_.seed(bits);
}

float Runtime::PaRnd(int) {
  const float r = random_.next_unit();
  // A chosen value outside [0, 1) would draw numbers outside the levels' ranges.
  return (r >= 0.0f && r < 1.0f) ? r : 0.0f;
}

double Runtime::PnFInt(double x) {
  return std::floor(x);
}

double Runtime::PnErrSetCal(double x) {
  if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) fault("オーバーフロー");
  return x;
}

void Runtime::PfSTR244(float x) {
  stack_.push_back(number_text(x));
}

int Runtime::PbFstInt(double x) {
  if (!(std::fabs(x) < 2147483647.0)) fault("オーバーフロー");
  return static_cast<int>(std::lround(x));
}

float Runtime::PbFstSng(double x) {
  // A finite double beyond a single's range has no single to become.
  if (std::isfinite(x) && std::fabs(x) > static_cast<double>(FLT_MAX)) fault("オーバーフロー");
  return static_cast<float>(x);
}

}  // namespace rt
