// Shift-JIS texts: conversion to and from UTF-8 with the CP932 mapping that the fonts share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sjis {

// True for a byte that opens a two-byte Shift-JIS character.
constexpr bool is_lead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// UTF-8 to Shift-JIS. A character with no Shift-JIS code becomes "?".
std::string from_utf8(std::string_view utf8);

// Shift-JIS to UTF-8. A byte or pair that does not decode becomes a blank, one per byte, so that
// converting the result back gives a text of the same length.
std::string to_utf8(std::string_view sjis);

// The code points of a UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string code_points(std::string_view utf8);

// The code point of the UTF-8 sequence at utf8[i], i < utf8.size(), moving i past it; a malformed
// sequence gives U+FFFD.
char32_t next_code_point(std::string_view utf8, std::size_t& i);

// The Unicode code point of one Shift-JIS character (a one-byte code below 0x100, or lead << 8 |
// trail), or 0 when the code has none.
char32_t to_unicode(std::uint16_t code);

// The Shift-JIS code of a code point (one byte below 0x100, else lead << 8 | trail), or 0.
std::uint16_t from_unicode(char32_t cp);

}  // namespace sjis
