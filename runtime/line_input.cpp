// The line input: the learner types a number at the cursor, sees it echoed, edits it with
// Backspace and ends it with Enter.
#include <algorithm>

#include "runtime/runtime.h"
#include "runtime/sjis.h"

namespace rt {
namespace {

// The most characters a field takes.
constexpr std::size_t kFieldMax = 12;

// The character that a typed code point counts as in a number: ASCII as it is, the full-width
// digits, point, signs and E of an input method as their ASCII forms; 0 for anything else.
char number_char(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  if (cp >= 0xFF10 && cp <= 0xFF19) return static_cast<char>('0' + (cp - 0xFF10));
  switch (cp) {
    case 0xFF0E:  // ．
    case 0x3002:  // 。 typed for a point
      return '.';
    case 0xFF0D:  // －
    case 0x2212:  // −
    case 0x30FC:  // ー, the long-vowel mark an input method gives for the minus key
      return '-';
    case 0xFF0B:  // ＋
      return '+';
    case 0xFF25:  // Ｅ
    case 0xFF45:  // ｅ
      return 'E';
    case 0x3000:  // full-width blank
      return ' ';
    default:
      return 0;
  }
}

}  // namespace

void Runtime::PsINPUTs(int, int) {}

void Runtime::PsINPUT(std::initializer_list<InputItem> items) {
  for (const InputItem& item : items) {
    const int col0 = screen_.cursor_col();
    const int row0 = screen_.cursor_row();
    // The field ends before the last column, so the cursor after it stays on the row.
    const std::size_t room =
        std::min(kFieldMax, static_cast<std::size_t>(std::max(0, kColumns - 1 - col0)));
    std::string field;
    const auto echo = [&] {
      screen_.locate(col0, row0);
      screen_.blank_to_end_of_row(text_color_);
      screen_.write_text(field, text_color_);
      screen_.show_cursor(true, text_color_);
    };
    const auto type = [&](char c) {
      if (field.size() < room) field += c;
    };
    echo();
    for (;;) {
      std::optional<InputEvent> event = input_.pop();
      if (!event) {
        hand_over(Wait::line);
        continue;
      }
      if (event->kind == InputEvent::Kind::text) {
        for (const char32_t cp : sjis::code_points(event->text)) {
          if (const char c = number_char(cp)) type(c);
        }
      } else if (event->text == keys::kEnter) {
        float value = 0;
        if (parse_number(field, value)) {
          if (item.variable) *item.variable = value;
          screen_.show_cursor(false, text_color_);
          screen_.new_line();
          break;
        }
        // Not a number, or too large for a single: refused with a beep and a fresh field.
        host_.beep();
        field.clear();
      } else if (event->text == keys::kBackspace) {
        if (!field.empty()) field.pop_back();
      } else if (event->text.size() == 1 && event->text[0] >= 0x20 && event->text[0] < 0x7F) {
        type(event->text[0]);
      }
      echo();
    }
  }
}

}  // namespace rt
