// The きろく page: the rounds kept on the device as a self-contained HTML page, the last ones in a
// table and a small chart of the share of ○ in each round, a line for each level.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/answers/round.h"

namespace answers {

// The most rounds the table and the chart show: the newest.
inline constexpr std::size_t kRoundsShown = 50;

// The page for `rounds`, oldest first as they are kept.
std::string record_page(const std::vector<RoundRecord>& rounds);

// The share of ○ among a round's marks, from 0 to 1; nothing for a round with no marks.
std::optional<double> right_share(const RoundRecord& round);

}  // namespace answers
