// Answer mode on the headless host, and its JSON fields.
#include "host/headless/answer_host.h"

#include <chrono>

#include "host/answers/json.h"
#include "host/headless/snapshot.h"

namespace headless {
namespace {

// Feeds the drill's prompts and exercises into an answer session, stamped with monotonic seconds,
// and lets that session claim scripted arrivals before they are delivered. The base host's pump()
// calls take() for an arrival and delivers it only when take() returns false. answer_fields()
// reads the same kind of session and turns its state into JSON text for a wait's line.
double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string pair_json(const std::array<std::string, 2>& pair) {
  return "[" + json_string(pair[0]) + ", " + json_string(pair[1]) + "]";
}

}  // namespace

void AnswerHost::state_prompt(rt::Prompt prompt) {
  HeadlessHost::state_prompt(prompt);
  session_.prompt_stated(prompt, steady_seconds());
}

void AnswerHost::state_exercise(const rt::ExerciseStatement& exercise) {
  HeadlessHost::state_exercise(exercise);
  session_.exercise_stated(answers::exercise_of(exercise), answers::local_time_now(),
                           steady_seconds());
}

bool AnswerHost::take(const Arrival& arrival, rt::Input& input) {
  // A close request is left to the base host even while an answer is being typed, so it still
  // reaches the runtime.
  if (!session_.taking_answer() || arrival.kind == Arrival::Kind::close) return false;
  answers::Step step = answers::Step::ignored;
  if (arrival.kind == Arrival::Kind::text) {
    step = session_.text(arrival.text);
  } else if (arrival.text == kGiveUpKey) {
    step = session_.give_up();
  } else {
    step = session_.key(arrival.text);
  }
  // Any other step leaves `input` as it was, so with nothing queued pump() goes on to the next
  // arrival within the same wait. An ignored key is swallowed too, since true is returned below.
  if (step == answers::Step::submitted) input.push_key(std::string(answers::Session::kSubmitKey));
  return true;
}

std::string answer_fields(const answers::Session& s) {
  std::string out;
  if (const std::optional<answers::Exercise>& e = s.exercise()) {
    out += ", \"score\": {\"place\": " + std::to_string(e->place) +
           ", \"count\": " + std::to_string(e->count) +
           ", \"progress\": " + json_string(answers::progress_text(e->place, e->count)) +
           ", \"right\": " + std::to_string(s.round().right()) +
           ", \"wrong\": " + std::to_string(s.round().wrong()) + "}";
  }
  if (const std::optional<answers::Marked>& m = s.marked()) {
    out += ", \"entry\": " + pair_json(m->answer.numbers) +
           ", \"gave_up\": " + (m->answer.gave_up ? "true" : "false") +
           ", \"mark\": " + json_string(answers::mark_sign(m->mark));
  }
  if (s.prompt() == rt::Prompt::end && s.finished()) {
    out += ", \"round\": " + answers::round_json(*s.finished());
  }
  return out;
}

}  // namespace headless
