// Shift-JIS and UTF-8 through the generated CP932 tables.
#include "runtime/sjis.h"

#include <algorithm>

#include "runtime/font_tables.h"

namespace sjis {
namespace {

// True for a byte that can follow a lead byte.
constexpr bool is_trail(std::uint8_t b) {
  // The gap at 0x7F and the floor at 0x40 matter to to_utf8: the 0 it uses for "no next byte" can
  // never pass as a trail.
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Picks the shortest form by range, leading byte first, then six bits per continuation byte:
// U+305F gives E3 81 9F. Values above 0x10FFFF are not checked for.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// The first byte is consumed before any test, so a caller looping until i reaches the end always
// advances, even over malformed input.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i++]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) return b0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so it is decoded by the next call: E3 41
    // gives U+FFFD and then "A".
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) out += next_code_point(utf8, i);
  return out;
}

char32_t to_unicode(std::uint16_t code) {
  if (code < 0x100) return font_tables::kSingleToUnicode[code];
  // The binary search needs kDoubleCodes in ascending order, and the index found there must select
  // the matching entry of kDoubleToUnicode.
  const std::uint16_t* end = font_tables::kDoubleCodes + font_tables::kDoubleCount;
  const std::uint16_t* it = std::lower_bound(font_tables::kDoubleCodes, end, code);
  if (it == end || *it != code) return 0;
  return font_tables::kDoubleToUnicode[it - font_tables::kDoubleCodes];
}

// Needs kFromUnicodePoints ascending and kFromUnicodeCodes parallel to it.
std::uint16_t from_unicode(char32_t cp) {
  const char32_t* end = font_tables::kFromUnicodePoints + font_tables::kFromUnicodeCount;
  const char32_t* it = std::lower_bound(font_tables::kFromUnicodePoints, end, cp);
  if (it == end || *it != cp) return 0;
  return font_tables::kFromUnicodeCodes[it - font_tables::kFromUnicodePoints];
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = next_code_point(utf8, i);
    // NUL is handled before the lookup because a result of 0 from from_unicode means "no code" and
    // would turn it into "?".
    if (cp == 0) {
      out += '\0';
      continue;
    }
    const std::uint16_t code = from_unicode(cp);
    if (code == 0) {
      out += '?';
    } else if (code < 0x100) {
      out += static_cast<char>(code);
    } else {
      // Lead byte first, as is_lead scanning expects: 0x82BD is stored as 82 BD.
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return out;
}

std::string to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    const std::uint8_t next = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
    // A lead without a valid trail falls through and takes one byte only, so the byte after it is
    // still decoded on its own.
    if (is_lead(b) && is_trail(next)) {
      // A pair with no character, like 85 40, is two blanks: its second byte is no "@".
      const char32_t cp = to_unicode(static_cast<std::uint16_t>(b << 8 | next));
      if (cp != 0) {
        append_utf8(out, cp);
      } else {
        out += "  ";
      }
      i += 2;
      continue;
    }
    const char32_t cp = is_lead(b) ? 0 : to_unicode(b);
    // Zero means "no character" except for byte 0 itself, which is kept as NUL.
    if (cp == 0 && b != 0) {
      out += ' ';
    } else {
      append_utf8(out, cp);
    }
    ++i;
  }
  return out;
}

}  // namespace sjis
