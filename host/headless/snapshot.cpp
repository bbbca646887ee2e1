// Rows, colours and JSON of the screen at a wait.
#include "host/headless/snapshot.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

#include "host/json_text.h"
#include "runtime/frame.h"
#include "runtime/sjis.h"

namespace headless {
namespace {

// A cell's character as it stands in a row's JSON string: its UTF-8, escaped. Every wait's JSON
// holds 2,000 cells, so each character is converted once and then copied.
struct CellText {
  // Two bytes decode to at most two code points of 4 bytes, a control character escaped to 6.
  char bytes[16] = {};
  std::uint8_t size = 0;  // 0: not yet converted (two-byte codes), or no character
  bool known = false;
};

CellText cell_text(std::string_view sjis) {
  const std::string escaped = json_string(rt::row_text(
      [&] {
        rt::TextLayer layer{};
        for (std::size_t i = 0; i < sjis.size(); ++i) {
          const rt::CellPart part = sjis.size() == 1 ? rt::CellPart::single
                                    : i == 0         ? rt::CellPart::lead
                                                     : rt::CellPart::trail;
          layer[i] = rt::TextCell{static_cast<std::uint8_t>(sjis[i]), 7, true, part};
        }
        return layer;
      }(),
      0));
  // The row is 80 columns: the character, then blanks; keep what stands for the character.
  const std::size_t end = escaped.size() - 1 - (rt::kColumns - sjis.size());
  CellText t;
  t.known = true;
  const std::string body = escaped.substr(1, end - 1);
  // An undecodable pair reads as two blanks, which the row writes cell by cell instead.
  if (sjis.size() == 2 && body == "  ") return t;
  if (body.size() > sizeof t.bytes) std::abort();  // cannot be: see CellText
  t.size = static_cast<std::uint8_t>(body.size());
  body.copy(t.bytes, body.size());
  return t;
}

// The most bytes a cell takes in a row's JSON: half of a pair's 12.
constexpr std::size_t kMostPerCell = 6;

// Writes row `row` as a JSON string at `p`: json_string(row_text(text, row)), made from cached
// cells, at most 2 + kMostPerCell * kColumns bytes. Returns the end.
char* write_row(char* p, const rt::TextLayer& text, int row) {
  static const std::array<CellText, 256> singles = [] {
    std::array<CellText, 256> table;
    for (int b = 0; b < 256; ++b) {
      table[static_cast<std::size_t>(b)] = cell_text(std::string(1, static_cast<char>(b)));
    }
    return table;
  }();
  // Two-byte characters by lead byte, a table of trail bytes made for each lead that comes up.
  static std::array<std::unique_ptr<std::array<CellText, 256>>, 256> pairs;
  const rt::TextCell* cells = text.data() + row * rt::kColumns;
  *p++ = '"';
  for (int col = 0; col < rt::kColumns; ++col) {
    const rt::TextCell& c = cells[col];
    if (c.part == rt::CellPart::lead && col + 1 < rt::kColumns &&
        cells[col + 1].part == rt::CellPart::trail) {
      auto& trails = pairs[c.byte];
      if (!trails) trails = std::make_unique<std::array<CellText, 256>>();
      CellText& pair = (*trails)[cells[col + 1].byte];
      if (!pair.known) {
        pair = cell_text(
            std::string{static_cast<char>(c.byte), static_cast<char>(cells[col + 1].byte)});
      }
      if (pair.size != 0) {
        p = std::copy_n(pair.bytes, pair.size, p);
        ++col;
        continue;
      }
    }
    if (c.part == rt::CellPart::single) {
      const CellText& single = singles[c.byte];
      p = std::copy_n(single.bytes, single.size, p);
    } else {
      *p++ = ' ';
    }
  }
  *p++ = '"';
  return p;
}

// Writes row `row`'s colours as a JSON string at `p`: a digit per cell printed since the last
// clear, "." for the others. Returns the end.
char* write_colors(char* p, const rt::TextCell* cells) {
  *p++ = '"';
  for (int col = 0; col < rt::kColumns; ++col) {
    const rt::TextCell& c = cells[col];
    *p++ = c.written ? "0123456789abcdef"[c.color & 15] : '.';
  }
  *p++ = '"';
  return p;
}

// A row's two JSON strings, with the cells they were made from. From one wait to the next most
// rows stay as they were (blank, or the exercise that is still shown), so a row is written
// again only when its cells have changed.
struct RowJson {
  std::array<rt::TextCell, rt::kColumns> cells{};
  bool made = false;
  std::size_t text_size = 0;
  std::size_t colors_size = 0;
  char text[2 + kMostPerCell * rt::kColumns];
  char colors[2 + rt::kColumns];
};
static_assert(std::has_unique_object_representations_v<rt::TextCell>,
              "cells are compared by their bytes");

const RowJson& row_json(const rt::TextLayer& text, int row) {
  thread_local std::array<RowJson, rt::kRows> rows;
  RowJson& r = rows[static_cast<std::size_t>(row)];
  const rt::TextCell* cells = text.data() + row * rt::kColumns;
  if (r.made && std::memcmp(r.cells.data(), cells, sizeof r.cells) == 0) return r;
  std::memcpy(r.cells.data(), cells, sizeof r.cells);
  r.text_size = static_cast<std::size_t>(write_row(r.text, text, row) - r.text);
  r.colors_size = static_cast<std::size_t>(write_colors(r.colors, cells) - r.colors);
  r.made = true;
  return r;
}

}  // namespace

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
  return host::json_string(utf8);
}

