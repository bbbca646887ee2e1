// The line input and the number parser driven by arbitrary text, checked at every wait and
// after every line.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "fuzz/key_stream.h"
#include "fuzz/screen_checks.h"
#include "fuzz/sessions.h"
#include "runtime/number_text.h"
#include "runtime/runtime.h"
#include "runtime/sjis.h"
#include "tests/runtime_probe.h"

namespace fuzz {
namespace {

// Texts longer than this skip the reference grammar, whose matcher recurses once per character.
constexpr std::size_t kLongestReferenceText = 200;

// The input's place, and the layer as it was when the input began.
struct Field {
  int col = 0;
  int row = 0;
  rt::TextLayer before{};
};

// True when the field's cell at (col, row) shows a character as the line input keeps it: printable
// ASCII, a half-width katakana, or half of a whole two-byte character (a typed one, or the mark
// that stands for a character the screen cannot show).
bool shown_as_typed(const rt::Screen& screen, int col, int row) {
  const rt::TextCell& cell = screen.cell(col, row);
  switch (cell.part) {
    case rt::CellPart::single:
      return (cell.byte >= 0x20 && cell.byte <= 0x7E) || (cell.byte >= 0xA1 && cell.byte <= 0xDF);
    case rt::CellPart::lead:
      return col + 1 < rt::kColumns && screen.cell(col + 1, row).part == rt::CellPart::trail;
    case rt::CellPart::trail:
      return col > 0 && screen.cell(col - 1, row).part == rt::CellPart::lead;
  }
  return false;
}

// The field is only ever changed where it is: checked at every hand-over while it is typed.
void check(const Field& f, const rt::Screen& screen) {
  if (const std::string p = screen_problem(screen); !p.empty()) throw Finding{p};
  if (screen.cursor_row() != f.row || screen.cursor_col() < f.col || !screen.cursor_visible()) {
    throw Finding{"the cursor left the field"};
  }
  for (int r = 0; r < rt::kRows; ++r) {
    for (int c = 0; c < rt::kColumns; ++c) {
      const rt::TextCell& now = screen.cell(c, r);
      const rt::TextCell& was = f.before[static_cast<std::size_t>(r * rt::kColumns + c)];
      if (r != f.row) {
        if (now != was) throw Finding{"echo reached row " + std::to_string(r)};
      } else if (c >= f.col) {
        if (!shown_as_typed(screen, c, r)) throw Finding{"the field shows a control byte"};
      } else if (now != was && !(c == f.col - 1 && was.part == rt::CellPart::lead &&
                                 now.byte == ' ' && now.part == rt::CellPart::single)) {
        // Only the lead byte of a two-byte character cut by the field's start may go blank.
        throw Finding{"echo reached column " + std::to_string(c) + " left of the field"};
      }
    }
  }
}

// Row r of the background: letters and two-byte characters in turn, so that the field's start
// cuts one on some rows; 79 bytes, so that the print does not wrap.
std::string background_row(int r) {
  const std::string kanji = sjis::from_utf8("漢");
  std::string row;
  for (int i = 0;; ++i) {
    const std::string unit =
        (i + r) % 3 == 0 ? kanji : std::string(1, static_cast<char>('A' + (i + r) % 26));
    if (row.size() + unit.size() > rt::kColumns - 1) break;
    row += unit;
  }
  return row;
}

// The text of a row's cells from `col` to its end.
std::string cells_from(const rt::Screen& screen, int col, int row) {
  std::string text;
  for (int c = col; c < rt::kColumns; ++c) text += static_cast<char>(screen.cell(c, row).byte);
  return text;
}

void type_lines(rt::Runtime& rt, const Field*& typing, const std::uint8_t* place) {
  Field field;
  field.col = place[0] % rt::kColumns;
  field.row = place[1] % rt::kRows;
  const int color = place[2] % 16;
  for (int r = 0; r < rt::kRows; ++r) {
    rt.PsCOLOR(0, 1 + r % 15, 0, 0, 0, 1);
    rt.PsLOCATE(0, 0, r, 0, 3);
    rt.PbFldConst(background_row(r));
    rt.PsPRINT5(2);
  }
  rt.PsCOLOR(0, color, 0, 0, 0, 1);
  const rt::Screen& screen = rt::RuntimeProbe::screen(rt);
  for (;;) {
    // Between two lines, as between two statements: keys and a close request may arrive here.
    rt.PbCheckTrapMsg();
    rt.PsLOCATE(0, field.col, field.row, 0, 3);
    field.before = screen.text_layer();
    float value = NAN;
    typing = &field;
    rt.PsINPUT({rt::InputItem{&value, 2}});
    typing = nullptr;
    if (!std::isfinite(value)) throw Finding{"the line input stored a number that is not finite"};
    // The echo stays after Enter; on the last row the layer has scrolled it up one row.
    const int shown_row = field.row == rt::kRows - 1 ? field.row - 1 : field.row;
    float shown = NAN;
    if (!rt::parse_number(cells_from(screen, field.col, shown_row), shown) || shown != value) {
      throw Finding{"the number stored is not the one shown"};
    }
    const int next_row = std::min(field.row + 1, rt::kRows - 1);
    if (screen.cursor_col() != 0 || screen.cursor_row() != next_row) {
      throw Finding{"Enter left the cursor off the next line"};
    }
  }
}

}  // namespace

std::string check_number_text(std::string_view text) {
  float value = NAN;
  const bool accepted = rt::parse_number(text, value);
  if (accepted && !std::isfinite(value)) return "parse_number accepted a number that is not finite";
  if (text.size() > kLongestReferenceText) return {};
  static const std::regex grammar(R"(^ *[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([EeDd][+-]?[0-9]+)? *$)");
  const std::string t(text);
  if (t.find_first_not_of(' ') == std::string::npos) {
    return accepted && value == 0 ? "" : "parse_number refused a blank text";
  }
  if (!std::regex_match(t, grammar)) {
    return accepted ? "parse_number accepted a text outside the grammar" : "";
  }
  std::string normal = t;
  for (char& c : normal) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const double v = std::strtod(normal.c_str(), nullptr);
  const bool in_range = std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX);
  if (accepted != in_range)
    return accepted ? "parse_number accepted an overflow" : "parse_number refused a number";
  if (accepted && value != static_cast<float>(v)) return "parse_number gave another value";
  return {};
}

std::string play_line(const std::uint8_t* data, std::size_t size) {
  if (std::string p = check_number_text({reinterpret_cast<const char*>(data), size}); !p.empty()) {
    return p;
  }
  if (size < 3) return {};
  KeyStream stream(data + 3, size - 3);
  headless::HeadlessHost host([&stream] { return stream.next(); }, 0.0);
  host.set_timed(true);
  const Field* typing = nullptr;
  const rt::Runtime* runtime = nullptr;
  host.set_hand_over_observer([&](rt::Wait, const rt::Input&) {
    if (typing && runtime) check(*typing, rt::RuntimeProbe::screen(*runtime));
  });
  try {
    const headless::RunResult result = headless::run(host, [&](rt::Runtime& rt) {
      runtime = &rt;
      type_lines(rt, typing, data);
    });
    if (!host.fault_text().empty()) return "fault: " + host.fault_text();
    if (result.end == headless::RunResult::End::exit && result.exit_code != 0) {
      return "ended with exit code " + std::to_string(result.exit_code);
    }
  } catch (const Finding& f) {
    return f.message;
  }
  return {};
}

}  // namespace fuzz
