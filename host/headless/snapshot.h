// The text layer as readable strings, and a wait as one JSON line: what the replay tool prints
// and what the tests compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "runtime/reading.h"
#include "runtime/screen.h"

namespace headless {

// Text row `row` as UTF-8 (see rt::row_text).
using rt::row_text;

// The colours of a text row: a hex digit per column for the colour it was printed in, "." where
// nothing was written since the last clear.
std::string row_colors(const rt::TextLayer& text, int row);

// One wait as a JSON object without a line break; the prompt that the wait belongs to when one
// was stated, the palette when `with_palette`, at a key wait the keys that mean something there
// when `offer` is given, and the screen in words (rt::read_screen) when `reading` is.
std::string wait_json(std::uint64_t number, rt::Wait kind, std::uint64_t beeps,
                      const rt::TextLayer& text, bool with_palette,
                      const rt::KeyOffer* offer = nullptr,
                      const std::vector<std::string>* reading = nullptr,
                      rt::Prompt prompt = rt::Prompt::none);

// A text as a JSON string literal.
std::string json_string(std::string_view utf8);

}  // namespace headless
