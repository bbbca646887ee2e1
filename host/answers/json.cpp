// Writing answer mode's JSON.
#include "host/answers/json.h"

#include "host/json_text.h"

namespace answers {
namespace {

using host::json_string;

// Both places are written whatever was typed, so an entry with nothing in it yet still gives an
// array of two empty texts.
std::string pair_json(const std::array<std::string, 2>& pair) {
  return "[" + json_string(pair[0]) + ", " + json_string(pair[1]) + "]";
}

std::string time_json(const LocalTime& t) {
  return json_string(time_text(t, TimeTo::second));
}

}  // namespace

std::string round_json(const RoundRecord& r) {
  // The "missed" array is opened here and closed only in the return below, so the loop between
  // them can add its elements one by one.
  std::string out =
      "{\"started\": " + time_json(r.started) + ", \"level\": " + std::to_string(r.level) +
      ", \"level_name\": " + json_string(level_name(r.level)) +
      ", \"count\": " + std::to_string(r.count) +
      ", \"set\": " + (r.set ? std::to_string(*r.set) : "null") +
      ", \"right\": " + std::to_string(r.right) + ", \"wrong\": " + std::to_string(r.wrong) +
      ", \"seconds\": " + std::to_string(r.seconds) +
      ", \"duration\": " + json_string(duration_text(r.seconds)) +
      ", \"scoring\": " + (r.scoring == Scoring::answers ? "\"answers\"" : "\"self-check\"") +
      ", \"missed\": [";
  for (std::size_t i = 0; i < r.missed.size(); ++i) {
    const Missed& m = r.missed[i];
    // The separator is made a std::string first because two plain character arrays cannot be added
    // with +; it is empty for the first element alone.
    out += std::string(i ? ", " : "") + "{\"place\": " + std::to_string(m.place) +
           ", \"sum\": " + json_string(m.sum) + ", \"product\": " + json_string(m.product) +
           ", \"pair\": " + pair_json(m.pair) + ", \"answer\": " + pair_json(m.answer) + "}";
  }
  return out + "], \"line\": " + json_string(result_line(r)) + "}";
}

std::string session_json(const Session& s) {
  const Entry& entry = s.entry();
  // The object stays open until the return. The members written here are there in every state, so
  // each optional part below can begin with its own comma.
  std::string out = "{\"prompt\": " + json_string(rt::prompt_name(s.prompt())) +
                    ", \"taking\": " + (s.taking_answer() ? "true" : "false") +
                    ", \"entry\": " + pair_json(entry.numbers()) +
                    ", \"active\": " + std::to_string(entry.active());
  if (const std::optional<Exercise>& e = s.exercise()) {
    out += ", \"place\": " + std::to_string(e->place) + ", \"count\": " + std::to_string(e->count) +
           ", \"progress\": " + json_string(progress_text(e->place, e->count)) +
           ", \"right\": " + std::to_string(s.round().right()) +
           ", \"wrong\": " + std::to_string(s.round().wrong());
  }
  // Before marking, these keys are left out, not written as null. "answer" is what was submitted,
  // unlike "entry", which is the live input that Entry::submit has already emptied. After giving
  // up, "answer" is two empty texts and "gave_up" is true.
  if (const std::optional<Marked>& m = s.marked()) {
    out += ", \"mark\": " + json_string(mark_sign(m->mark)) +
           ", \"answer\": " + pair_json(m->answer.numbers) +
           ", \"gave_up\": " + (m->answer.gave_up ? "true" : "false") +
           ", \"pair\": " + pair_json(m->pair);
  }
  return out + "}";
}

}  // namespace answers
