// The bounded key queue: a burst of more than kCapacity keys drops the rest, as a keyboard
// buffer does, so that no amount of typing ahead can grow memory.
#include "runtime/input.h"

#include <utility>

namespace rt {

bool Input::push(InputEvent event) {
  if (event.text.empty() || queue_.size() >= kCapacity) return false;
  queue_.push_back(std::move(event));
  return true;
}

bool Input::push_key(std::string text) {
  return push(InputEvent{InputEvent::Kind::key, std::move(text)});
}

bool Input::push_text(std::string utf8) {
  return push(InputEvent{InputEvent::Kind::text, std::move(utf8)});
}

std::optional<InputEvent> Input::pop() {
  if (queue_.empty()) return std::nullopt;
  InputEvent event = std::move(queue_.front());
  queue_.pop_front();
  return event;
}

}  // namespace rt