std::string wait_json(std::uint64_t number, rt::Wait kind, std::uint64_t beeps,
                      const rt::TextLayer& text, bool with_palette, const rt::KeyOffer* offer,
                      const std::vector<std::string>* reading, rt::Prompt prompt) {
  std::string out = "{\"wait\": " + std::to_string(number) + ", \"mode\": \"" +
                    (kind == rt::Wait::line ? "line" : "key") +
                    "\", \"beeps\": " + std::to_string(beeps);
  if (prompt != rt::Prompt::none) {
    out += ", \"prompt\": \"";
    out += rt::prompt_name(prompt);
    out += '"';
  }
  if (with_palette) {
    out += ", \"palette\": [";
    for (std::size_t i = 0; i < rt::palette().size(); ++i) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%s\"#%06x\"", i ? ", " : "", rt::palette()[i]);
      out += buf;
    }
    out += "]";
  }
  if (offer && kind == rt::Wait::key) {
    // The keys that mean something here: "any", or each with what it does.
    if (offer->any_key) {
      out += ", \"keys\": \"any\"";
    } else {
      out += ", \"keys\": [";
      for (std::size_t i = 0; i < offer->keys.size(); ++i) {
        if (i) out += ", ";
        out += "{\"key\": " + json_string(offer->keys[i].key) +
               ", \"meaning\": " + json_string(offer->keys[i].meaning) + "}";
      }
      out += "]";
    }
  }
  if (reading) {
    out += ", \"reading\": [";
    for (std::size_t i = 0; i < reading->size(); ++i) {
      if (i) out += ", ";
      out += json_string((*reading)[i]);
    }
    out += "]";
  }
  // Rows and colours are written straight into the text, sized for the longest they can be.
  constexpr std::size_t kMostBytes =
      40 + rt::kRows * (2 + sizeof RowJson::text) + rt::kRows * (2 + sizeof RowJson::colors);
  char buffer[kMostBytes];
  char* p = buffer;
  std::array<const RowJson*, rt::kRows> rows;
  p = std::copy_n(", \"rows\": [", 11, p);
  for (int row = 0; row < rt::kRows; ++row) {
    if (row) p = std::copy_n(", ", 2, p);
    const RowJson& r = *(rows[static_cast<std::size_t>(row)] = &row_json(text, row));
    p = std::copy_n(r.text, r.text_size, p);
  }
  p = std::copy_n("], \"colors\": [", 14, p);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (row) p = std::copy_n(", ", 2, p);
    p = std::copy_n(rows[row]->colors, rows[row]->colors_size, p);
  }
  *p++ = ']';
  *p++ = '}';
  out.append(buffer, static_cast<std::size_t>(p - buffer));
  return out;
}

}  // namespace headless
