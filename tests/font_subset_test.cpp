// The web page's cut-down glyph and Shift-JIS tables beside the whole ones: every text the program
// can show, every fault report and every character the line input takes is carried, with the
// same glyph and the same conversions, so that the page draws what the desktop draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drill/texts.h"
#include "font_tables_web.h"
#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "runtime/font.h"
#include "runtime/font_tables.h"
#include "runtime/input.h"
#include "runtime/line_input.h"
#include "runtime/runtime.h"
#include "runtime/sjis.h"
#include "tests/font_probe.h"

namespace {

namespace web = font_tables_web;

// Look-ups in the web page's tables, as runtime/font.cpp and runtime/sjis.cpp do them.
const std::array<std::uint16_t, 16>* web_glyph16x16(std::uint16_t code) {
  const std::uint16_t* end = web::kWideCodes + web::kWideCount;
  const std::uint16_t* it = std::lower_bound(web::kWideCodes, end, code);
  return it != end && *it == code ? &web::kWideGlyphs[it - web::kWideCodes] : nullptr;
}

char32_t web_to_unicode(std::uint16_t code) {
  if (code < 0x100) return web::kSingleToUnicode[code];
  const std::uint16_t* end = web::kDoubleCodes + web::kDoubleCount;
  const std::uint16_t* it = std::lower_bound(web::kDoubleCodes, end, code);
  return it != end && *it == code ? web::kDoubleToUnicode[it - web::kDoubleCodes] : 0;
}

std::uint16_t web_from_unicode(char32_t cp) {
  const char32_t* end = web::kFromUnicodePoints + web::kFromUnicodeCount;
  const char32_t* it = std::lower_bound(web::kFromUnicodePoints, end, cp);
  return it != end && *it == cp ? web::kFromUnicodeCodes[it - web::kFromUnicodePoints] : 0;
}

std::string hex(char32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
  return buf;
}

// One Shift-JIS character as the page shows and converts it: the whole font's glyph (never its
// box), the same code point both ways.
void expect_carried(std::uint16_t code, const std::string& where) {
  const std::string what = where + ": Shift-JIS " + hex(code);
  const char32_t cp = sjis::to_unicode(code);
  ASSERT_NE(cp, 0u) << what << " is no character";
  EXPECT_EQ(web_to_unicode(code), cp) << what;
  EXPECT_EQ(web_from_unicode(cp), sjis::from_unicode(cp)) << what << ", U+" << hex(cp);
  if (code < 0x100) return;  // the one-byte glyphs are whole (OneByteTablesAreWhole)
  EXPECT_TRUE(testing_font::has_glyph16x16(code)) << what << " is a box even in the whole font";
  const std::array<std::uint16_t, 16>* glyph = web_glyph16x16(code);
  ASSERT_NE(glyph, nullptr) << what << " (U+" << hex(cp) << ") has no glyph on the page";
  EXPECT_EQ(*glyph, font::glyph16x16(code)) << what;
}

// Every character of a Shift-JIS text.
void expect_text_carried(const std::string& text, const std::string& where) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    std::uint16_t code = b;
    if (sjis::is_lead(b) && i + 1 < text.size()) {
      code = static_cast<std::uint16_t>(b << 8 | static_cast<std::uint8_t>(text[++i]));
    }
    if (code >= 0x20) expect_carried(code, where + " at byte " + std::to_string(i));
  }
}

// A code point that the page converts to Shift-JIS: the same code as the whole tables give,
// carried both ways. `must_convert`: it is one the program writes, so it has a code.
void expect_converts(char32_t cp, bool must_convert, const std::string& where) {
  const std::uint16_t code = sjis::from_unicode(cp);
  if (code == 0) {
    EXPECT_FALSE(must_convert) << where << ": U+" << hex(cp) << " has no Shift-JIS code";
    EXPECT_EQ(web_from_unicode(cp), 0u) << where << ": U+" << hex(cp);
    return;
  }
  EXPECT_EQ(web_from_unicode(cp), code) << where << ": U+" << hex(cp);
  expect_carried(code, where + ", U+" + hex(cp));
}

TEST(FontSubsetTest, OneByteTablesAreWhole) {
  for (int b = 0; b < 256; ++b) {
    const auto code = static_cast<std::uint8_t>(b);
    EXPECT_EQ(web::kGlyph8x8[b], font::glyph8x8(code)) << b;
    EXPECT_EQ(web::kGlyph8x16[b], font::glyph8x16(code)) << b;
    EXPECT_EQ(web::kSingleToUnicode[b], sjis::to_unicode(code)) << b;
    if (const char32_t cp = sjis::to_unicode(code)) {
      EXPECT_EQ(web_from_unicode(cp), sjis::from_unicode(cp)) << b;
    }
  }
}

