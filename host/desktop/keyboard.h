// The keyboard as the drill sees it: SDL's key presses and typed text turned into the runtime's
// keys, in the way the drill is waiting. No window or device is touched here, so every rule can
// be checked on made-up events.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "runtime/input.h"

namespace desktop {

// How the drill waits for the keyboard.
enum class KeyMode {
  poll,  // a key poll: each press gives its key text, whatever an input method makes of it
  line,  // the line input: characters come as typed text, Enter and Backspace as keys
};

// The key text of one press for a key poll, or "" for a key without one (Shift alone, F5, a
// press with Ctrl or Alt held). Digits come from the key's place, so the main row and the keypad
// give "0" to "9" whatever NumLock, CapsLock and Shift say.
std::string poll_key_text(const SDL_Keysym& key);

// The key text of a press in the line input that brings no typed text with it: Enter, Backspace,
// Escape, Tab, the arrows, and the keypad's digits and signs (which type nothing with NumLock
// off); "" for any other key.
std::string line_key_text(const SDL_Keysym& key);

// True for the keys that switch full screen on and off: F11 and Alt+Enter.
bool is_fullscreen_key(const SDL_Keysym& key);

// What one delivery did besides filling the input.
struct Delivery {
  int keys = 0;                // key presses and texts handed to the input
  int fullscreen_toggles = 0;  // F11 or Alt+Enter pressed
};

// Keeps the keyboard's events in arrival order until the drill waits for them. SDL reports a
// typing key twice, as a press and, right after it, as its typed text; the two are taken as one
// keystroke and handed over once, as a key for a key poll and as text for the line input.
class KeyFeed {
 public:
  // The most events kept; a burst beyond this, far more than anyone types ahead, is dropped.
  static constexpr std::size_t kMaxPending = 128;

  // Keeps a key press, key release or typed text, and learns from the window system's own key
  // events (SDL_SYSWMEVENT) which presses SDL marks as auto-repeat wrongly; other events are
  // ignored.
  void add(const SDL_Event& event);

  // Hands kept keystrokes to `input` for the wait described by `mode`: one key for a key poll;
  // for the line input, everything up to and including Enter. Auto-repeated presses are dropped.
  // Stops while `input` is full, so nothing is lost.
  Delivery deliver(KeyMode mode, rt::Input& input);

  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }

 private:
  struct Arrival {
    enum class Kind { press, release, text };
    Kind kind = Kind::press;
    SDL_Keysym key{};
    bool repeat = false;
    bool untyped = false;  // a press while text input was off, which so brought no text
    std::string text;      // UTF-8 of a typed text
  };

  // Reads a key press or release as the window system reported it.
  void note_system_event(const SDL_SysWMmsg* message);

  std::deque<Arrival> pending_;
  // On X11, SDL takes a key's release for auto-repeat when a press of the same key within 2 ms
  // is among the events it has read, even behind other keys: it drops the release and marks
  // that press as a repeat. Keys typed at once ("1" "1", or Enter "1" Enter) arrive just so,
  // and so do a busy program's. The server's own auto-repeat sends presses without releases,
  // so a press that finds its key up by the server's events is a new one.
  std::array<bool, 256> x_key_down_{};  // each X key code: down by the server's events
  bool x_press_found_key_up_ = false;   // the last X press, for the SDL press after it
};

}  // namespace desktop
