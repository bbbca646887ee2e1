// Editing the two numbers of the answer.
#include "host/answers/entry.h"

#include "runtime/input.h"
#include "runtime/line_input.h"
#include "runtime/sjis.h"

namespace answers {

Step Entry::key(std::string_view text) {
  if (text == rt::keys::kEnter) return submit(empty());
  if (text == rt::keys::kBackspace) {
    std::string& number = numbers_[static_cast<std::size_t>(active_)];
    if (!number.empty()) {
      number.pop_back();
      return Step::edited;
    }
    // On an empty second number, Backspace erases the step to it: "3, " then Backspace is "3"
    // with the first number active again, and the next Backspace erases the 3.
    if (active_ == 1) {
      active_ = 0;
      return Step::edited;
    }
    return Step::ignored;
  }
  if (text.size() != 1) return Step::ignored;
  return type(text[0]);
}

Step Entry::text(std::string_view utf8) {
  Step step = Step::ignored;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = sjis::next_code_point(utf8, i);
    // "、" is what the comma key types with a Japanese input method on.
    const char c = cp == 0x3001 ? ',' : rt::number_char(cp);
    if (c == 0) continue;
    if (type(c) == Step::edited) step = Step::edited;
  }
  return step;
}

Step Entry::give_up() {
  return submit(true);
}

void Entry::clear() {
  numbers_ = {};
  active_ = 0;
}

Step Entry::type(char c) {
  std::string& number = numbers_[static_cast<std::size_t>(active_)];
  if (c == ' ' || c == '\t' || c == ',') {
    if (active_ == 1 || number.empty()) return Step::ignored;
    active_ = 1;
    return Step::edited;
  }
  const bool digit = c >= '0' && c <= '9';
  const bool sign = (c == '-' || c == '+') && number.empty();
  const bool point = c == '.' && number.find('.') == std::string::npos;
  if (!(digit || sign || point) || number.size() >= kMostChars) return Step::ignored;
  number += c;
  return Step::edited;
}

Step Entry::submit(bool gave_up) {
  answer_ = gave_up ? Answer{{}, true} : Answer{numbers_, false};
  clear();
  return Step::submitted;
}

}  // namespace answers
