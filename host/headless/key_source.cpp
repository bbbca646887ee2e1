// A key file read as a stream of tokens, and the keys of a run made from the command line and it.
#include "host/headless/key_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/open_flags.h"
#include "host/printable.h"

namespace headless {
namespace {

// Turns a descriptor's bytes into checked tokens, and those into the arrivals that a host asks for
// one at a time. KeyScript::next() hands out its queued keys first and pulls a token from
// KeyFile::next() only when the queue is empty; that in turn calls fill() when its block is used
// up. Problems travel the other way: the file keeps the first message and ends, and the script
// copies it and drops the file.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The byte order mark that some editors put at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1, cp = b0 & 0x1F, least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2, cp = b0 & 0x0F, least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3, cp = b0 & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // A sequence needs extra + 1 bytes from i: with E3 81 at the end, 2 <= 2 refuses it before the
    // loop could read past the text.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // `least` catches overlong forms: E0 80 80 decodes to 0, below 0x800. ED A0 80 gives the
    // surrogate 0xD800, and F4 90 80 80 gives 0x110000, past the last code point.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string printable_token(std::string_view token, std::size_t max_bytes) {
  // Bytes outside ASCII are shown as they are only when they spell UTF-8.
  const bool utf8 = valid_utf8(token);
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const auto c = static_cast<unsigned char>(token[i]);
    const bool continuation = utf8 && (c & 0xC0) == 0x80;
    // The limit is tested before a byte is added and not inside a character, so the result may run
    // a few bytes over it, besides the dots.
    if (out.size() >= max_bytes && !continuation) return out + "...";
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += token[i];
    }
  }
  return out;
}

KeyFile::KeyFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

KeyFile::~KeyFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<KeyFile> KeyFile::open(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_BINARY);
  if (fd < 0) {
    error = "cannot read " + host::printable(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  // A folder can be opened read-only on POSIX systems, so it is told apart here instead of at the
  // first read. No KeyFile owns the descriptor yet, so it has to be closed by hand.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = host::printable(path) + " is a folder, not a key file";
    return nullptr;
  }
  // The file is named in messages as a terminal may show it.
  return std::make_unique<KeyFile>(fd, host::printable(path));
}

std::string KeyFile::place() const {
  return name_ + ": line " + std::to_string(token_line_) + ", token " +
         std::to_string(token_on_line_);
}

// Emptying the block and setting the end flag make every later next() return nothing, while the
// message stays for error().
void KeyFile::fail(const std::string& problem) {
  error_ = problem;
  at_end_ = true;
  block_size_ = block_pos_ = 0;
}

bool KeyFile::fill() {
  if (at_end_) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, block_.data(), block_.size());
    if (n > 0) {
      block_size_ = static_cast<std::size_t>(n);
      block_pos_ = 0;
      if (at_start_ && std::string_view(block_.data(), block_size_).starts_with(kByteOrderMark)) {
        block_pos_ = kByteOrderMark.size();
      }
      at_start_ = false;
      return true;
    }
    // A read interrupted by a signal is neither an end nor an error, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot read " + name_ + ": " + std::strerror(errno));
    at_end_ = true;
    return false;
  }
}

std::optional<std::string> KeyFile::next() {
  std::string token;
  for (;;) {
    // The token is gathered in its own string, so it survives when fill() overwrites the block in
    // the middle of it.
    if (block_pos_ == block_size_ && !fill()) break;
    const char c = block_[block_pos_];
    if (c == '\0') {
      fail(name_ + " is not a text file: a NUL byte on line " + std::to_string(line_));
      return std::nullopt;
    }
    if (is_space(c)) {
      // The blank after a token is left for the next call, so that place() still names the token.
      if (!token.empty()) break;
      ++block_pos_;
      // Only the line feed counts, so "\r\n" is one line break.
      if (c == '\n') {
        ++line_;
        token_on_line_ = 0;
      }
      continue;
    }
    if (token.empty()) {
      token_line_ = line_;
      ++token_on_line_;
    }
    // Tested before the byte is added: a token of exactly 4096 bytes passes and the next byte
    // stops the file, which bounds memory on input without blanks.
    if (token.size() == kMaxTokenBytes) {
      fail(place() + ": a token longer than " + std::to_string(kMaxTokenBytes) + " bytes (" +
           printable_token(token, 20) + ")");
      return std::nullopt;
    }
    token += c;
    ++block_pos_;
  }
  // After a read error in mid-token the part already gathered is dropped rather than typed as
  // keys.
  if (!error_.empty() || token.empty()) return std::nullopt;
  // Checked on the whole token, because a character may be split between two blocks.
  if (!valid_utf8(token)) {
    fail(name_ + " is not a UTF-8 text file: line " + std::to_string(token_line_) + ", token " +
         std::to_string(token_on_line_) + " (" + printable_token(token) + ")");
    return std::nullopt;
  }
  return token;
}

KeyScript::KeyScript(std::vector<Arrival> keys, std::unique_ptr<KeyFile> file)
    : pending_(std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end())),
      file_(std::move(file)) {}

std::optional<Arrival> KeyScript::next() {
  while (pending_.empty() && file_ && error_.empty()) {
    const std::optional<std::string> token = file_->next();
    if (!token) {
      // The message is copied before the reset destroys its owner; at a clean end it is empty, and
      // so is the script's.
      error_ = file_->error();
      file_.reset();
      break;
    }
    std::vector<Arrival> keys;
    std::string problem;
    // place() still names this token, as next() stopped before the blank after it. Keys from
    // earlier tokens have all been handed out by now, so the run stops exactly at the bad one.
    if (!parse_script({*token}, keys, problem)) {
      error_ = file_->place() + ": " + printable_token(problem);
      file_.reset();
      break;
    }
    pending_.insert(pending_.end(), std::make_move_iterator(keys.begin()),
                    std::make_move_iterator(keys.end()));
  }
  if (pending_.empty()) return std::nullopt;
  Arrival key = std::move(pending_.front());
  pending_.pop_front();
  return key;
}

}  // namespace headless
