// The fuzzers' sessions: arbitrary bytes played to the drill or to the line input, with the checks
// that must hold whatever the bytes are. Each returns what went wrong, or an empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Plays the bytes as key events to the whole drill on a host with a fixed clock. Before every
// statement and at every wait: the text operand stack is empty, GOSUB is at most one deep, the
// cursor and every drawing are inside the screen, only rows 3 to 23 hold text, the drill's numbers
// are finite, the runtime never blocks with keys queued and never runs long without a wait. The
// program must end only with exit code 0, after "1" at the end prompt or a close request.
std::string play_keys(const std::uint8_t* data, std::size_t size);

// Types the bytes into line inputs at a column, row and colour that the first three bytes choose,
// over a screen full of one- and two-byte characters. While typing: no cell off the input row
// changes, the cursor stays on the row after the field's start, the field shows only printable
// characters (ASCII, half-width katakana, whole two-byte characters), never a control byte. After
// Enter: the number is finite and is what the echoed field reads.
std::string play_line(const std::uint8_t* data, std::size_t size);

// Checks rt::parse_number on a text against a reference grammar and strtod: it accepts exactly
// the numbers of the grammar that are finite as singles, with strtod's value.
std::string check_number_text(std::string_view text);

}  // namespace fuzz
