// The drill's main routine: the window, the level menu, the count of exercises, the run of
// exercises and the end prompt.
#include "drill/drill.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "drill/texts.h"

namespace drill {
namespace {

// The level table: the menu key and the bounds of the two numbers' magnitudes. Level "3" draws
// tenths up to 9 / 10; level "4" mixes whole numbers and tenths, both with the bounds 9 and 9.
struct Level {
  const char* key;
  float bai;
  float bai1;
};
constexpr Level kLevels[] = {{"1", 4, 4}, {"2", 9, 16}, {"3", 9, 9}, {"4", 9, 9}};

// The keys that mean something at the menu, the levels' own, and at the end prompt, for hosts
// with buttons.
constexpr auto kMenuKeys = [] {
  std::array<rt::KeyChoice, std::size(kLevels)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {kLevels[i].key, ""};
  return keys;
}();
constexpr rt::KeyChoice kEndKeys[] = {{"1", "終了"}, {"9", "メニュー"}};

// The exercise counter's conversions, by 64-bit halves, which every build does in a few
// instructions (the web build has no 128-bit ones). 2^64 splits a whole single exactly: the part
// above it and the rest are each whole and each a single.
constexpr float k2To64 = 18446744073709551616.0f;
Count count_of(float whole) {
  const float high = std::floor(whole / k2To64);
  const float low = whole - high * k2To64;
  return static_cast<Count>(static_cast<std::uint64_t>(high)) << 64 |
         static_cast<std::uint64_t>(low);
}
double number_of(Count count) {
  return static_cast<double>(static_cast<std::uint64_t>(count >> 64)) * k2To64 +
         static_cast<double>(static_cast<std::uint64_t>(count));
}

}  // namespace

Drill::Drill(rt::Runtime& runtime) : rt_(runtime) {}

// --- The drill's forms of the runtime's calls ---

void Drill::clear_screen() {
  rt_.PsCLS(0, 0);
}

void Drill::locate(int col, int row) {
  rt_.PsLOCATE(0, col, row, 0, 3);
}

void Drill::color(int c) {
  rt_.PsCOLOR(0, c, 0, 0, 0, 1);
}

void Drill::print(std::string_view text, int separator) {
  rt_.PsPRINTs(0);
  rt_.PbFldConst(text);
  rt_.PsPRINT5(separator);
  rt_.PsPRINTend();
}

void Drill::symbol(const std::string& text, float x_px, float y_px, float mag, int color) {
  rt_.PbFldVar5(text);
  const int m = rt_.PbFstInt(mag);
  rt_.PsSYMBOL40(0, 0, x_px, y_px, m, m, color, 0, -1, 1);
}

void Drill::symbol_const(std::string_view text, float x_px, float y_px, float mag, int color) {
  rt_.PbFldConst(text);
  const int m = rt_.PbFstInt(mag);
  rt_.PsSYMBOL40(0, 0, x_px, y_px, m, m, color, 0, -1, 1);
}

bool Drill::equals(const std::string& variable, std::string_view text) {
  rt_.PbFldVar5(variable);
  rt_.PbFldConst(text);
  return rt_.PbCMP5();
}

bool Drill::is_empty(const std::string& variable) {
  rt_.PbFldVar5(variable);
  rt_.PbFldNull();
  return rt_.PbCMP5();
}

void Drill::key_wait(std::string& variable, int line) {
  for (;;) {
    stmt(line);
    rt_.PfINKEY24(0);
    rt_.PbStVar5(variable);
    stmt(line + 1);
    if (!is_empty(variable)) return;
  }
}

float Drill::store(double value) {
  const float stored = rt_.PbFstSng(rt_.PnErrSetCal(value));
  rt_.PnErrSetCal(stored);
  return stored;
}

double Drill::rnd() {
  return rt_.PaRnd(1);
}

// --- The main routine ---

// From start-up to the end prompt, then from the menu again for as long as the learner asks.
void Drill::BAS_MAIN() {
  rt_.PbSetMcbMain(PvMCB);
  rt_.PbSetMcb(PvMCB);
  start_up();
  for (;;) {
    menu();
    count_prompt();
    run_exercises();
    end_prompt();
  }
}

void Drill::start_up() {
  stmt(10);
  rt_.PsWINDOW1(0, 0, 0, 0, 0, 640.0f, 500.0f);
  stmt(20);
  clear_screen();
  stmt(30);
  v_.BAE = 8;
  stmt(40);
  rt_.PsCOLOR(0, 7, 0, 7, 0, 15);
}

// The title and the four levels in colour 7, the key line in 5; the key is compared with "1" to
// "4" in turn, and anything else is dropped while the poll goes on.
void Drill::menu() {
  const Texts& t = texts();
  stmt(50);
  clear_screen();
  stmt(60);
  locate(20, 3);
  print(t.title, 0);
  for (int i = 0; i < 4; ++i) {
    stmt(70 + 10 * i);
    locate(20, 5 + 2 * i);
    print(t.level_lines[i], 0);
  }
  stmt(110);
  color(5);
  stmt(120);
  locate(20, 14);
  print(t.menu_prompt, 0);
  rt_.offer_keys({false, kMenuKeys});
  rt_.state_prompt(rt::Prompt::menu);
  for (;;) {
    key_wait(v_.II, kLineMenuKeyWait);
    for (int i = 0; i < 4; ++i) {
      stmt(150 + 10 * i);
      if (equals(v_.II, kLevels[i].key)) {
        v_.BAI = kLevels[i].bai;
        v_.BAI1 = kLevels[i].bai1;
        return;
      }
    }
  }
}

// The generator is seeded from the clock after every level choice. A count below 1 is asked for
// again, with the large prompt left as it is.
void Drill::count_prompt() {
  const Texts& t = texts();
  stmt(190);
  clear_screen();
  stmt(200);
  color(7);
  stmt(210);
  rt_.PaRandomize(rt_.PfTIME());
  stmt(220);
  clear_screen();
  stmt(230);
  rt_.PbSetVar5(v_.A, t.count_prompt);
  stmt(240);
  symbol(v_.A, 120.0f, 150.0f, 2, 3);
  rt_.state_prompt(rt::Prompt::count);
  do {
    stmt(250);
    locate(20, 15);
    print(" ", 2);
    stmt(kLineCountInput);
    rt_.PsINPUTs(0, 0);
    rt_.PsINPUT({rt::InputItem{&v_.NUM, 2}});
    stmt(270);
  } while (v_.NUM < 1);
}

void Drill::run_exercises() {
  const Texts& t = texts();
  stmt(280);
  clear_screen();
  stmt(290);
  rt_.PbSetVar5(v_.TEI1, t.sum_caption);
  stmt(300);
  rt_.PbSetVar5(v_.TEI2, t.product_caption);
  stmt(310);
  rt_.PbSetVar5(v_.TEI4, t.and_word);
  stmt(320);
  rt_.PbMovVar5(v_.IJ, v_.II);
  stmt(330);
  // A count typed as 2.9 gives two exercises; NUM keeps the 2.9.
  v_.limit = store(rt_.PnFInt(v_.NUM));
  stmt(340);
  v_.I = first_exercise_;
  // The limit is a whole single of at least 1 (every single from 2^24 up is whole), so the counter
  // holds it exactly.
  const Count last = count_of(v_.limit);
  for (;;) {
    exercise();
    stmt(350);
    ++v_.I;
    rt_.PnErrSetCal(number_of(v_.I));
    if (!(v_.I <= last)) break;
  }
}

// Over the last exercise's board, which stays: "1" ends the program, "9" goes back to the menu,
// any other key is dropped.
void Drill::end_prompt() {
  const Texts& t = texts();
  stmt(360);
  color(7);
  stmt(370);
  locate(5, 23);
  print(t.end_prompt, 2);
  rt_.offer_keys({false, kEndKeys});
  rt_.state_prompt(rt::Prompt::end);
  for (;;) {
    key_wait(v_.D, kLineEndKeyWait);
    stmt(400);
    if (equals(v_.D, "1")) rt_.PsEND(0);
    stmt(410);
    if (equals(v_.D, "9")) return;
  }
}

}  // namespace drill
