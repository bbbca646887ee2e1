// Answer mode's course through a round.
#include "host/answers/session.h"

namespace answers {

void Session::exercise_stated(const Exercise& exercise, LocalTime now, double steady_s) {
  // Place 1 starts a new round even while another is under way; a later place starts one only when
  // none has begun.
  if (exercise.place == 1 || !round_.begun()) {
    round_.begin(exercise.level, exercise.count, set_, now, steady_s);
    finished_.reset();
    new_finished_ = false;
  }
  exercise_ = exercise;
  marked_.reset();
  answered_ = false;
  entry_.clear();
}

void Session::prompt_stated(rt::Prompt prompt, double steady_s) {
  prompt_ = prompt;
  // Once the round is reset below, `begun` is false, so a second end prompt neither finishes it
  // again nor replaces `finished_`.
  if (prompt == rt::Prompt::end && round_.begun()) {
    finished_ = round_.finish(steady_s);
    new_finished_ = true;
    round_ = Round{};
    exercise_.reset();
    marked_.reset();
  } else if (prompt == rt::Prompt::menu || prompt == rt::Prompt::count) {
    // A round left before its end (there is no such way today) is not kept.
    round_ = Round{};
    exercise_.reset();
    marked_.reset();
  }
}

Step Session::key(std::string_view text) {
  return taking_answer() ? after(entry_.key(text)) : Step::ignored;
}

Step Session::text(std::string_view utf8) {
  return taking_answer() ? after(entry_.text(utf8)) : Step::ignored;
}

Step Session::give_up() {
  return taking_answer() ? after(entry_.give_up()) : Step::ignored;
}

Step Session::after(Step step) {
  if (step != Step::submitted || !exercise_) return step;
  // Closes `taking_answer` until the next exercise is stated, so further keys at the same hint
  // line cannot be marked and counted again.
  answered_ = true;
  const Answer& answer = entry_.answer();
  // `Round::mark` also adds to the score, so it must run just once for each submitted answer.
  marked_ = Marked{answer, round_.mark(*exercise_, answer), exercise_->pair};
  return step;
}

}  // namespace answers
