// The keyboard as the runtime sees it: a short queue of key presses and typed text, and the
// window's close request.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace rt {

// Texts of the keys that are not printable characters.
namespace keys {
inline constexpr char kEnter[] = "\r";
inline constexpr char kBackspace[] = "\b";
inline constexpr char kEscape[] = "\x1b";
inline constexpr char kTab[] = "\t";
inline constexpr char kRight[] = "\x1c";
inline constexpr char kLeft[] = "\x1d";
inline constexpr char kUp[] = "\x1e";
inline constexpr char kDown[] = "\x1f";
}  // namespace keys

// One arrival: a key press with its key text, or text from an input method (UTF-8), which only
// the line input takes.
struct InputEvent {
  enum class Kind { key, text };
  Kind kind = Kind::key;
  std::string text;
};

// Bounded queue between the host, which adds, and the runtime, which takes.
class Input {
 public:
  static constexpr std::size_t kCapacity = 16;
  // The most bytes of one typed text that are kept: far more than any field holds (12 columns of
  // four-byte characters), so that a paste of megabytes costs no more than a short one.
  static constexpr std::size_t kMaxTextBytes = 256;

  // Adds a key press with its text ("1", "\r", ...). Returns false when the queue is full or the
  // text is empty; the key is then dropped.
  bool push_key(std::string text);
  // Adds text typed through an input method or pasted, cut to kMaxTextBytes at a character's
  // boundary. Returns false when the queue is full or the text is empty.
  bool push_text(std::string utf8);
  // Takes the oldest arrival.
  std::optional<InputEvent> pop();
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  // Drops everything queued.
  void clear();

  // The window's close button: the program ends at its next statement or wait.
  void request_close() { close_requested_ = true; }
  bool close_requested() const { return close_requested_; }

 private:
  bool push(InputEvent event);

  // The arrivals in a ring: the oldest at first_, then count_ of them, wrapping at the end.
  std::array<InputEvent, kCapacity> ring_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool close_requested_ = false;
};

}  // namespace rt
