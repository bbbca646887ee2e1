// The line input (PsINPUTs, PsINPUT): echo and cursor, editing, the field's limits, and the
// refusal of texts that are not finite numbers.
#include "runtime/line_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "runtime/runtime.h"
#include "runtime/sjis.h"
#include "tests/runtime_probe.h"

namespace {

// What one wait of the line input showed.
struct Seen {
  std::string row, colors;            // the input's row
  std::string next_row, next_colors;  // the row below it
  int cursor_col = 0;
  int cursor_row = 0;
  bool cursor_visible = false;
  int cursor_color = 0;
};

struct Typed {
  headless::RunResult result;
  float num = 0;
  std::uint64_t beeps = 0;
  std::vector<Seen> waits;
  Seen after;  // once the input has returned
};

Seen look(const rt::Screen& s, int row) {
  return {headless::row_text(s.text_layer(), row),
          headless::row_colors(s.text_layer(), row),
          headless::row_text(s.text_layer(), row + 1),
          headless::row_colors(s.text_layer(), row + 1),
          s.cursor_col(),
          s.cursor_row(),
          s.cursor_visible(),
          s.cursor_color()};
}

// Reads one number at (col, row) in text colour 6 from the key script; `before` may prepare the
// screen first.
Typed type_keys(std::vector<headless::Arrival> keys, int col = 20, int row = 15,
                void (*before)(rt::Screen&) = nullptr) {
  headless::HeadlessHost host(std::move(keys));
  Typed t;
  t.num = 77;
  const rt::Runtime* runtime = nullptr;
  host.set_observer([&](const headless::WaitView& v) {
    EXPECT_EQ(v.kind, rt::Wait::line);
    t.waits.push_back(look(rt::RuntimeProbe::screen(*runtime), row));
  });
  t.result = headless::run(host, [&](rt::Runtime& r) {
    runtime = &r;
    if (before) before(rt::RuntimeProbe::screen(r));
    r.PsCOLOR(0, 6, 0, 0, 0, 1);
    r.PsLOCATE(0, col, row, 0, 3);
    r.PsINPUTs(0, 0);
    r.PsINPUT({rt::InputItem{&t.num, 2}});
    t.after = look(rt::RuntimeProbe::screen(r), row);
    r.PsEND(0);
  });
  t.beeps = host.beeps();
  return t;
}

// The same with the keys as the replay tool's tokens.
Typed type_line(const std::vector<std::string>& tokens, int col = 20, int row = 15,
                void (*before)(rt::Screen&) = nullptr) {
  std::vector<headless::Arrival> keys;
  std::string error;
  EXPECT_TRUE(headless::parse_script(tokens, keys, error)) << error;
  return type_keys(std::move(keys), col, row, before);
}

TEST(LineInputTest, TypedLinesAndTheNumbersTheyGive) {
  const struct {
    std::vector<std::string> keys;
    float want;
    int beeps;
  } cases[] = {
      {{"12", "{Enter}"}, 12, 0},
      {{"{Enter}"}, 0, 0},  // an empty line is 0
      {{"2.9", "{Enter}"}, 2.9f, 0},
      {{"-3", "{Enter}"}, -3, 0},
      {{"12", "{BS}", "3", "{Enter}"}, 13, 0},
      {{"{BS}", "{BS}", "5", "{Enter}"}, 5, 0},  // Backspace on an empty field does nothing
      {{"7", "{BS}", "{Enter}"}, 0, 0},
      {{"１２", "{Enter}"}, 12, 0},  // full-width digits from an input method
      {{"－０．５", "{Enter}"}, -0.5f, 0},
      {{"ー５", "{Enter}"}, -5, 0},
      {{"１ｅ２", "{Enter}"}, 100, 0},
      {{"あ1", "{Enter}", "2", "{Enter}"}, 2, 1},  // other input-method text is refused
      {{"{Esc}", "{Tab}", "{Up}", "{Left}", "4", "{Enter}"}, 4, 0},  // nor are control keys
      {{"abc", "{Enter}", "7", "{Enter}"}, 7, 1},
      {{"1-", "{Enter}", "{Enter}"}, 0, 1},
      {{".", "{Enter}", "-", "{Enter}", "8", "{Enter}"}, 8, 2},
      {{"1e39", "{Enter}", "8", "{Enter}"}, 8, 1},  // beyond a single
      {{"-1e39", "{Enter}", "3.4e38", "{Enter}"}, 3.4e38f, 1},
      {{"1234567890123456", "{Enter}"}, 123456789012.0f, 0},  // twelve characters at most
      {{"1234567890123456", "{BS}", "9", "{Enter}"}, 123456789019.0f, 0},
  };
  for (const auto& c : cases) {
    const Typed t = type_line(c.keys);
    std::string name;
    for (const auto& k : c.keys) name += k + " ";
    EXPECT_EQ(t.result.end, headless::RunResult::End::exit) << name;
    EXPECT_EQ(t.num, c.want) << name;
    EXPECT_TRUE(std::isfinite(t.num)) << name;
    EXPECT_EQ(t.beeps, c.beeps) << name;
  }
}

// A character that has no place in a number is never dropped, so that its neighbours never
// merge into another number: it stays in the field as typed, or as the mark 〓, and the number is
// refused with a beep. Full-width digits, signs, point and comma count as their ASCII forms.
TEST(LineInputTest, TypedAndPastedTextIsNeverDroppedSilently) {
  using Kind = headless::Arrival::Kind;
  const auto key = [](std::string text) { return headless::Arrival{Kind::key, std::move(text)}; };
  const auto text = [](std::string utf8) { return headless::Arrival{Kind::text, std::move(utf8)}; };
  const auto repeated = [](const std::string& unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += unit;
    return out;
  };
  const struct {
    const char* name;
    std::vector<headless::Arrival> typed;  // then Enter
    std::string field;                     // as the field shows it before Enter
    bool refused;                          // else the number below
    float number;
  } cases[] = {
      {"１，０００", {text("１，０００")}, "1,000", true, 0},
      {"1,000", {key("1"), key(","), key("0"), key("0"), key("0")}, "1,000", true, 0},
      {"1ｄ1", {key("1"), text("ｄ"), key("1")}, "1ｄ1", true, 0},
      {"1d1", {key("1"), key("d"), key("1")}, "1d1", false, 10},
      {"5😀", {key("5"), text("😀")}, "5〓", true, 0},
      {"5ｱ", {key("5"), text("ｱ")}, "5ｱ", true, 0},
      {"あ1", {text("あ"), key("1")}, "あ1", true, 0},
      {"pasted 1\n2", {text("1\n2")}, "1〓2", true, 0},
      {"pasted \t", {text("\t")}, "〓", true, 0},
      {"pasted NUL", {text(std::string("7\0", 2))}, "7〓", true, 0},
      {"pasted 1\r", {text("1\r")}, "1〓", true, 0},
      {"malformed UTF-8", {text("3\xff")}, "3〓", true, 0},
      {"＋１．５", {text("＋１．５")}, "+1.5", false, 1.5f},
      {"－２", {text("－２")}, "-2", false, -2},
      {"a long paste",
       {text("1" + std::string(50 << 20, '2'))},
       "122222222222",
       false,
       122222222222.0f},
      {"a long full-width paste",
       {text(repeated("９", 1 << 20))},
       "999999999999",
       false,
       999999999999.0f},
      {"a long paste of marks", {text(repeated("😀", 1 << 20))}, repeated("〓", 6), true, 0},
      // A wide character that does not fit fills the field: nothing narrow closes up behind it.
      {"a cut wide character",
       {text("12345678901"), text("ｄ"), key("2"), text("3")},
       "12345678901",
       false,
       12345678901.0f},
      {"Backspace after a cut",
       {text("12345678901"), text("ｄ"), key("\b"), key("\b"), text("ｄ")},
       "123456789ｄ",
       true,
       0},
  };
  for (const auto& c : cases) {
    std::vector<headless::Arrival> keys = c.typed;
    keys.push_back(key("\r"));
    keys.push_back(key("4"));  // the field asked again after a refusal
    keys.push_back(key("\r"));
    const Typed t = type_keys(keys);
    ASSERT_GE(t.waits.size(), c.typed.size() + 1) << c.name;
    const std::string& row = t.waits[c.typed.size()].row;
    EXPECT_EQ(row.substr(20, c.field.size()), c.field) << c.name;
    EXPECT_EQ(row.substr(20 + c.field.size()),
              std::string(60 - sjis::from_utf8(c.field).size(), ' '))
        << c.name;
    EXPECT_EQ(t.beeps, c.refused ? 1u : 0u) << c.name;
    EXPECT_EQ(t.num, c.refused ? 4 : c.number) << c.name;
    for (const Seen& s : t.waits) EXPECT_EQ(s.cursor_row, 15) << c.name;
  }
  EXPECT_EQ(sjis::from_utf8("〓"), rt::kUnknownMark);
}

TEST(LineInputTest, EchoesAtTheCursorInTheTextColourWithAVisibleCursor) {
  const Typed t = type_line({"1", "2", "{BS}", "{Enter}"});
  ASSERT_EQ(t.waits.size(), 4u);
  const struct {
    const char* field;
    int cursor_col;
  } want[] = {{"", 20}, {"1", 21}, {"12", 22}, {"1", 21}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Seen& s = t.waits[i];
    const std::string field = want[i].field;
    EXPECT_EQ(s.row, std::string(20, ' ') + field + std::string(60 - field.size(), ' ')) << i;
    EXPECT_EQ(s.colors, std::string(20, '.') + std::string(60, '6')) << i;
    EXPECT_TRUE(s.cursor_visible) << i;
    EXPECT_EQ(s.cursor_color, 6) << i;
    EXPECT_EQ(s.cursor_col, want[i].cursor_col) << i;
    EXPECT_EQ(s.cursor_row, 15) << i;
  }
  // Enter hides the cursor and moves it to the next row.
  EXPECT_EQ(t.num, 1);
  EXPECT_FALSE(t.after.cursor_visible);
  EXPECT_EQ(t.after.cursor_col, 0);
  EXPECT_EQ(t.after.cursor_row, 16);
  EXPECT_EQ(t.after.row.substr(20, 2), "1 ");
}

void fill_rows_15_and_16(rt::Screen& s) {
  for (const int row : {15, 16}) {
    s.locate(0, row);
    s.write_text(std::string(80, 'X'), 2);
  }
}

TEST(LineInputTest, BlanksItsRowFromTheCursorOnEntry) {
  const Typed t = type_line({"{Enter}"}, 20, 15, fill_rows_15_and_16);
  ASSERT_EQ(t.waits.size(), 1u);
  EXPECT_EQ(t.waits[0].row, std::string(20, 'X') + std::string(60, ' '));
  EXPECT_EQ(t.waits[0].colors, std::string(20, '2') + std::string(60, '6'));
  EXPECT_EQ(t.waits[0].next_row, std::string(80, 'X'));
}

TEST(LineInputTest, RefusalBeepsClearsTheFieldAndInputGoesOn) {
  const Typed t = type_line({"a", "b", "{Enter}", "5", "{Enter}"});
  ASSERT_EQ(t.waits.size(), 5u);
  EXPECT_EQ(t.waits[2].row.substr(20, 3), "ab ");
  // After the refused Enter the field is empty and the cursor back at its start.
  EXPECT_EQ(t.waits[3].row, std::string(80, ' '));
  EXPECT_EQ(t.waits[3].cursor_col, 20);
  EXPECT_TRUE(t.waits[3].cursor_visible);
  EXPECT_EQ(t.waits[4].row.substr(20, 2), "5 ");
  EXPECT_EQ(t.beeps, 1);
  EXPECT_EQ(t.num, 5);
}

TEST(LineInputTest, FieldHoldsTwelveCharacters) {
  const Typed t = type_line({"1234567890123456", "{Enter}"});
  EXPECT_EQ(t.after.row, std::string(20, ' ') + "123456789012" + std::string(48, ' '));
}

TEST(LineInputTest, NothingEchoedPastTheRowNearColumn79) {
  const struct {
    int col;
    const char* field;  // what the row ends with
    float want;
  } cases[] = {
      {75, "1234 ", 1234}, {78, "1 ", 1}, {79, " ", 0}, {67, "123456789012 ", 123456789012.0f}};
  for (const auto& c : cases) {
    const Typed t = type_line({"123456789012345", "{Enter}"}, c.col, 15, fill_rows_15_and_16);
    for (const Seen& s : t.waits) {
      EXPECT_EQ(s.cursor_row, 15) << c.col;
      EXPECT_LE(s.cursor_col, 79) << c.col;
      EXPECT_EQ(s.next_row, std::string(80, 'X')) << c.col;
      EXPECT_EQ(s.next_colors, std::string(80, '2')) << c.col;
    }
    const std::string field = c.field;
    EXPECT_EQ(t.waits.back().row.substr(80 - field.size()), field) << c.col;
    EXPECT_EQ(t.num, c.want) << c.col;
  }
}

}  // namespace
