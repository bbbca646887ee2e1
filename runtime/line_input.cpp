// The line input: the learner types a number at the cursor, sees it echoed, edits it with
// Backspace and ends it with Enter.
#include "runtime/line_input.h"

#include <algorithm>

#include "runtime/number_text.h"
#include "runtime/runtime.h"
#include "runtime/sjis.h"

namespace rt {

char number_char(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  if (cp >= 0xFF10 && cp <= 0xFF19) return static_cast<char>('0' + (cp - 0xFF10));
  switch (cp) {
    case 0xFF0E:  // ．
    case 0x3002:  // 。 typed for a point
      return '.';
    case 0xFF0C:  // ，
      return ',';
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

namespace {

// How a typed code point that is not a number's character shows in the field: its own Shift-JIS
// form when it has one that the screen draws as a character (ｄ, あ, a half-width ｱ), else the
// mark. A control character (a pasted line break, tab or NUL) always shows as the mark.
std::string shown_form(char32_t cp) {
  const std::uint16_t code = cp >= 0xA0 ? sjis::from_unicode(cp) : 0;
  if (code >= 0x100) return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  if (code >= 0xA1 && code <= 0xDF) return std::string(1, static_cast<char>(code));
  return kUnknownMark;
}

}  // namespace

void LineField::type(std::string_view character) {
  if (full_ || bytes_.size() + character.size() > room_) {
    full_ = true;
    return;
  }
  bytes_ += character;
  sizes_.push_back(static_cast<std::uint8_t>(character.size()));
}

void LineField::key(std::string_view text) {
  if (text == keys::kBackspace) {
    if (!sizes_.empty()) {
      bytes_.resize(bytes_.size() - sizes_.back());
      sizes_.pop_back();
    }
    full_ = false;
  } else if (text.size() == 1 && text[0] >= 0x20 && text[0] < 0x7F) {
    type(text);
  }
}

void LineField::text(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size() && !full_;) {
    const char32_t cp = sjis::next_code_point(utf8, i);
    if (const char c = number_char(cp)) {
      type(std::string_view(&c, 1));
    } else {
      type(shown_form(cp));
    }
  }
}

void LineField::clear() {
  bytes_.clear();
  sizes_.clear();
  full_ = false;
}

void Runtime::PsINPUTs(int, int) {}

void Runtime::PsINPUT(std::initializer_list<InputItem> items) {
  for (const InputItem& item : items) {
    const int col0 = screen_.cursor_col();
    const int row0 = screen_.cursor_row();
    // The field ends before the last column, so the cursor after it stays on the row.
    LineField field(
        std::min(kFieldMax, static_cast<std::size_t>(std::max(0, kColumns - 1 - col0))));
    const auto echo = [&] {
      screen_.locate(col0, row0);
      screen_.blank_to_end_of_row(text_color_);
      screen_.write_text(field.shown(), text_color_);
      screen_.show_cursor(true, text_color_);
    };
    echo();
    for (;;) {
      std::optional<InputEvent> event = input_.pop();
      if (!event) {
        hand_over(Wait::line);
        continue;
      }
      if (event->kind == InputEvent::Kind::text) {
        field.text(event->text);
      } else if (event->text == keys::kEnter) {
        float value = 0;
        if (parse_number(field.shown(), value)) {
          if (item.variable) *item.variable = value;
          screen_.show_cursor(false, text_color_);
          screen_.new_line();
          break;
        }
        // Not a number, or too large for a single: refused with a beep and a fresh field.
        host_.beep();
        field.clear();
      } else {
        field.key(event->text);
      }
      echo();
    }
  }
}

}  // namespace rt
