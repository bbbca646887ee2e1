// The key file as a stream of tokens, and the keys of a run made of the command line and a file:
// tokens and their places, the refusals, and the checks of UTF-8.
#include "host/headless/key_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A key file whose bytes come through a pipe, written by a thread so that any length fits.
class PipedFile {
 public:
  // The reading end goes to the KeyFile and the writing end to the thread. A pipe holds a limited
  // amount, so writing a long input here, before anyone reads, would block for good.
  explicit PipedFile(std::string bytes) {
    // A reader that stops early closes its end: the writer then sees an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    // A constructor returns no value, so a failed pipe is reported by throwing, which ends the
    // test.
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    // The name "keys" is what the expected places and error messages begin with.
    file_ = std::make_unique<headless::KeyFile>(fds[0], "keys");
    // The thread owns its copy of the bytes, since the constructor's parameter is gone before the
    // writing ends.
    writer_ = std::thread([fd = fds[1], bytes = std::move(bytes)] {
      // One write may accept only part of the bytes, so the loop goes on from where the last one
      // stopped.
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;  // the reader stopped early
        done += static_cast<std::size_t>(n);
      }
      // Closing the writing end is what gives the reader its end of file; without it the reader
      // would wait for more bytes forever.
      close(fd);
    });
  }
  // After take() the reset has nothing to close. The new owner must then be destroyed before this
  // object, or the join could wait on a writer that is still blocked.
  ~PipedFile() {
    file_.reset();  // closes the reading end, so that a blocked writer gives up
    writer_.join();
  }
  headless::KeyFile& file() { return *file_; }
  // Hands over the reader and leaves file_ null, so file() must not be called afterwards.
  std::unique_ptr<headless::KeyFile> take() { return std::move(file_); }

 private:
  std::unique_ptr<headless::KeyFile> file_;
  std::thread writer_;
};

// tokens and places run in parallel, one place for each token. An empty error means the file was
// read to its end.
struct Read {
  std::vector<std::string> tokens;
  std::vector<std::string> places;
  std::string error;
};

Read read_tokens(const std::string& bytes) {
  PipedFile piped(bytes);
  Read r;
  while (const std::optional<std::string> token = piped.file().next()) {
    r.tokens.push_back(*token);
    // The place is that of the token just returned, so it is asked for before the next call to
    // next().
    r.places.push_back(piped.file().place());
  }
  // next() returns nothing both at the end and at a refusal; only error() tells the two apart.
  r.error = piped.file().error();
  return r;
}

TEST(KeyFileTest, TokensAndTheirPlaces) {
  const struct {
    std::string bytes;
    std::vector<std::string> tokens;
    std::vector<std::string> places;
  } cases[] = {
      {"", {}, {}},
      {" \t\r\n\f\v", {}, {}},
      {"1", {"1"}, {"keys: line 1, token 1"}},
      {"1 2\n{Enter}",
       {"1", "2", "{Enter}"},
       {"keys: line 1, token 1", "keys: line 1, token 2", "keys: line 2, token 1"}},
      {"\n\n  x\t y \r\n", {"x", "y"}, {"keys: line 3, token 1", "keys: line 3, token 2"}},
      {"\xEF\xBB\xBF"
       "1 ２",
       {"1", "２"},
       {"keys: line 1, token 1", "keys: line 1, token 2"}},
      {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}, {"keys: line 1, token 1"}},  // only at the start
      {std::string(4096, '5'), {std::string(4096, '5')}, {"keys: line 1, token 1"}},
  };
  for (const auto& c : cases) {
    const Read r = read_tokens(c.bytes);
    EXPECT_EQ(r.tokens, c.tokens) << c.bytes.substr(0, 40);
    EXPECT_EQ(r.places, c.places) << c.bytes.substr(0, 40);
    EXPECT_EQ(r.error, "") << c.bytes.substr(0, 40);
  }
}

TEST(KeyFileTest, TokensAcrossManyBlocks) {
  // Tokens of every length up to the longest, so that block edges fall inside many of them.
  std::string bytes;
  for (std::size_t n = 1; n <= headless::kMaxTokenBytes; n += 37)
    bytes += std::string(n, 'x') + ' ';
  const Read r = read_tokens(bytes);
  ASSERT_EQ(r.error, "");
  // With a limit of 4096 bytes this is 4095 / 37 + 1 = 111 tokens, of 1, 38, 75 and so on up to
  // 4071 bytes.
  ASSERT_EQ(r.tokens.size(), (headless::kMaxTokenBytes - 1) / 37 + 1);
  for (std::size_t i = 0; i < r.tokens.size(); ++i) EXPECT_EQ(r.tokens[i].size(), 1 + 37 * i);
}

