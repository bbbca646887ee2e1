// Shift-JIS through the CP932 tables: the drill's texts, ASCII, JIS X 0208 with its glyphs, and
// bytes that do not decode.
#include "runtime/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/texts.h"
#include "runtime/font.h"
#include "runtime/font_tables.h"
#include "tests/font_probe.h"

namespace {

std::vector<const std::string*> all_texts() {
  const drill::Texts& t = drill::texts();
  return {&t.title,          &t.level_lines[0],  &t.level_lines[1], &t.level_lines[2],
          &t.level_lines[3], &t.menu_prompt,     &t.count_prompt,   &t.end_prompt,
          &t.sum_caption,    &t.product_caption, &t.and_word,       &t.hint_product,
          &t.hint_request,   &t.answer_banner,   &t.continue_prompt};
}

TEST(SjisTest, DrillTextsRoundTrip) {
  for (const std::string* text : all_texts()) {
    const std::string utf8 = sjis::to_utf8(*text);
    EXPECT_EQ(sjis::from_utf8(utf8), *text) << utf8;
    // No character fell back to "?" on the way in.
    EXPECT_EQ(text->find('?'), std::string::npos) << utf8;
  }
  EXPECT_EQ(sjis::to_utf8(drill::texts().title), "　　因数分解の練習");
  EXPECT_EQ(sjis::to_utf8(drill::texts().end_prompt), "終了しますか。（Ｙ＝１，メニュー＝９）");
}

TEST(SjisTest, MenuAndEndPromptByteLengths) {
  const drill::Texts& t = drill::texts();
  const struct {
    const std::string& text;
    std::size_t bytes;
  } cases[] = {{t.title, 18},          {t.level_lines[0], 38}, {t.level_lines[1], 40},
               {t.level_lines[2], 36}, {t.level_lines[3], 40}, {t.menu_prompt, 30},
               {t.end_prompt, 38},     {t.count_prompt, 30}};
  for (const auto& c : cases) EXPECT_EQ(c.text.size(), c.bytes) << sjis::to_utf8(c.text);
}

TEST(SjisTest, AsciiIsItselfBackslashAndTildeIncluded) {
  std::string ascii;
  for (int b = 0x20; b < 0x7F; ++b) ascii += static_cast<char>(b);
  EXPECT_EQ(sjis::from_utf8(ascii), ascii);
  EXPECT_EQ(sjis::to_utf8(ascii), ascii);
  EXPECT_EQ(sjis::from_utf8("\\~"), "\\~");
  EXPECT_EQ(sjis::to_utf8("\\~"), "\\~");
  EXPECT_EQ(sjis::to_unicode('\\'), U'\\');
  EXPECT_EQ(sjis::to_unicode('~'), U'~');
}

TEST(SjisTest, KnownCodes) {
  const struct {
    const char* utf8;
    const char* sj;
  } cases[] = {
      {"た", "\x82\xBD"}, {"と", "\x82\xC6"}, {"１", "\x82\x50"}, {"．", "\x81\x44"},
      {"　", "\x81\x40"}, {"ｱ", "\xB1"},      {"因", "\x88\xF6"}, {"A1", "A1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sjis::from_utf8(c.utf8), c.sj) << c.utf8;
    EXPECT_EQ(sjis::to_utf8(c.sj), c.utf8) << c.utf8;
  }
}

TEST(SjisTest, CharacterWithoutACodeBecomesAQuestionMark) {
  EXPECT_EQ(sjis::from_utf8("a€b"), "a?b");
  EXPECT_EQ(sjis::from_utf8("😀"), "?");
  EXPECT_EQ(sjis::from_utf8("\xFF"), "?");  // not UTF-8 at all
}

TEST(SjisTest, EveryJisX0208CodeDecodesAndHasAGlyph) {
  // JIS X 0208's rows 1 to 8 and 16 to 84 are the leads 81-84, 88-9F and E0-EA; the rest of
  // CP932 (row 13, the IBM extensions) is extra.
  std::size_t count = 0;
  for (std::size_t i = 0; i < font_tables::kDoubleCount; ++i) {
    const std::uint16_t code = font_tables::kDoubleCodes[i];
    const int lead = code >> 8;
    if (!((lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F) ||
          (lead >= 0xE0 && lead <= 0xEA))) {
      continue;
    }
    ++count;
    const char32_t cp = sjis::to_unicode(code);
    ASSERT_NE(cp, 0u) << std::hex << code;
    EXPECT_EQ(sjis::from_unicode(cp), code) << std::hex << code;
    EXPECT_TRUE(testing_font::has_glyph16x16(code)) << std::hex << code;
    const std::string sj{static_cast<char>(lead), static_cast<char>(code & 0xFF)};
    EXPECT_EQ(sjis::from_utf8(sjis::to_utf8(sj)), sj) << std::hex << code;
  }
  EXPECT_EQ(count, 6879u);  // every character of JIS X 0208:1990
}

TEST(SjisTest, UndecodableBytesBecomeOneBlankEach) {
  const struct {
    std::string sj;
    const char* utf8;
  } cases[] = {
      {"\x85\x40", "  "},  // an empty two-byte code
      {"\x80", " "},       // one-byte codes CP932 leaves empty
      {"A\xFD\xFE\xFF", "A   "},
      {"1\x82", "1 "},       // a lead byte with nothing after it
      {"\x82\x20x", "  x"},  // a lead byte before a byte that cannot follow it
      {"\xEF\xFC\x82\xBD", "  た"},
  };
  for (const auto& c : cases) {
    const std::string utf8 = sjis::to_utf8(c.sj);
    EXPECT_EQ(utf8, c.utf8);
    EXPECT_EQ(sjis::from_utf8(utf8).size(), c.sj.size());
  }
}

TEST(SjisTest, MalformedUtf8GivesReplacementCharacters) {
  const struct {
    const char* utf8;
    std::u32string want;
  } cases[] = {
      {"a", U"a"},
      {"た1", U"た1"},
      {"\x80", U"\uFFFD"},
      {"\xE3\x81", U"\uFFFD"},  // cut short
      {"\xE3\x41", U"\uFFFDA"},
      {"😀", U"😀"},
  };
  for (const auto& c : cases) EXPECT_EQ(sjis::code_points(c.utf8), c.want) << c.utf8;
}

}  // namespace
