// Rows, colours and JSON of the screen at a wait.
#include "host/headless/snapshot.h"

#include <cstdio>

#include "runtime/frame.h"
#include "runtime/sjis.h"

namespace headless {

std::string row_text(const rt::TextLayer& text, int row) {
  const auto cell = [&](int col) -> const rt::TextCell& { return text[row * rt::kColumns + col]; };
  std::string out;
  for (int col = 0; col < rt::kColumns; ++col) {
    const rt::TextCell& c = cell(col);
    if (c.part == rt::CellPart::lead && col + 1 < rt::kColumns &&
        cell(col + 1).part == rt::CellPart::trail) {
      const std::string pair{static_cast<char>(c.byte), static_cast<char>(cell(col + 1).byte)};
      const std::string utf8 = sjis::to_utf8(pair);
      if (utf8 != "  ") {
        out += utf8;
        ++col;
        continue;
      }
    }
    const char32_t cp = (c.part == rt::CellPart::single && c.byte >= 0x20 && c.byte != 0x7F)
                            ? sjis::to_unicode(c.byte)
                            : 0;
    out += cp ? sjis::to_utf8(std::string(1, static_cast<char>(c.byte))) : " ";
  }
  return out;
}

std::string row_colors(const rt::TextLayer& text, int row) {
  const auto cell = [&](int col) -> const rt::TextCell& { return text[row * rt::kColumns + col]; };
  std::string out;
  for (int col = 0; col < rt::kColumns; ++col) {
    const rt::TextCell& c = cell(col);
    out += c.written ? "0123456789abcdef"[c.color & 15] : '.';
  }
  return out;
}

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string wait_json(std::uint64_t number, rt::Wait kind, std::uint64_t beeps,
                      const rt::TextLayer& text, bool with_palette) {
  std::string out = "{\"wait\": " + std::to_string(number) + ", \"mode\": \"" +
                    (kind == rt::Wait::line ? "line" : "key") +
                    "\", \"beeps\": " + std::to_string(beeps);
  if (with_palette) {
    out += ", \"palette\": [";
    for (std::size_t i = 0; i < rt::palette().size(); ++i) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%s\"#%06x\"", i ? ", " : "", rt::palette()[i]);
      out += buf;
    }
    out += "]";
  }
  out += ", \"rows\": [";
  for (int row = 0; row < rt::kRows; ++row) {
    if (row) out += ", ";
    out += json_string(row_text(text, row));
  }
  out += "], \"colors\": [";
  for (int row = 0; row < rt::kRows; ++row) {
    if (row) out += ", ";
    out += json_string(row_colors(text, row));
  }
  return out + "]}";
}

}  // namespace headless
