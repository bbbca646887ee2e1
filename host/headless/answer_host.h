// The headless host in answer mode: at the hint line the script's keys are typed into the answer's
// entry instead of reaching the drill, and the drill is handed the key that ends its wait when
// the answer is submitted; the answers are marked and the round kept as the other hosts do.
#pragma once

#include <optional>
#include <string>

#include "host/answers/session.h"
#include "host/headless/headless_host.h"

namespace headless {

// The key of a script that stands for the pad's わからない: "{GiveUp}". Outside answer mode it is
// a key that means nothing but ends a wait for any key.
inline constexpr char kGiveUpKey[] = "わからない";

class AnswerHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  // The set the rounds are played with, when there is one (the replay tool's whole --clock).
  void use_set(std::optional<int> set) { session_.use_set(set); }
  const answers::Session& session() const { return session_; }

  void state_prompt(rt::Prompt prompt) override;
  void state_exercise(const rt::ExerciseStatement& exercise) override;

 protected:
  bool take(const Arrival& arrival, rt::Input& input) override;

 private:
  answers::Session session_;
};

// Answer mode's fields of a wait's JSON object, each after ", ": the round's "score" while an
// exercise is shown, the "entry", "gave_up" and "mark" once its answer is marked, and at the end
// prompt the "round" as it is kept, with its missed exercises and its result line.
std::string answer_fields(const answers::Session& session);

}  // namespace headless
