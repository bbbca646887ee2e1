// Text from outside the program (a path, an option's value) as it may be shown on a terminal:
// control characters, which could move the cursor, retitle the window or ring the bell, become
// "?", and so do bytes that are not UTF-8. Japanese and other printable UTF-8 stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// `text` with every control character (C0, DEL, C1) and every byte outside UTF-8 shown as "?",
// e.g. "\x1b]0;x\a/a.html" as "?]0;x?/a.html" and "\xff" as "?".
inline std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
      ++i;
      continue;
    }
    // The length of the sequence that `c` leads, and the least code point it may spell.
    const std::size_t extra = c >= 0xF5 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
    const char32_t least = extra == 3 ? 0x10000 : extra == 2 ? 0x800 : 0x80;
    char32_t cp = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : c & 0x1Fu;
    bool valid = extra != 0;
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      if (i + k >= text.size()) {
        valid = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    valid = valid && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) &&
            !(cp >= 0x80 && cp <= 0x9F);
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    out.append(text.substr(i, extra + 1));
    i += extra + 1;
  }
  return out;
}

}  // namespace host
