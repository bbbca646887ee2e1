// A minimal PNG encoder: one IDAT of stored (uncompressed) deflate blocks, which every reader
// takes. Exact colours matter here, not file size.
#include "host/headless/png.h"

#include <algorithm>
#include <fstream>

namespace headless {
namespace {

// Builds the whole picture in memory as one string, which write_png then writes in one call. Each
// pixel row gets a filter byte in front, zlib_stored wraps the rows in a stream with its own
// checksum, and put_chunk frames every part with a length and a CRC. The palette chunk must come
// before the pixel data.
std::uint32_t crc32(const std::string& data, std::size_t from) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i) {
    c = table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& out, const char* type, const std::string& body) {
  put_u32(out, static_cast<std::uint32_t>(body.size()));
  // The CRC covers the type and body but not the length, so its start is marked after the length
  // is written.
  const std::size_t start = out.size();
  out += type;
  out += body;
  put_u32(out, crc32(out, start));
}

std::string zlib_stored(const std::string& raw) {
  std::string z = "\x78\x01";
  std::size_t pos = 0;
  // Runs at least once, so empty input still gets the final block a deflate stream needs. 70000
  // bytes make a block of 65535 flagged 0, then one of 4465 flagged 1.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    // The length is repeated with its bits inverted: 4465 is stored as 71 11, then 8E EE.
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (const char c : raw) {
    // Without the cast, bytes from 0x80 up would count as negative where char is signed.
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  put_u32(z, b << 16 | a);
  return z;
}

}  // namespace

std::string encode_png(int width, int height, const std::vector<std::uint8_t>& indices,
                       const std::array<std::uint32_t, 16>& palette) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  header += "\x08\x03";            // 8 bits, palette
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
  put_chunk(out, "IHDR", header);
  std::string plte;
  for (const std::uint32_t rgb : palette) {
    plte += static_cast<char>(rgb >> 16);
    plte += static_cast<char>((rgb >> 8) & 0xFF);
    plte += static_cast<char>(rgb & 0xFF);
  }
  put_chunk(out, "PLTE", plte);
  std::string raw;
  raw.reserve(static_cast<std::size_t>(width + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < width; ++x) {
      // The mask keeps each index inside the 16 palette entries, so 17 becomes 1; `indices` must
      // hold at least width * height values.
      raw += static_cast<char>(indices[static_cast<std::size_t>(y) * width + x] & 15);
    }
  }
  put_chunk(out, "IDAT", zlib_stored(raw));
  put_chunk(out, "IEND", "");
  return out;
}

bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& indices,
               const std::array<std::uint32_t, 16>& palette) {
  std::ofstream file(path, std::ios::binary);
  if (!file) return false;
  const std::string data = encode_png(width, height, indices, palette);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

}  // namespace headless
