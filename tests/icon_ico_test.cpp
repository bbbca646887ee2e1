// The icon as a Windows icon file: the directory of its images, the 256-pixel image as the same
// drawing four times over or as the outline's picture, and the smaller images averaged from it.
#include "host/icon/ico.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/icon/icon.h"
#include "runtime/frame.h"

namespace {

// The side the Windows build draws the icon at before it makes the .ico.
constexpr int kSidePx = 64;

std::uint32_t read32(const std::string& data, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
}

unsigned read16(const std::string& data, std::size_t at) {
  return static_cast<unsigned char>(data[at]) |
         static_cast<unsigned>(static_cast<unsigned char>(data[at + 1])) << 8;
}

struct Entry {
  int side_px;
  unsigned bits;
  std::uint32_t bytes;
  std::uint32_t offset;
};

std::vector<Entry> directory(const std::string& ico) {
  std::vector<Entry> entries;
  for (unsigned i = 0; i < read16(ico, 4); ++i) {
    const std::size_t at = 6 + 16 * i;
    const int side = static_cast<unsigned char>(ico[at]);
    entries.push_back(
        {side == 0 ? 256 : side, read16(ico, at + 6), read32(ico, at + 8), read32(ico, at + 12)});
  }
  return entries;
}

TEST(IconIco, HoldsEachSizeOnceAndEndsWithTheLastImage) {
  const std::string ico = icon::encode_ico(kSidePx, icon::draw(kSidePx), rt::palette());
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(read16(ico, 0), 0u);
  EXPECT_EQ(read16(ico, 2), 1u);
  const std::vector<Entry> entries = directory(ico);
  ASSERT_EQ(entries.size(), icon::kIcoSizesPx.size());
  std::uint32_t expected_offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    EXPECT_EQ(e.side_px, icon::kIcoSizesPx[i]);
    EXPECT_EQ(e.offset, expected_offset);
    // Each image: its header says its side and twice its height (colours over the mask).
    EXPECT_EQ(read32(ico, e.offset), 40u);
    EXPECT_EQ(read32(ico, e.offset + 4), static_cast<std::uint32_t>(e.side_px));
    EXPECT_EQ(read32(ico, e.offset + 8), static_cast<std::uint32_t>(2 * e.side_px));
    EXPECT_EQ(read16(ico, e.offset + 14), e.bits);
    const std::uint32_t palette_bytes = e.bits == 4 ? 64 : 0;
    const std::uint32_t row_bytes = (static_cast<std::uint32_t>(e.side_px) * e.bits + 31) / 32 * 4;
    const std::uint32_t mask_row_bytes = (static_cast<std::uint32_t>(e.side_px) + 31) / 32 * 4;
    EXPECT_EQ(e.bytes, 40 + palette_bytes + (row_bytes + mask_row_bytes) * e.side_px);
    expected_offset += e.bytes;
  }
  EXPECT_EQ(ico.size(), expected_offset);
}

// The 256-pixel image: the drawing four times over, or, when the outline's picture at 256 is
// given, that picture pixel for pixel; the small images stay the drawing's either way.
TEST(IconIco, TheLargestImageIsTheDrawingFourTimesOverOrTheOutlinesPicture) {
  const std::vector<std::uint8_t> drawing = icon::draw(kSidePx);
  // A stand-in for the outline: the glyph's square with a diagonal, which a shift or flip shows.
  const int glyph_px = icon::glyph_side_px(256);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(glyph_px * glyph_px), 0);
  for (int i = 0; i < glyph_px; ++i) mask[static_cast<std::size_t>(i * glyph_px + i)] = 1;
  const std::vector<std::uint8_t> outlined = icon::draw_with_glyph(256, icon::Fit::full, mask);
  ASSERT_EQ(outlined.size(), 256u * 256u);
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>* largest;
  };
  const std::string plain = icon::encode_ico(kSidePx, drawing, rt::palette());
  for (const Case& c : {Case{"magnified", nullptr}, Case{"outline", &outlined}}) {
    const std::string ico = icon::encode_ico(kSidePx, drawing, rt::palette(), c.largest);
    const std::vector<Entry> entries = directory(ico);
    const Entry large = entries.back();
    ASSERT_EQ(large.side_px, 256) << c.name;
    ASSERT_EQ(large.bits, 4u) << c.name;
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t bgr = read32(ico, large.offset + 40 + 4 * static_cast<std::uint32_t>(i));
      EXPECT_EQ(bgr, rt::palette()[static_cast<std::size_t>(i)]) << c.name << " colour " << i;
    }
    const std::size_t pixels = large.offset + 40 + 64;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        // Bottom row first, two pixels a byte, the left one in the high half.
        const auto byte = static_cast<unsigned char>(
            ico[pixels + static_cast<std::size_t>((255 - y) * 128 + x / 2)]);
        const unsigned index = x % 2 == 0 ? byte >> 4 : byte & 15u;
        const std::uint8_t expected = c.largest != nullptr
                                          ? (*c.largest)[static_cast<std::size_t>(y * 256 + x)]
                                          : drawing[static_cast<std::size_t>((y / 4) * 64 + x / 4)];
        ASSERT_EQ(index, expected) << c.name << " " << x << ", " << y;
      }
    }
    // The images before the largest are the same bytes with or without the outline.
    const std::size_t small_entries_bytes = 16 * (entries.size() - 1);
    EXPECT_EQ(ico.substr(6, small_entries_bytes), plain.substr(6, small_entries_bytes)) << c.name;
    EXPECT_EQ(ico.substr(entries.front().offset, large.offset - entries.front().offset),
              plain.substr(entries.front().offset, large.offset - entries.front().offset))
        << c.name;
  }
}

struct ShrinkCase {
  const char* name;
  int to_px;
  int x, y;                // an output pixel
  std::uint32_t expected;  // its colour
};

TEST(IconIco, ShrinkingAveragesTheAreaEachPixelCovers) {
  // A 4 x 4 picture: the left half white (15), the right half black (0), and one green (4)
  // pixel at the top right.
  std::vector<std::uint8_t> picture(16, 0);
  for (int y = 0; y < 4; ++y)
    picture[static_cast<std::size_t>(y * 4)] = picture[static_cast<std::size_t>(y * 4 + 1)] = 15;
  picture[3] = 4;
  const auto& palette = rt::palette();
  const std::uint32_t white = palette[15];
  const std::uint32_t green = palette[4];
  const auto quarter = [](std::uint32_t c) {
    const auto part = [&](int shift) { return (((c >> shift) & 0xFFu) + 2) / 4 << shift; };
    return part(16) | part(8) | part(0);
  };
  const ShrinkCase cases[] = {
      {"same size keeps each pixel", 4, 3, 0, green},
      {"half: white pair stays white", 2, 0, 0, white},
      {"half: one green of four", 2, 1, 0, quarter(green)},
      {"half: black stays black", 2, 1, 1, 0},
  };
  for (const ShrinkCase& c : cases) {
    const std::vector<std::uint32_t> out = icon::shrink_picture(4, picture, palette, c.to_px);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.to_px * c.to_px)) << c.name;
    EXPECT_EQ(out[static_cast<std::size_t>(c.y * c.to_px + c.x)], c.expected) << c.name;
  }
  // Three quarters: the middle pixel covers half a white and half a black column, 255 / 2
  // rounded up; the left one lies in the white half.
  const std::vector<std::uint32_t> three = icon::shrink_picture(4, picture, palette, 3);
  EXPECT_EQ(three[4], 0x808080u);
  EXPECT_EQ(three[3], white);
}

}  // namespace
