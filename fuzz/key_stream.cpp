// Bytes read as typed keys and text, and their inverse for seeds.
#include "fuzz/key_stream.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace fuzz {
namespace {

// The bytes below 07 that are not keys.
enum Code : std::uint8_t {
  kClose = 0x00,
  kRawText = 0x01,
  kLongText = 0x02,
  kRawKey = 0x03,
  kRawKeys = 0x04,
  kAtNextStatement = 0x05,
  kWithNext = 0x06,
  kFirstKey = 0x07,
};

// Input-method texts of the bytes 80 to 87.
constexpr std::array<std::string_view, 8> kTexts = {"　", "ー",     "。",  "−",
                                                    "あ", "１２３", "1.5", "ｅ"};

// The full-width form of an ASCII character from 21 to 7E, as UTF-8.
std::string full_width(std::uint8_t ascii) {
  // Full-width forms lie FEE0 above their ASCII characters, all in the three-byte range of UTF-8:
  // "1" is 31, so FF11, written EF BC 91.
  const char32_t cp = 0xFEE0 + ascii;
  return {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

}  // namespace

// Loops because 05 and 06 only set when the arrival comes; the byte after them says what it is. Of
// several in a row the last one counts, and one with nothing after it yields no arrival.
std::optional<Arrival> KeyStream::next() {
  Arrival a;
  for (;;) {
    if (pos_ >= size_) return std::nullopt;
    const std::uint8_t b = take();
    if (b == kAtNextStatement) {
      a.when = Arrival::When::next_statement;
      continue;
    }
    if (b == kWithNext) {
      a.when = Arrival::When::with_next;
      continue;
    }
    if (b >= kFirstKey && b < 0x80) {
      a.text = std::string(1, static_cast<char>(b));
    } else if (b >= 0x80) {
      a.kind = Arrival::Kind::text;
      const std::uint8_t low = b & 0x7F;
      // The table takes 80 to 87 first; what neither it nor the full-width range covers (88 to A0,
      // and FF) falls to the last branch, so 8D is a carriage return arriving as text, not as a
      // key.
      if (low < kTexts.size()) {
        a.text = kTexts[low];
      } else if (low >= 0x21 && low <= 0x7E) {
        a.text = full_width(low);
      } else {
        a.text = std::string(1, static_cast<char>(low));
      }
    } else if (b == kClose) {
      a.kind = Arrival::Kind::close;
    } else if (b == kRawKey) {
      // At the end of the data take() gives 0, so a final 03 still makes a key, of one zero byte.
      a.text = std::string(1, static_cast<char>(take()));
    } else if (b == kLongText) {
      a.kind = Arrival::Kind::text;
      const std::size_t n = std::size_t{take()} + 1;
      for (std::size_t i = 0; i < n; ++i) a.text += full_width('1');
    } else {
      const std::size_t n = b == kRawKeys ? take() % 8 + 1 : take() % 32 + 1;
      // Stops with the data, so the text may be shorter than its count, or empty if the count was
      // missing.
      for (std::size_t i = 0; i < n && pos_ < size_; ++i) a.text += static_cast<char>(take());
      if (b == kRawText) a.kind = Arrival::Kind::text;
    }
    return a;
  }
}

// The moment of an arrival is not written. An empty key or text adds no bytes, so it does not come
// back.
std::vector<std::uint8_t> encode(const std::vector<Arrival>& arrivals) {
  std::vector<std::uint8_t> out;
  for (const Arrival& a : arrivals) {
    if (a.kind == Arrival::Kind::close) {
      out.push_back(kClose);
      continue;
    }
    if (a.kind == Arrival::Kind::key) {
      const auto b = static_cast<std::uint8_t>(a.text.empty() ? 0 : a.text[0]);
      // Other single bytes need the 03 prefix, or they would read back as codes or as text.
      if (a.text.size() == 1 && b >= kFirstKey && b < 0x80) {
        out.push_back(b);
      } else if (a.text.size() == 1) {
        out.insert(out.end(), {kRawKey, b});
      } else {
        // A count byte reaches at most 8, so a key of 20 bytes is written as 8, 8 and 4 and reads
        // back as three keys.
        for (std::size_t at = 0; at < a.text.size(); at += 8) {
          const std::string part = a.text.substr(at, 8);
          out.insert(out.end(), {kRawKeys, static_cast<std::uint8_t>(part.size() - 1)});
          out.insert(out.end(), part.begin(), part.end());
        }
      }
      continue;
    }
    bool found = false;
    // Tried before the full-width forms, so "ｅ", which is in both, becomes 87 rather than E5.
    for (std::size_t i = 0; i < kTexts.size() && !found; ++i) {
      if (a.text == kTexts[i]) {
        out.push_back(static_cast<std::uint8_t>(0x80 + i));
        found = true;
      }
    }
    for (std::uint8_t c = 0x21; c <= 0x7E && !found; ++c) {
      if (a.text == full_width(c)) {
        out.push_back(static_cast<std::uint8_t>(0x80 | c));
        found = true;
      }
    }
    if (found) continue;
    // Any other text goes as raw bytes in pieces of at most 32, cut between two characters.
    for (std::size_t at = 0; at < a.text.size();) {
      // Steps back while the next piece would begin with a continuation byte: eleven three-byte
      // characters, 33 bytes, go as 30 and 3. At least one byte is kept, so malformed text still
      // moves on.
      std::size_t n = std::min<std::size_t>(32, a.text.size() - at);
      const auto continues = [&](std::size_t i) {
        return (static_cast<unsigned char>(a.text[i]) & 0xC0) == 0x80;
      };
      while (n > 1 && at + n < a.text.size() && continues(at + n)) --n;
      out.insert(out.end(), {kRawText, static_cast<std::uint8_t>(n - 1)});
      out.insert(out.end(), a.text.begin() + static_cast<std::ptrdiff_t>(at),
                 a.text.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
    }
  }
  return out;
}

}  // namespace fuzz
