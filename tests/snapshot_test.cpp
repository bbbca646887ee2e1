// The replay tool's JSON of a wait: its rows are the text rows exactly, escaped, whatever bytes
// the cells hold.
#include "host/headless/snapshot.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/random.h"

namespace {

// The JSON a wait's rows must have: each row_text, as a JSON string.
std::string expected_rows(const rt::TextLayer& text) {
  std::string out = "\"rows\": [";
  for (int row = 0; row < rt::kRows; ++row) {
    if (row) out += ", ";
    out += headless::json_string(headless::row_text(text, row));
  }
  return out + "]";
}

TEST(SnapshotTest, RowsAreTheTextRowsEscaped) {
  rt::Random random;
  random.seed(3);
  // Layers of random bytes and parts: lead and trail bytes in and out of place, undecodable
  // pairs, quotes, backslashes (0x5C) and control bytes.
  for (int round = 0; round < 200; ++round) {
    rt::TextLayer text{};
    for (rt::TextCell& c : text) {
      const std::uint32_t r = random.next_u32();
      const std::uint8_t byte = static_cast<std::uint8_t>(r);
      c.byte =
          (r >> 8) % 4 == 0 ? static_cast<std::uint8_t>("\"\\ a\x82\x88"[(r >> 10) % 6]) : byte;
      c.part = static_cast<rt::CellPart>((r >> 16) % 3);
      c.written = (r >> 18) % 2 == 0;
      c.color = static_cast<std::uint8_t>((r >> 20) % 16);
    }
    const std::string json = headless::wait_json(1, rt::Wait::key, 0, text, false);
    const std::string rows = expected_rows(text);
    ASSERT_NE(json.find(rows), std::string::npos) << "round " << round;
  }
}

}  // namespace
