// Text put into an HTML page that the programs write (a worksheet, the きろく page): its markup
// characters escaped, so that a text can never open a tag or end an attribute.
#pragma once

#include <string>
#include <string_view>

namespace host {

// `text` with "&", "<", ">" and '"' as their character references: "a<b" as "a&lt;b".
inline std::string html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace host