TEST(KeyFileTest, WhatStopsAFile) {
  // tokens_before counts what was handed out before the refusal. The "3" that touches the NUL is
  // not among them, so the first row gives 2. The lengths passed to std::string keep the NUL bytes
  // in the input.
  const struct {
    std::string bytes;
    std::size_t tokens_before;
    std::string error;
  } cases[] = {
      {std::string("1 2\n3\0 4", 8), 2, "keys is not a text file: a NUL byte on line 2"},
      {std::string(1 << 20, '\0'), 0, "keys is not a text file: a NUL byte on line 1"},
      {"1\n\n x y \xff", 3, "keys is not a UTF-8 text file: line 3, token 3 (\\xff)"},
      {"caf\xc3", 0, "keys is not a UTF-8 text file: line 1, token 1 (caf\\xc3)"},
      {"\xed\xa0\x80", 0, "keys is not a UTF-8 text file: line 1, token 1 (\\xed\\xa0\\x80)"},
      {"1 " + std::string(4097, '7'), 1,
       "keys: line 1, token 2: a token longer than 4096 bytes (77777777777777777777...)"},
      {std::string(50 << 20, 'a'), 0,
       "keys: line 1, token 1: a token longer than 4096 bytes (aaaaaaaaaaaaaaaaaaaa...)"},
  };
  for (const auto& c : cases) {
    // The longest rows are refused near their start; the pipe is then closed with most of the
    // input unwritten, and the writer's failed write ends its thread.
    const Read r = read_tokens(c.bytes);
    EXPECT_EQ(r.tokens.size(), c.tokens_before) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(KeyFileTest, OpenRefusesFoldersAndMissingFiles) {
  std::string error;
  // On POSIX a folder can be opened for reading without an error, so it needs a refusal of its
  // own. The same string serves both calls, so the second must replace the first message.
  EXPECT_EQ(headless::KeyFile::open("/", error), nullptr);
  EXPECT_EQ(error, "/ is a folder, not a key file");
  EXPECT_EQ(headless::KeyFile::open("/nonexistent/keys", error), nullptr);
  EXPECT_EQ(error, "cannot read /nonexistent/keys: No such file or directory");
}

TEST(KeyFileTest, Utf8Checks) {
  // The rows sit at the edges of the encoding: F4 8F BF BF is the last code point and F4 90 80 80
  // the one after it. E0 80 AF is "/" stretched to three bytes, and E3 81 is a character without
  // its third byte, both at the end and before a "b".
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"", true},
      {"abc", true},
      {"１２３", true},
      {"😀", true},
      {"\xc3\xa9", true},
      {"\xf4\x8f\xbf\xbf", true},  // U+10FFFF, the last code point
      {"\xc3", false},
      {"\x80", false},
      {"\xc0\xaf", false},  // overlong "/"
      {"\xe0\x80\xaf", false},
      {"\xed\xa0\x80", false},  // a surrogate
      {"\xf4\x90\x80\x80", false},
      {"\xf8\x88\x80\x80\x80", false},
      {"\xe3\x81", false},
      {"a\xe3\x81"
       "b",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(headless::valid_utf8(c.text), c.valid) << c.text;
}

TEST(KeyFileTest, PrintableTokens) {
  // Control characters and bytes that are not UTF-8 come out as \x and two digits. The limit may
  // be passed to finish a character: in "１２３" the fourth byte lies inside "２", so six bytes are
  // kept.
  const struct {
    std::string token;
    std::size_t max_bytes;
    std::string want;
  } cases[] = {
      {"{Foo}", 60, "{Foo}"},
      {"a\x1b"
       "b\x7f",
       60, "a\\x1bb\\x7f"},
      {"２３", 60, "２３"},
      {"\xe9t\xe9", 60, "\\xe9t\\xe9"},
      {"abcdef", 3, "abc..."},
      {"１２３", 4, "１２..."},  // a character is never cut
  };
  for (const auto& c : cases) EXPECT_EQ(headless::printable_token(c.token, c.max_bytes), c.want);
}

TEST(KeyScriptTest, ArgumentsFirstThenTheFileAsAsked) {
  // Declared before the script, which takes the reader, so the script goes first at the end of the
  // test and the writer can be joined.
  PipedFile piped("{Enter}\n\n３x {Close}\n");
  std::vector<headless::Arrival> first;
  std::string error;
  ASSERT_TRUE(headless::parse_script({"1", "{Esc}"}, first, error));
  headless::KeyScript script(std::move(first), piped.take());
  using Kind = headless::Arrival::Kind;
  // The two arguments give two arrivals and the three tokens of the file four, because "３x" splits
  // into a text and a key.
  const std::vector<std::pair<Kind, std::string>> want = {{Kind::key, "1"},  {Kind::key, "\x1b"},
                                                          {Kind::key, "\r"}, {Kind::text, "３"},
                                                          {Kind::key, "x"},  {Kind::close, ""}};
  for (const auto& [kind, text] : want) {
    const std::optional<headless::Arrival> key = script.next();
    ASSERT_TRUE(key) << text;
    EXPECT_EQ(key->kind, kind) << text;
    EXPECT_EQ(key->text, text);
  }
  // The end of the keys and a refusal both look like this, so the empty error has to confirm that
  // it was the end.
  EXPECT_FALSE(script.next());
  EXPECT_EQ(script.error(), "");
}

TEST(KeyScriptTest, ABadTokenStopsTheKeysWithItsPlace) {
  PipedFile piped("1 2\n{Enter} {Nope} 3\n");
  headless::KeyScript script({}, piped.take());
  int keys = 0;
  while (script.next()) ++keys;
  // "1", "2" and {Enter} are delivered before the bad token; the "3" after it never arrives.
  EXPECT_EQ(keys, 3);
  EXPECT_EQ(script.error(), "keys: line 2, token 2: unknown key {Nope}");
  EXPECT_FALSE(script.next());  // and stays stopped
}

}  // namespace
