// The fuzzers' machinery: bytes read as keys at their moments, seeds written back as bytes, and
// checks that bite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/key_stream.h"
#include "fuzz/screen_checks.h"
#include "fuzz/sessions.h"
#include "host/headless/headless_host.h"

namespace {

using fuzz::Arrival;
using Kind = Arrival::Kind;
using When = Arrival::When;

// Drains the stream until next() gives nothing, so the result holds every arrival in order. An
// input that makes no arrival gives an empty vector. The stream reads through a pointer into
// bytes, which must stay alive until the loop ends.
std::vector<Arrival> decode(const std::vector<std::uint8_t>& bytes) {
  fuzz::KeyStream stream(bytes.data(), bytes.size());
  std::vector<Arrival> out;
  while (auto a = stream.next()) out.push_back(*a);
  return out;
}

// Each row must decode to exactly one arrival, which pins both the meaning of a byte and how many
// bytes after it are consumed.
TEST(KeyStreamTest, BytesReadAsWhatIsTyped) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    Kind kind;
    std::string text;
    When when;
  };
  // A length byte counts one less than it yields: 0x04, 2 takes the three bytes "abc", and 0x02, 2
  // gives three "１". An operand missing at the end of the input reads as zero, so a lone 0x03 is a
  // key holding one NUL. Prefixes for the moment can be stacked and the last one wins: 0x06, 0x05,
  // 0x00 is a close at the next statement.
  const Case cases[] = {
      {{'1'}, Kind::key, "1", When::next_wait},
      {{'x'}, Kind::key, "x", When::next_wait},
      {{0x0D}, Kind::key, rt::keys::kEnter, When::next_wait},
      {{0x08}, Kind::key, rt::keys::kBackspace, When::next_wait},
      {{0x1B}, Kind::key, rt::keys::kEscape, When::next_wait},
      {{0x09}, Kind::key, rt::keys::kTab, When::next_wait},
      {{0x1E}, Kind::key, rt::keys::kUp, When::next_wait},
      {{0x1D}, Kind::key, rt::keys::kLeft, When::next_wait},
      {{' '}, Kind::key, " ", When::next_wait},
      {{0xB1}, Kind::text, "１", When::next_wait},
      {{0xAE}, Kind::text, "．", When::next_wait},
      {{0xAD}, Kind::text, "－", When::next_wait},
      {{0x81}, Kind::text, "ー", When::next_wait},
      {{0x85}, Kind::text, "１２３", When::next_wait},
      {{0x8D}, Kind::text, "\r", When::next_wait},
      {{0x00}, Kind::close, "", When::next_wait},
      {{0x03, 0xFF}, Kind::key, "\xff", When::next_wait},
      {{0x03}, Kind::key, std::string(1, '\0'), When::next_wait},
      {{0x04, 2, 'a', 'b', 'c'}, Kind::key, "abc", When::next_wait},
      {{0x01, 1, 0xE3, 0x81}, Kind::text, "\xe3\x81", When::next_wait},
      {{0x02, 2}, Kind::text, "１１１", When::next_wait},
      {{0x05, '1'}, Kind::key, "1", When::next_statement},
      {{0x06, 0x05, 0x00}, Kind::close, "", When::next_statement},
      {{0x06, 0xB9}, Kind::text, "９", When::with_next},
  };
  for (const Case& c : cases) {
    const std::vector<Arrival> got = decode(c.bytes);
    // The size must be asserted before got[0] is read. It also catches operand bytes left over and
    // read again as arrivals of their own.
    ASSERT_EQ(got.size(), 1u) << c.text;
    EXPECT_EQ(got[0].kind, c.kind) << c.text;
    EXPECT_EQ(got[0].text, c.text);
    EXPECT_EQ(got[0].when, c.when) << c.text;
  }
  // No bytes, or only prefixes with nothing after them, end the stream without an arrival.
  EXPECT_TRUE(decode({}).empty());
  EXPECT_TRUE(decode({0x05, 0x06}).empty());
}

