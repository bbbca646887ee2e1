// Where a replay's keys come from: the command line's tokens, then a key file read once, front to
// back, a block at a time as the drill asks for keys. The file may be a regular file, a pipe, a
// FIFO or standard input; memory stays bounded whatever it holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_host.h"

namespace headless {

// The longest token a key file may hold, in bytes; a longer one is refused.
inline constexpr std::size_t kMaxTokenBytes = 4096;

// The tokens of a key file: runs of bytes between white space (blank, tab, line breaks, form feed,
// vertical tab). The file must be UTF-8 text: a NUL byte or a malformed sequence stops it.
class KeyFile {
 public:
  // Reads from an open descriptor, which the reader then owns; `name` heads its messages.
  KeyFile(int fd, std::string name);
  ~KeyFile();
  KeyFile(const KeyFile&) = delete;
  KeyFile& operator=(const KeyFile&) = delete;

  // Opens `path` for reading; nullptr, with `error` set, when it cannot be opened or is a folder.
  static std::unique_ptr<KeyFile> open(const std::string& path, std::string& error);

  // The next token; nothing at the end of the file or at a problem, which error() then names.
  std::optional<std::string> next();
  // What stopped the file, with its place; empty at a clean end.
  const std::string& error() const { return error_; }
  // Where the token last returned starts, "F: line 3, token 2" (the second on line 3).
  std::string place() const;
  // The name given at opening.
  const std::string& name() const { return name_; }

 private:
  bool fill();
  void fail(const std::string& problem);

  int fd_ = -1;
  std::string name_;
  std::array<char, 65536> block_{};
  std::size_t block_size_ = 0;
  std::size_t block_pos_ = 0;
  bool at_end_ = false;
  bool at_start_ = true;
  std::uint64_t line_ = 1;
  std::uint64_t token_on_line_ = 0;
  std::uint64_t token_line_ = 1;
  std::string error_;
};

// True when `text` is well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
bool valid_utf8(std::string_view text);

// A token made safe to print in a message: control bytes, and every byte outside ASCII unless the
// token is UTF-8, as \xNN; cut after about `max_bytes`, at a character's end, with "...".
std::string printable_token(std::string_view token, std::size_t max_bytes = 60);

// The keys of a run: those of the command line first, then those of the key file as they are
// asked for. A bad token in the file stops the keys there, and error() says which and where.
class KeyScript {
 public:
  explicit KeyScript(std::vector<Arrival> keys, std::unique_ptr<KeyFile> file = nullptr);

  // The next key; nothing when the keys are spent or stopped.
  std::optional<Arrival> next();
  // Why the keys stopped early: a bad token or an unreadable file; empty otherwise.
  const std::string& error() const { return error_; }

 private:
  std::deque<Arrival> pending_;
  std::unique_ptr<KeyFile> file_;
  std::string error_;
};

}  // namespace headless
