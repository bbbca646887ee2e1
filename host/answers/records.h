// The rounds kept on the device: their file format, written whole and read back whatever the
// file holds, and where the file lives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/answers/round.h"

namespace answers {

// The most rounds kept: the oldest go when a round beyond them is added (a few hundred KB).
inline constexpr std::size_t kMostRounds = 1000;
// The largest records file that is read; a larger one counts as damaged.
inline constexpr std::size_t kMostFileBytes = 8 << 20;

// The rounds as the file's text, UTF-8, a line each (and a line for each missed exercise) under
// a first line naming the format:
//   factor-drill records 1
//   round	2027-01-05 10:32:07	3	10	4321	8	2	252	answers
//   missed	4	-0.6	0.09	-0.3	-0.3	0.3	-0.3
// with tabs between the fields; a round without a set has "-" for it.
std::string records_text(const std::vector<RoundRecord>& rounds);

// What a records file's text came to: every round that reads whole, and, when anything did not,
// what was wrong first (where, and why), for the message that sets the file aside.
struct ReadRecords {
  std::vector<RoundRecord> rounds;
  std::optional<std::string> problem;
};

// Reads the text of a records file. A line that does not read (a file cut short, edited by hand
// or of another program) leaves out its round and is named in `problem`; the rest is kept.
ReadRecords read_records(std::string_view text);

// Adds `round` after `rounds`, keeping at most kMostRounds, the newest.
void add_round(std::vector<RoundRecord>& rounds, const RoundRecord& round);

// The records file in the user's data folder: $XDG_DATA_HOME/factor-drill/records.txt, or
// ~/.local/share/factor-drill/records.txt without it, on Linux; %APPDATA%\factor-drill\records.txt
// on Windows. Nothing when the environment names no such folder (an absolute path).
std::optional<std::string> records_path();

}  // namespace answers
