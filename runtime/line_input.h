// The line input's field: what the learner has typed in a number's place, as the Shift-JIS bytes
// that the screen shows, and how each key press or typed text changes it. Runtime::PsINPUT echoes
// the field and reads the number from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The most columns a field takes.
inline constexpr std::size_t kFieldMax = 12;

// The character that a typed code point counts as in a number: ASCII as it is; the full-width
// digits, signs, point, comma, blank and E of an input method as their ASCII forms ("１，０００"
// reads "1,000"); 0 for anything else.
char number_char(char32_t cp);

// The mark that stands in the field for a typed character that has no place in a number and no
// form of its own on the screen (an emoji, a pasted line break): "〓".
inline constexpr char kUnknownMark[] = "\x81\xAC";

// The characters typed into one field, at most `room_cols` columns of them.
class LineField {
 public:
  explicit LineField(std::size_t room_cols) : room_(room_cols) {}

  // A key press: a printable ASCII character is typed, Backspace erases the last character;
  // other keys (Enter aside, which the caller handles) leave the field as it is.
  void key(std::string_view text);
  // Text from an input method or a paste, a character at a time until the field is full, so that a
  // long paste costs no more than a short one. A character that counts as one of a number's is
  // typed as its ASCII form; any other is kept as it is typed (a two-byte or half-width
  // character), or as kUnknownMark, so that the number is refused rather than merged ("1ｄ1" is
  // never 11).
  void text(std::string_view utf8);
  // Empties the field.
  void clear();

  // The field's bytes as the screen shows them.
  const std::string& shown() const { return bytes_; }

 private:
  void type(std::string_view character);

  std::size_t room_ = 0;
  std::string bytes_;
  std::vector<std::uint8_t> sizes_;  // bytes of each character, for Backspace
  // Set when a character did not fit: nothing more is taken until Backspace, so that a narrow
  // character after a wide one that was cut never closes up the gap.
  bool full_ = false;
};

}  // namespace rt
