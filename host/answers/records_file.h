// The records file on the device: read back whatever it holds, a round added by writing the file
// whole (the project's one file writer), and a damaged file set aside rather than lost.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/answers/round.h"

namespace answers {

// What the records file at a path holds.
struct LoadedRecords {
  std::vector<RoundRecord> rounds;  // every round that reads whole
  // Why the file is not wholly readable ("line 5: cut short", "cannot read it: ..."); nothing for
  // a good file or none at all.
  std::optional<std::string> problem;
};

// Reads the records file at `path`; no file is no rounds and no problem.
LoadedRecords load_records(const std::string& path);

// Keeps `round` in the file at `path`: the file is read, the round added (the oldest dropped past
// kMostRounds) and the file written anew, whole or not at all, readable by its owner alone; its
// folder is made when missing. A damaged file is first renamed beside itself
// ("records.txt.damaged-20270105-103207") and its readable rounds kept in the new one.
// `message` says what the learner should know (a file set aside, a file not written); true when
// the round was kept.
bool keep_round(const std::string& path, const RoundRecord& round, std::string& message);

}  // namespace answers
