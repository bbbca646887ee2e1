// Text put into the JSON that the programs write (the replay tool's lines, the web page's
// answer mode): a string literal with its quotes, backslashes and control characters escaped.
#pragma once

#include <string>
#include <string_view>

namespace host {

// `utf8` as a JSON string literal: "a\"b" for a"b, "\u000a" for a line break.
inline std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += "0123456789abcdef"[c >> 4];
      out += "0123456789abcdef"[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace host