// Takes script tokens to arrivals, then through encode and back through decode. Kind and text must
// survive, or a seed would play other keys than the ones it was written from.
TEST(KeyStreamTest, SeedsEncodeBackToTheirKeys) {
  std::vector<headless::Arrival> keys;
  std::string error;
  ASSERT_TRUE(headless::parse_script(
      {"4", "{Enter}", "{BS}", "{Esc}", "{Tab}", "{Space}", "{Up}", "{Down}", "{Left}", "{Right}",
       "{Close}", "１２．５－", "あ", "漢字は数ではない", "1.5"},
      keys, error));
  std::vector<Arrival> arrivals;
  for (const headless::Arrival& k : keys) {
    Arrival a;
    // The two Kind enums are separate types, so they are mapped by name; what is neither key nor
    // text becomes a close.
    a.kind = k.kind == headless::Arrival::Kind::key    ? Kind::key
             : k.kind == headless::Arrival::Kind::text ? Kind::text
                                                       : Kind::close;
    a.text = k.text;
    arrivals.push_back(a);
  }
  // As a bare byte 0x81 reads as the text "ー", so the encoder has to mark this one as a key.
  arrivals.push_back({Kind::key, "\x81", When::next_wait});
  arrivals.push_back({Kind::key, "two bytes or more", When::next_wait});
  arrivals.push_back({Kind::text, std::string(40, 'z') + "あ", When::next_wait});
  const std::vector<Arrival> back = decode(fuzz::encode(arrivals));
  std::vector<Arrival> expected = arrivals;
  // A key text longer than eight bytes and a text longer than 32 come back in pieces.
  expected.erase(expected.end() - 2, expected.end());
  // The 17 bytes of the key come back as 8 + 8 + 1.
  expected.push_back({Kind::key, "two byte", When::next_wait});
  expected.push_back({Kind::key, "s or mor", When::next_wait});
  expected.push_back({Kind::key, "e", When::next_wait});
  // Forty "z" and the three bytes of "あ" make 43 bytes, which come back as 32 + 11 with the last
  // character whole.
  expected.push_back({Kind::text, std::string(32, 'z'), When::next_wait});
  expected.push_back({Kind::text, std::string(8, 'z') + "あ", When::next_wait});
  // Equal sizes are needed before the loop indexes both lists. The loop leaves the moments
  // uncompared.
  ASSERT_EQ(back.size(), expected.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].kind, expected[i].kind) << i;
    EXPECT_EQ(back[i].text, expected[i].text) << i;
  }
}

TEST(HeadlessHostTest, EachArrivalComesAtItsMoment) {
  // "1" at the next statement, "2" at the next wait; then "3" bringing "4", which brings "5";
  // "6" at the wait after.
  const std::vector<std::uint8_t> bytes = {0x05, '1', '2', 0x06, '3', 0x06, '4', '5', '6'};
  fuzz::KeyStream stream(bytes.data(), bytes.size());
  // The host pulls arrivals through this callback, which refers to the stream, so the stream is
  // declared first and outlives the host.
  headless::HeadlessHost host([&stream] { return stream.next(); }, 0.0);
  host.set_timed(true);
  rt::Input input;
  // Empties the queue and joins the texts, so each check sees only what the pump just before it
  // delivered.
  const auto taken = [&] {
    std::string keys;
    while (auto e = input.pop()) keys += e->text;
    return keys;
  };
  std::vector<rt::Wait> seen;
  host.set_hand_over_observer([&](rt::Wait wait, const rt::Input&) { seen.push_back(wait); });
  EXPECT_TRUE(host.pump(rt::Wait::none, input, -1));
  EXPECT_EQ(taken(), "1");
  EXPECT_TRUE(host.pump(rt::Wait::none, input, -1));
  // "2" is due at a wait, so a second statement without one must leave it in the stream.
  EXPECT_EQ(taken(), "");
  EXPECT_TRUE(host.pump(rt::Wait::key, input, -1));
  EXPECT_EQ(taken(), "2");
  EXPECT_TRUE(host.pump(rt::Wait::line, input, rt::Runtime::kBlinkMs));
  EXPECT_EQ(taken(), "345");
  EXPECT_TRUE(host.pump(rt::Wait::key, input, -1));
  EXPECT_EQ(taken(), "6");
  // With the keys used up, a pump that does not wait still succeeds; only a real wait throws.
  EXPECT_TRUE(host.pump(rt::Wait::none, input, -1));
  EXPECT_THROW(host.pump(rt::Wait::key, input, -1), headless::KeysExhausted);
  // Running out of keys is reported by the exception and does not count as a close.
  EXPECT_FALSE(host.close_sent());
  using W = rt::Wait;
  // The observer runs at each of the seven pumps, the throwing one included. Three of them were
  // Wait::none, which leaves the four that waits() counts.
  EXPECT_EQ(seen, (std::vector<W>{W::none, W::none, W::key, W::line, W::key, W::none, W::key}));
  EXPECT_EQ(host.waits(), 4u);
}

