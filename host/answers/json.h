// Answer mode's state as JSON, for the web page's script and the replay tool: the round as kept,
// and the session's progress, entry and mark.
#pragma once

#include <string>
#include <string_view>

#include "host/answers/round.h"
#include "host/answers/session.h"

namespace answers {

// A round as kept, with its level's name, its time and its result line, as the page shows them:
// {"started": "2027-01-05 10:32:07", "level": 3, "level_name": "3．小数", "count": 10, "set":
// 4321 (or null), "right": 8, "wrong": 2, "seconds": 252, "duration": "4分12秒", "scoring":
// "answers" (or "self-check"), "missed": [{"place", "sum", "product", "pair", "answer"}],
// "line": "因数分解の練習 …"}.
std::string round_json(const RoundRecord& round);

// The session for the page: {"prompt", "taking", "entry": [first, second], "active", and while
// an exercise is shown "place", "count", "progress", "right", "wrong", and once it is marked
// "mark" ("○" or "×"), "answer", "gave_up", "pair"}.
std::string session_json(const Session& session);

}  // namespace answers
