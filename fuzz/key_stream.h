// Turns a fuzzer's bytes into key presses, input-method text and close requests, each arriving at
// a moment the bytes choose: at the next wait, between two statements, or together with the next.
// The headless host delivers them, each at its moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"

namespace fuzz {

using headless::Arrival;

// Reads arrivals from bytes, which read as what is typed: a byte from 07 to 7F is the key of
// that text ("1", "x", 0D Enter, 08 Backspace, 1B Escape, 09 Tab, 1C to 1F the arrows); A1 to FE
// are the full-width forms of 21 to 7E typed through an input method ("１" is B1), 80 to 87 other
// input-method texts, the rest of 80 to FF the one-byte text of their low seven bits. Below 07:
// 00 the close request; 01 N raw text of N % 32 + 1 bytes (malformed UTF-8 too); 02 N
// N + 1 full-width ones; 03 B a key of the one byte B; 04 N a key of N % 8 + 1 bytes; 05 makes
// the next arrival come at the next statement rather than the next wait; 06 makes it come
// together with the one after it.
class KeyStream {
 public:
  KeyStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next arrival, or nothing once the bytes are spent.
  std::optional<Arrival> next();

 private:
  std::uint8_t take() { return pos_ < size_ ? data_[pos_++] : 0; }

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
};

// The bytes that make `arrivals` (each at the next wait), the inverse of KeyStream, for writing
// readable seeds of the corpus.
std::vector<std::uint8_t> encode(const std::vector<Arrival>& arrivals);

}  // namespace fuzz