TEST(FontSubsetTest, EveryEntryIsTheWholeTablesOwn) {
  // The page's tables are cut from the whole ones, never different from them.
  ASSERT_LT(web::kWideCount, font_tables::kWideCount);
  for (std::size_t i = 0; i < web::kWideCount; ++i) {
    const std::uint16_t code = web::kWideCodes[i];
    EXPECT_TRUE(testing_font::has_glyph16x16(code)) << hex(code);
    EXPECT_EQ(web::kWideGlyphs[i], font::glyph16x16(code)) << hex(code);
    if (i > 0) {
      EXPECT_LT(web::kWideCodes[i - 1], code);
    }
  }
  for (std::size_t i = 0; i < web::kDoubleCount; ++i) {
    EXPECT_EQ(web::kDoubleToUnicode[i], sjis::to_unicode(web::kDoubleCodes[i]));
    if (i > 0) {
      EXPECT_LT(web::kDoubleCodes[i - 1], web::kDoubleCodes[i]);
    }
  }
  for (std::size_t i = 0; i < web::kFromUnicodeCount; ++i) {
    EXPECT_EQ(web::kFromUnicodeCodes[i], sjis::from_unicode(web::kFromUnicodePoints[i]));
    if (i > 0) {
      EXPECT_LT(web::kFromUnicodePoints[i - 1], web::kFromUnicodePoints[i]);
    }
  }
}

TEST(FontSubsetTest, EveryDrillTextIsCarried) {
  const drill::Texts& t = drill::texts();
  const struct {
    const char* name;
    const std::string& text;
  } texts[] = {
      {"title", t.title},
      {"level 1", t.level_lines[0]},
      {"level 2", t.level_lines[1]},
      {"level 3", t.level_lines[2]},
      {"level 4", t.level_lines[3]},
      {"menu prompt", t.menu_prompt},
      {"count prompt", t.count_prompt},
      {"end prompt", t.end_prompt},
      {"sum caption", t.sum_caption},
      {"product caption", t.product_caption},
      {"and", t.and_word},
      {"hint product", t.hint_product},
      {"hint request", t.hint_request},
      {"answer banner", t.answer_banner},
      {"continue prompt", t.continue_prompt},
  };
  for (const auto& c : texts) {
    // Converted from UTF-8 with the whole tables: a "?" would be a character they lack too.
    EXPECT_EQ(c.text.find('?'), std::string::npos) << c.name;
    expect_text_carried(c.text, c.name);
  }
}

TEST(FontSubsetTest, EveryFaultReportIsCarried) {
  const struct {
    const char* name;
    std::function<void(rt::Runtime&)> statement;
  } faults[] = {
      {"RETURN without GOSUB", [](rt::Runtime& r) { r.PsRETURN(); }},
      {"subroutine without RETURN", [](rt::Runtime& r) { r.PsGOSUB([] {}); }},
      {"drawing area", [](rt::Runtime& r) { r.PsWINDOW1(0, 0, 0, 0, 0, 800, 600); }},
      {"empty stack", [](rt::Runtime& r) { r.PsPRINT5(0); }},
      {"overflow", [](rt::Runtime& r) { r.PbFstInt(1e12); }},
  };
  for (const auto& f : faults) {
    headless::HeadlessHost host(std::vector<headless::Arrival>{}, 0.0);
    const headless::RunResult result = headless::run(host, [&](rt::Runtime& r) {
      r.PbSetCurLineDbg(120);
      f.statement(r);
    });
    ASSERT_EQ(result.end, headless::RunResult::End::fault) << f.name;
    ASSERT_FALSE(host.fault_text().empty()) << f.name;
    for (const char32_t cp : sjis::code_points(host.fault_text())) {
      if (cp >= 0x80) expect_converts(cp, true, f.name);
    }
  }
}

TEST(FontSubsetTest, EveryCharacterTheLineInputReadsIsCarried) {
  // Each character of the Basic Multilingual Plane typed through an input method, then
  // Backspace. The field shows every one: those read as a number's characters must convert on
  // the page; any other shows as itself where the page's tables carry it, else as the mark.
  constexpr int kCol = 10;
  constexpr int kRow = 5;
  char32_t next = 0x80;
  std::optional<char32_t> typed;  // delivered, not yet looked at
  std::vector<char32_t> taken;
  bool erase = false;
  headless::HeadlessHost host(
      headless::HeadlessHost::KeySource([&]() -> std::optional<headless::Arrival> {
        if (erase) {
          erase = false;
          return headless::Arrival{headless::Arrival::Kind::key, rt::keys::kBackspace};
        }
        if (next == 0xD800) next = 0xE000;  // surrogates are no characters
        if (next > 0xFFFF) return std::nullopt;
        typed = next;
        erase = true;
        std::string utf8;
        const char32_t cp = next++;
        // The UTF-8 of a code point of the plane: two or three bytes.
        if (cp < 0x800) {
          utf8 = {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
        } else {
          utf8 = {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
                  static_cast<char>(0x80 | (cp & 0x3F))};
        }
        return headless::Arrival{headless::Arrival::Kind::text, utf8};
      }),
      0.0);
  host.set_observer([&](const headless::WaitView& v) {
    if (!typed) return;
    if (headless::row_text(v.words.text(), kRow)[kCol] != ' ') taken.push_back(*typed);
    typed.reset();
  });
  float value = 0;
  const headless::RunResult result = headless::run(host, [&](rt::Runtime& r) {
    r.PsLOCATE(0, kCol, kRow, 0, 3);
    for (;;) r.PsINPUT({rt::InputItem{&value, 2}});
  });
  ASSERT_EQ(result.end, headless::RunResult::End::keys);
  EXPECT_EQ(next, 0x10000u);
  // The full-width digits at least are taken, so the look at the field works.
  EXPECT_NE(std::find(taken.begin(), taken.end(), U'１'), taken.end());
  for (const char32_t cp : taken) {
    if (rt::number_char(cp) != 0) expect_converts(cp, false, "typed");
  }
  expect_text_carried(rt::kUnknownMark, "the mark for a character the page cannot show");
}

}  // namespace
