// Key presses and typed text from SDL, turned into the runtime's keys.
#include "host/desktop/keyboard.h"

#include <SDL_syswm.h>

#include <utility>

namespace desktop {
namespace {

// Keys whose text does not depend on the keyboard layout: Enter, Backspace, Escape, Tab, the
// arrows, and the keypad, which gives its digits and signs whatever NumLock says.
std::string fixed_key_text(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    return std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_KP_1)));
  }
  switch (code) {
    case SDL_SCANCODE_KP_0:
      return "0";
    case SDL_SCANCODE_KP_PERIOD:
      return ".";
    case SDL_SCANCODE_KP_PLUS:
      return "+";
    case SDL_SCANCODE_KP_MINUS:
      return "-";
    case SDL_SCANCODE_KP_MULTIPLY:
      return "*";
    case SDL_SCANCODE_KP_DIVIDE:
      return "/";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return rt::keys::kEnter;
    case SDL_SCANCODE_BACKSPACE:
      return rt::keys::kBackspace;
    case SDL_SCANCODE_ESCAPE:
      return rt::keys::kEscape;
    case SDL_SCANCODE_TAB:
      return rt::keys::kTab;
    case SDL_SCANCODE_RIGHT:
      return rt::keys::kRight;
    case SDL_SCANCODE_LEFT:
      return rt::keys::kLeft;
    case SDL_SCANCODE_UP:
      return rt::keys::kUp;
    case SDL_SCANCODE_DOWN:
      return rt::keys::kDown;
    default:
      return {};
  }
}

}  // namespace

std::string poll_key_text(const SDL_Keysym& key) {
  // A press with Ctrl, Alt or a system key held is a shortcut, not an answer.
  if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return {};
  // The main-row digits by their place: "1" is the key left of "2" on every layout, so a
  // layout that needs Shift for digits still answers the menu with one key.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
    return std::string(1, static_cast<char>('1' + (key.scancode - SDL_SCANCODE_1)));
  }
  if (key.scancode == SDL_SCANCODE_0) return "0";
  if (std::string text = fixed_key_text(key.scancode); !text.empty()) return text;
  const SDL_Keycode sym = key.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    const bool shifted = (key.mod & KMOD_SHIFT) != 0;
    const bool caps = (key.mod & KMOD_CAPS) != 0;
    const char base = shifted != caps ? 'A' : 'a';
    return std::string(1, static_cast<char>(base + (sym - SDLK_a)));
  }
  if (sym >= 0x20 && sym < 0x7F) return std::string(1, static_cast<char>(sym));
  return {};
}

std::string line_key_text(const SDL_Keysym& key) {
  return fixed_key_text(key.scancode);
}

bool is_fullscreen_key(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_F11) return true;
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (key.mod & KMOD_ALT) != 0;
}

void KeyFeed::note_system_event(const SDL_SysWMmsg* message) {
#ifdef SDL_VIDEO_DRIVER_X11
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message->msg.x11.event;
  if (event.type != KeyPress && event.type != KeyRelease) return;
  const std::size_t code = event.xkey.keycode;
  if (code >= x_key_down_.size()) return;
  if (event.type == KeyPress) x_press_found_key_up_ = !x_key_down_[code];
  x_key_down_[code] = event.type == KeyPress;
#else
  (void)message;
#endif
}

void KeyFeed::add(const SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT) {
    note_system_event(event.syswm.msg);
    return;
  }
  // SDL reports each X press right after the window system's own event for it.
  const bool found_key_up = event.type == SDL_KEYDOWN && x_press_found_key_up_;
  if (event.type == SDL_KEYDOWN) x_press_found_key_up_ = false;
  if (pending_.size() >= kMaxPending) return;
  Arrival arrival;
  switch (event.type) {
    case SDL_KEYDOWN:
      arrival.kind = Arrival::Kind::press;
      arrival.key = event.key.keysym;
      arrival.repeat = event.key.repeat != 0 && !found_key_up;
      arrival.untyped = SDL_IsTextInputActive() == SDL_FALSE;
      break;
    case SDL_KEYUP:
      // Kept only to mark where one keystroke ends, so that text arriving later on its own (from
      // an input method) is never taken for the typed text of an earlier press.
      if (!pending_.empty() && pending_.back().kind == Arrival::Kind::release) return;
      arrival.kind = Arrival::Kind::release;
      break;
    case SDL_TEXTINPUT:
      arrival.kind = Arrival::Kind::text;
      arrival.text = event.text.text;
      if (arrival.text.empty()) return;
      break;
    default:
      return;
  }
  pending_.push_back(std::move(arrival));
}

Delivery KeyFeed::deliver(KeyMode mode, rt::Input& input) {
  Delivery delivery;
  while (!pending_.empty() && input.size() < rt::Input::kCapacity) {
    Arrival first = std::move(pending_.front());
    pending_.pop_front();
    if (first.kind == Arrival::Kind::release) continue;
    if (first.kind == Arrival::Kind::text) {
      // Text without a press of its own comes from an input method: only the line input takes
      // it, and a key poll lets it pass.
      if (mode == KeyMode::line && input.push_text(std::move(first.text))) ++delivery.keys;
      continue;
    }
    // A press; the text it typed, if any, is the next arrival.
    std::string typed;
    if (!pending_.empty() && pending_.front().kind == Arrival::Kind::text) {
      typed = std::move(pending_.front().text);
      pending_.pop_front();
    }
    if (first.repeat) continue;
    if (is_fullscreen_key(first.key)) {
      ++delivery.fullscreen_toggles;
      continue;
    }
    if (mode == KeyMode::poll) {
      // One key a poll: the drill may read the next one with the line input.
      std::string text = poll_key_text(first.key);
      if (!text.empty() && input.push_key(std::move(text))) {
        ++delivery.keys;
        break;
      }
      continue;
    }
    // A key typed ahead during a key poll, with text input off, types what its key text says.
    if (typed.empty() && first.untyped) {
      std::string text = poll_key_text(first.key);
      if (text.size() == 1 && text[0] >= 0x20 && text[0] < 0x7F) typed = std::move(text);
    }
    if (!typed.empty()) {
      if (input.push_text(std::move(typed))) ++delivery.keys;
      continue;
    }
    std::string text = line_key_text(first.key);
    if (text.empty()) continue;
    const bool enter = text == rt::keys::kEnter;
    if (input.push_key(std::move(text))) ++delivery.keys;
    // Enter ends the line; what was typed after it belongs to the drill's next wait.
    if (enter) break;
  }
  return delivery;
}

}  // namespace desktop
