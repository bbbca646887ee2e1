// The program's icon as a Windows icon file (.ico), made from the same drawing as the desktop's
// PNG icon.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// The sides, in pixels, of the images in the icon file, smallest first.
inline constexpr std::array<int, 4> kIcoSizesPx = {16, 32, 48, 256};

// Encodes a square palette picture (`side_px` rows of `side_px` indices 0 to 15, with their
// 0xRRGGBB colours) as an .ico holding one image for each of kIcoSizesPx: sides that are a whole
// multiple of `side_px` repeat its pixels as 16-colour images, smaller sides average them into
// 32-bit colour, as a window system would shrink the picture itself, but once and well. A
// `largest` picture of the largest side (the icon drawn at that size from the outline font)
// stands for that image in place of the magnified one.
std::string encode_ico(int side_px, const std::vector<std::uint8_t>& indices,
                       const std::array<std::uint32_t, 16>& palette,
                       const std::vector<std::uint8_t>* largest = nullptr);

// The colour of each pixel of a picture of `to_px` squared made from the `side_px` squared
// picture: each is the average of the source area it covers. 0xRRGGBB, top row first.
std::vector<std::uint32_t> shrink_picture(int side_px, const std::vector<std::uint8_t>& indices,
                                          const std::array<std::uint32_t, 16>& palette, int to_px);

// Writes encode_ico's result to `path`; false when the file cannot be written.
bool write_ico(const std::string& path, int side_px, const std::vector<std::uint8_t>& indices,
               const std::array<std::uint32_t, 16>& palette,
               const std::vector<std::uint8_t>* largest = nullptr);

}  // namespace icon
