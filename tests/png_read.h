// Reads a PNG back with libpng for the tests: its size, its palette and its pixels as indices.
#pragma once

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace png_read {

// A decoded 8-bit palette picture.
struct Decoded {
  int width_px = 0;
  int height_px = 0;
  int bit_depth = 0;
  int color_type = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  std::vector<std::uint8_t> indices;   // top row first
};

namespace detail {

// Decodes an open file; nothing here has a destructor that libpng's long jump could skip.
inline bool decode(std::FILE* file, Decoded& out, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  out.width_px = static_cast<int>(png_get_image_width(png, info));
  out.height_px = static_cast<int>(png_get_image_height(png, info));
  out.bit_depth = png_get_bit_depth(png, info);
  out.color_type = png_get_color_type(png, info);
  png_colorp colors = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colors, &count) & PNG_INFO_PLTE) {
    for (int i = 0; i < count; ++i) {
      out.palette.push_back(std::uint32_t{colors[i].red} << 16 |
                            std::uint32_t{colors[i].green} << 8 | colors[i].blue);
    }
  }
  if (out.bit_depth != 8 || out.color_type != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  out.indices.resize(static_cast<std::size_t>(out.width_px) * out.height_px);
  rows.resize(static_cast<std::size_t>(out.height_px));
  for (int y = 0; y < out.height_px; ++y) {
    rows[static_cast<std::size_t>(y)] =
        out.indices.data() + static_cast<std::size_t>(y) * out.width_px;
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);  // through IEND: a cut file fails here
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace detail

// The picture in `path`, or nothing when it cannot be opened or is not a whole PNG.
inline std::optional<Decoded> read(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  Decoded out;
  std::vector<png_bytep> rows;
  const bool ok = detail::decode(file, out, rows);
  std::fclose(file);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace png_read