TEST(ScreenChecksTest, AClippedDrawingIsFound) {
  rt::Screen fine;
  // The corners are inclusive, so this fills the whole picture up to its last column and row and
  // must raise no complaint.
  fine.fill_rect(0, 0, rt::kWidthPx - 1, rt::kHeightPx - 1, 3);
  fine.write_text("\x8a\xbf", 7);  // a two-byte character, whole
  EXPECT_EQ(fuzz::screen_problem(fine), "");

  rt::Screen clipped;
  // Columns -4 to -1 fall outside while 0 to 3 are visible; a drawing that is only partly outside
  // must still be reported.
  clipped.fill_rect(-4, 10, 3, 12, 5);
  EXPECT_EQ(fuzz::screen_problem(clipped), "a drawing reached outside the picture");
  rt::Screen dot;
  // A single dot one column past the right edge, with nothing of it inside.
  dot.fill_rect(rt::kWidthPx, 0, rt::kWidthPx, 0, 5);
  EXPECT_EQ(fuzz::screen_problem(dot), "a drawing reached outside the picture");
}

TEST(NumberTextTest, TheParserAgreesWithTheGrammar) {
  // Numbers and non-numbers stand together without expected values, because the check only reports
  // a disagreement. 3.4e38 and 3.5e38 lie on either side of the largest float, about 3.403e38.
  const char* texts[] = {
      "12",   " 1.5 ",  "-.5",    "5.",    "+3",    "1d3",
      "2E-3", "3.4e38", "3.5e38", "-1e39", "1e-50", "",
      "   ",  ".",      "-",      "1e",    "1e+",   "1 2",
      "inf",  "nan",    "0x10",   "1,5",   "３",    "00000000000000000000000000000000000001"};
  for (const char* t : texts) EXPECT_EQ(fuzz::check_number_text(t), "") << t;
}

TEST(SessionTest, ScriptedSessionsHoldEveryCheck) {
  // The second entry is split after \x05 because a hex escape swallows every hex digit that
  // follows, here the "3". The last one needs its explicit length, or the string would end before
  // the NUL.
  const std::string keys[] = {
      "1 2\rxxxx1",  // a whole run at level 1, ended by "1"
      "4\x05"
      "3\r\x06x\x06xxx9",       // keys between statements and together
      std::string("2\x00", 2),  // closed at the count prompt
  };
  for (const std::string& k : keys) {
    // The length comes from size(), so a NUL inside the keys is played too. An empty result means
    // that no check failed.
    EXPECT_EQ(fuzz::play_keys(reinterpret_cast<const std::uint8_t*>(k.data()), k.size()), "") << k;
  }
  // The first piece is kept apart so that \x03 does not absorb the digits "99" into its escape.
  const std::string line = std::string("\x4f\x18\x03", 3) + "99\r\xb1\xae\xb5\r1e99\r";
  EXPECT_EQ(fuzz::play_line(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), "");
}

}  // namespace
