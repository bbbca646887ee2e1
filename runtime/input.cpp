// The bounded key queue: a burst of more than kCapacity keys drops the rest, as a keyboard
// buffer does, so that no amount of typing ahead can grow memory.
#include "runtime/input.h"

#include <utility>

namespace rt {

bool Input::push(InputEvent event) {
  if (event.text.empty() || count_ >= kCapacity) return false;
  ring_[(first_ + count_) % kCapacity] = std::move(event);
  ++count_;
  return true;
}

bool Input::push_key(std::string text) {
  return push(InputEvent{InputEvent::Kind::key, std::move(text)});
}

bool Input::push_text(std::string utf8) {
  if (utf8.size() > kMaxTextBytes) {
    // Back to the start of the character that the cut would split (0b10xxxxxx continues one; a
    // UTF-8 character has at most three such bytes).
    std::size_t keep = kMaxTextBytes;
    while (keep > kMaxTextBytes - 3 && (static_cast<unsigned char>(utf8[keep]) & 0xC0) == 0x80) {
      --keep;
    }
    utf8.resize(keep);
    utf8.shrink_to_fit();
  }
  return push(InputEvent{InputEvent::Kind::text, std::move(utf8)});
}

std::optional<InputEvent> Input::pop() {
  if (count_ == 0) return std::nullopt;
  // The slot is left empty, so that a long pasted text does not stay behind in it.
  InputEvent event = std::exchange(ring_[first_], InputEvent{});
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return event;
}

void Input::clear() {
  ring_.fill(InputEvent{});
  first_ = 0;
  count_ = 0;
}

}  // namespace rt
