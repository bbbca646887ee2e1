// Encodes the icon's images in the layout Windows reads from .ico files: a directory of images,
// each a device-independent bitmap of twice the image's height (the colours, then a transparency
// mask, here all opaque), rows bottom to top, each padded to four bytes.
#include "host/icon/ico.h"

#include <fstream>
#include <numeric>

namespace icon {
namespace {

void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFFu);
  out += static_cast<char>((value >> 8) & 0xFFu);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFFu);
  put16(out, value >> 16);
}

int padded_row_bytes(int bits_per_row) {
  return (bits_per_row + 31) / 32 * 4;
}

// The bitmap header of an image `side_px` square with `bits` per pixel.
void put_header(std::string& out, int side_px, int bits, int colors, std::uint32_t image_bytes) {
  put32(out, 40);  // the header's own size
  put32(out, static_cast<std::uint32_t>(side_px));
  put32(out, static_cast<std::uint32_t>(side_px * 2));  // colours and mask together
  put16(out, 1);                                        // planes
  put16(out, static_cast<unsigned>(bits));
  put32(out, 0);  // no compression
  put32(out, image_bytes);
  put32(out, 0);
  put32(out, 0);
  put32(out, static_cast<std::uint32_t>(colors));
  put32(out, 0);
}

// The all-opaque mask: one bit a pixel, every row padded.
void put_mask(std::string& out, int side_px) {
  out.append(static_cast<std::size_t>(padded_row_bytes(side_px) * side_px), '\0');
}

// A 16-colour image `scale` times the picture's side, each source pixel a square of pixels.
std::string palette_image(int side_px, const std::vector<std::uint8_t>& indices,
                          const std::array<std::uint32_t, 16>& palette, int scale) {
  const int out_px = side_px * scale;
  const int row_bytes = padded_row_bytes(out_px * 4);
  const auto pixel_bytes = static_cast<std::uint32_t>(row_bytes * out_px);
  const auto mask_bytes = static_cast<std::uint32_t>(padded_row_bytes(out_px) * out_px);
  std::string out;
  put_header(out, out_px, 4, 16, pixel_bytes + mask_bytes);
  for (const std::uint32_t rgb : palette) {
    out += static_cast<char>(rgb & 0xFFu);          // blue
    out += static_cast<char>((rgb >> 8) & 0xFFu);   // green
    out += static_cast<char>((rgb >> 16) & 0xFFu);  // red
    out += '\0';
  }
  for (int y = out_px - 1; y >= 0; --y) {
    std::string row(static_cast<std::size_t>(row_bytes), '\0');
    for (int x = 0; x < out_px; ++x) {
      const std::uint8_t index =
          indices[static_cast<std::size_t>((y / scale) * side_px + x / scale)] & 15u;
      char& byte = row[static_cast<std::size_t>(x / 2)];
      byte = static_cast<char>(byte | (x % 2 == 0 ? index << 4 : index));
    }
    out += row;
  }
  put_mask(out, out_px);
  return out;
}

// A 32-bit image of the picture shrunk to `to_px`.
std::string color_image(int side_px, const std::vector<std::uint8_t>& indices,
                        const std::array<std::uint32_t, 16>& palette, int to_px) {
  const std::vector<std::uint32_t> rgb = shrink_picture(side_px, indices, palette, to_px);
  const auto pixel_bytes = static_cast<std::uint32_t>(to_px * to_px * 4);
  const auto mask_bytes = static_cast<std::uint32_t>(padded_row_bytes(to_px) * to_px);
  std::string out;
  put_header(out, to_px, 32, 0, pixel_bytes + mask_bytes);
  for (int y = to_px - 1; y >= 0; --y) {
    for (int x = 0; x < to_px; ++x) {
      put32(out, 0xFF000000u | rgb[static_cast<std::size_t>(y * to_px + x)]);  // opaque BGRA
    }
  }
  put_mask(out, to_px);
  return out;
}

}  // namespace

std::vector<std::uint32_t> shrink_picture(int side_px, const std::vector<std::uint8_t>& indices,
                                          const std::array<std::uint32_t, 16>& palette, int to_px) {
  // On a grid fine enough for both sides (their least common multiple), each output pixel
  // covers `block` fine cells and each source pixel `grow` of them along a side: 64 to 48
  // pixels makes a 192 grid, where an output pixel covers 4 cells made from 3 source pixels.
  const int fine = std::lcm(side_px, to_px);
  const int grow = fine / side_px;
  const int block = fine / to_px;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(to_px * to_px));
  for (int oy = 0; oy < to_px; ++oy) {
    for (int ox = 0; ox < to_px; ++ox) {
      std::array<std::uint64_t, 3> sum{};
      for (int fy = oy * block; fy < (oy + 1) * block; ++fy) {
        for (int fx = ox * block; fx < (ox + 1) * block; ++fx) {
          const std::uint32_t c =
              palette[indices[static_cast<std::size_t>((fy / grow) * side_px + fx / grow)] & 15u];
          sum[0] += (c >> 16) & 0xFFu;
          sum[1] += (c >> 8) & 0xFFu;
          sum[2] += c & 0xFFu;
        }
      }
      const auto cells = static_cast<std::uint64_t>(block * block);
      const auto mean = [&](std::uint64_t s) {
        return static_cast<std::uint32_t>((s + cells / 2) / cells);
      };
      out[static_cast<std::size_t>(oy * to_px + ox)] =
          mean(sum[0]) << 16 | mean(sum[1]) << 8 | mean(sum[2]);
    }
  }
  return out;
}

std::string encode_ico(int side_px, const std::vector<std::uint8_t>& indices,
                       const std::array<std::uint32_t, 16>& palette,
                       const std::vector<std::uint8_t>* largest) {
  std::vector<std::string> images;
  std::vector<int> bits;
  const int largest_px = kIcoSizesPx.back();
  for (const int size : kIcoSizesPx) {
    if (size == largest_px && largest != nullptr &&
        largest->size() == static_cast<std::size_t>(size) * size) {
      images.push_back(palette_image(size, *largest, palette, 1));
      bits.push_back(4);
    } else if (size >= side_px && size % side_px == 0) {
      images.push_back(palette_image(side_px, indices, palette, size / side_px));
      bits.push_back(4);
    } else {
      images.push_back(color_image(side_px, indices, palette, size));
      bits.push_back(32);
    }
  }
  std::string out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<unsigned>(images.size()));
  auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = kIcoSizesPx[i];
    out += static_cast<char>(size >= 256 ? 0 : size);  // 0 stands for 256
    out += static_cast<char>(size >= 256 ? 0 : size);
    out += static_cast<char>(bits[i] == 4 ? 16 : 0);  // colours in the palette
    out += '\0';
    put16(out, 1);  // planes
    put16(out, static_cast<unsigned>(bits[i]));
    put32(out, static_cast<std::uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

bool write_ico(const std::string& path, int side_px, const std::vector<std::uint8_t>& indices,
               const std::array<std::uint32_t, 16>& palette,
               const std::vector<std::uint8_t>* largest) {
  const std::string data = encode_ico(side_px, indices, palette, largest);
  std::ofstream file(path, std::ios::binary);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace icon
