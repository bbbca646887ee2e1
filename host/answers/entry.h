// The learner's answer as it is typed at the hint line in answer mode: two numbers, edited by
// key presses, input-method text and the pad's keys, until it is submitted.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace answers {

// What a submitted entry holds: the two numbers as typed, in ASCII ("-0.3", ".3"), or nothing
// when the learner gave up (わからない, or Enter on an empty entry).
struct Answer {
  std::array<std::string, 2> numbers;
  bool gave_up = false;
  friend bool operator==(const Answer&, const Answer&) = default;
};

// What one key or text did to the entry.
enum class Step {
  ignored,    // nothing changed: a key that has no place here
  edited,     // a character typed or erased, or the move to the second number
  submitted,  // Enter (決定) or わからない: answer() holds what was submitted
};

// The entry of the two numbers, a field for each, the first one active at the start.
class Entry {
 public:
  // The most characters one number takes ("-0.300000" has nine).
  static constexpr std::size_t kMostChars = 10;

  // A key press, by the runtime's key texts: a digit, "-", "+" or "." is typed into the active
  // number where it can stand (a sign first, one point); Backspace erases the last character,
  // going back to the first number when the second is empty; a blank, Tab or "," goes on to the
  // second number once the first has a character; Enter submits. Any other key is ignored.
  Step key(std::string_view text);
  // Text from an input method, a character at a time as a key press: the full-width digits,
  // signs, point, comma and blank count as their ASCII forms ("－０．３" types "-0.3"), and so
  // do "。" and "、", which the point and comma keys type with a Japanese input method.
  Step text(std::string_view utf8);
  // The pad's わからない: submits an answer that counts as wrong.
  Step give_up();
  // Empties both numbers for the next exercise.
  void clear();

  // The numbers as typed so far, and which one is being typed (0 or 1).
  const std::array<std::string, 2>& numbers() const { return numbers_; }
  int active() const { return active_; }
  bool empty() const { return numbers_[0].empty() && numbers_[1].empty(); }
  // The last submitted answer.
  const Answer& answer() const { return answer_; }

 private:
  Step type(char c);
  Step submit(bool gave_up);

  std::array<std::string, 2> numbers_;
  int active_ = 0;
  Answer answer_;
};

}  // namespace answers
