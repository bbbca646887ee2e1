// Which of the drill's prompts a wait belongs to, told by the statement the drill waits at, for
// the parts of the page that go with one prompt: the self-check marks at the continue prompt and
// the tally beside the end prompt (tally.js).
#pragma once

namespace web {

// The prompt's name as the page script knows it: "menu", "count", "hint", "continue", "end", or
// "" for a statement that is none of the drill's waits (a fault build's, say). For example
// drill::kLineContinueKeyWait (3010) gives "continue".
const char* prompt_name(int statement);

}  // namespace web
