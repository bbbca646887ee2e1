// The desktop's key translation, on made-up SDL events: which key texts a press gives, and how
// presses and typed text reach a key poll and the line input, neither lost nor doubled.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "host/desktop/keyboard.h"

// After GoogleTest, whose names the X11 headers' macros (None, Bool) would otherwise replace.
#include <SDL_syswm.h>

namespace {

using desktop::KeyFeed;
using desktop::KeyMode;

// Value-initialisation zeroes the fields not set here. `sym` takes any key code, so a case can
// pair a digit's place on the keyboard with another layout's symbol, such as 0xE9 on the main-row
// 2.
SDL_Keysym keysym(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = code;
  key.sym = sym;
  key.mod = mod;
  return key;
}

// With the default time, every press built without `at_ms` carries the same timestamp, 1000. Cases
// where time or auto-repeat matters pass both `repeat` and `at_ms` themselves.
SDL_Event press(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false,
                Uint32 at_ms = 1000) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.timestamp = at_ms;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym = keysym(code, sym, mod);
  return event;
}

// Built from a press, so it keeps that press's default timestamp and has no modifiers; only the
// type and the state change.
SDL_Event release(SDL_Scancode code, SDL_Keycode sym) {
  SDL_Event event = press(code, sym);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return event;
}

// The text is copied into the event's own fixed buffer, cut to fit and always terminated, so the
// caller's string need not outlive the call.
SDL_Event text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
  return event;
}

// One keystroke as SDL reports it on X11: the press, the text it typed (if any), the release.
std::vector<SDL_Event> stroke(SDL_Scancode code, SDL_Keycode sym, const char* typed,
                              Uint16 mod = KMOD_NONE) {
  std::vector<SDL_Event> events{press(code, sym, mod)};
  // A null `typed` means that no text event follows the press at all, which is how keys such as
  // Enter, or the keypad with NumLock off, are modelled.
  if (typed != nullptr) events.push_back(text(typed));
  // The release carries no modifiers even when the press had some, as if Shift or Alt had been let
  // go first.
  events.push_back(release(code, sym));
  return events;
}

// Keeps the order of the parts, which is the order of arrival the feed sees. A single event joins
// in as a part of its own when it is wrapped in braces.
std::vector<SDL_Event> join(std::initializer_list<std::vector<SDL_Event>> parts) {
  std::vector<SDL_Event> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What the input received, one entry an arrival: "k:" for a key, "t:" for typed text.
std::vector<std::string> drain(rt::Input& input) {
  // Popping until nothing is left also empties the input, so what the next wait delivers starts
  // with the full capacity and is not mixed with earlier arrivals.
  std::vector<std::string> got;
  while (auto event = input.pop()) {
    got.push_back((event->kind == rt::InputEvent::Kind::key ? "k:" : "t:") + event->text);
  }
  return got;
}

// One key and the text a key poll should get from it; an empty `expected` means that the key gives
// nothing.
struct PollKeyCase {
  const char* name;
  SDL_Keysym key;
  std::string expected;
};

// Digits go by the key and not by what it would type: Shift+9 still gives "9", and the main-row 2
// gives "2" even where its symbol is 0xE9. For letters, Shift and CapsLock cancel each other, so
// both together give "y". Ctrl and Alt combinations give an empty text.
TEST(DesktopPollKeyText, GivesEachKeyItsText) {
  const PollKeyCase cases[] = {
      {"main-row 1", keysym(SDL_SCANCODE_1, SDLK_1), "1"},
      {"main-row 0", keysym(SDL_SCANCODE_0, SDLK_0), "0"},
      {"main-row 9 with Shift", keysym(SDL_SCANCODE_9, SDLK_9, KMOD_LSHIFT), "9"},
      {"main-row 2 on a layout where it types a letter", keysym(SDL_SCANCODE_2, 0xE9), "2"},
      {"keypad 5, NumLock on", keysym(SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM), "5"},
      {"keypad 5, NumLock off", keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), "5"},
      {"keypad 0", keysym(SDL_SCANCODE_KP_0, SDLK_KP_0), "0"},
      {"keypad 9, CapsLock on", keysym(SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_CAPS), "9"},
      {"keypad point", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), "."},
      {"keypad minus", keysym(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), "-"},
      {"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), "\r"},
      {"keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), "\r"},
      {"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "\b"},
      {"Escape", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "\x1b"},
      {"Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB), "\t"},
      {"Up", keysym(SDL_SCANCODE_UP, SDLK_UP), rt::keys::kUp},
      {"Down", keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), rt::keys::kDown},
      {"Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), rt::keys::kLeft},
      {"Right", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), rt::keys::kRight},
      {"letter", keysym(SDL_SCANCODE_Y, SDLK_y), "y"},
      {"letter with Shift", keysym(SDL_SCANCODE_Y, SDLK_y, KMOD_RSHIFT), "Y"},
      {"letter with CapsLock", keysym(SDL_SCANCODE_Y, SDLK_y, KMOD_CAPS), "Y"},
      {"letter with Shift and CapsLock", keysym(SDL_SCANCODE_Y, SDLK_y, KMOD_LSHIFT | KMOD_CAPS),
       "y"},
      {"space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), " "},
      {"minus", keysym(SDL_SCANCODE_MINUS, SDLK_MINUS), "-"},
      {"Shift alone", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), ""},
      {"F5", keysym(SDL_SCANCODE_F5, SDLK_F5), ""},
      {"Ctrl+1", keysym(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), ""},
      {"Alt+x", keysym(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), ""},
      {"a key SDL does not know", keysym(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN), ""},
  };
  for (const PollKeyCase& c : cases) {
    EXPECT_EQ(desktop::poll_key_text(c.key), c.expected) << c.name;
  }
}

TEST(DesktopLineKeyText, GivesOnlyKeysThatTypeNoText) {
  EXPECT_EQ(desktop::line_key_text(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN)), "\r");
  EXPECT_EQ(desktop::line_key_text(keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)), "\r");
  EXPECT_EQ(desktop::line_key_text(keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)), "\b");
  // No NumLock in the modifiers, so this key would bring no typed text; its press has to supply
  // the digit or the line input would lose it.
  EXPECT_EQ(desktop::line_key_text(keysym(SDL_SCANCODE_KP_7, SDLK_KP_7)), "7");
  // A printable key's character comes as typed text, so its press alone gives nothing.
  EXPECT_EQ(desktop::line_key_text(keysym(SDL_SCANCODE_1, SDLK_1)), "");
  EXPECT_EQ(desktop::line_key_text(keysym(SDL_SCANCODE_A, SDLK_a)), "");
}

// Enter needs Alt to count, on either side of the keyboard. Plain Enter must stay false, because
// it is the key that ends a line.
TEST(DesktopFullscreenKey, IsF11OrAltEnter) {
  EXPECT_TRUE(desktop::is_fullscreen_key(keysym(SDL_SCANCODE_F11, SDLK_F11)));
  EXPECT_TRUE(desktop::is_fullscreen_key(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)));
  EXPECT_TRUE(desktop::is_fullscreen_key(keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT)));
  EXPECT_FALSE(desktop::is_fullscreen_key(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN)));
  EXPECT_FALSE(desktop::is_fullscreen_key(keysym(SDL_SCANCODE_F10, SDLK_F10)));
}

// Events arrive, then the drill waits in each of `modes` in turn; after each wait it takes
// everything that wait delivered.
struct FeedCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<KeyMode> modes;
  // Must have as many entries as `modes`; an empty inner list says that the wait delivers nothing.
  std::vector<std::vector<std::string>> expected;  // per wait
  // The total over all the waits, not a count for each.
  int fullscreen_toggles = 0;
};

// Adds every event before the first wait, so each case acts as input typed ahead of a busy
// program. The feed and the input are new for each case, but shared by its waits: whatever one
// wait leaves in the feed is there for the next.
void check(const FeedCase& c) {
  KeyFeed feed;
  for (const SDL_Event& event : c.events) feed.add(event);
  rt::Input input;
  int toggles = 0;
  // Guards the indexing of `expected` below. A failed assertion leaves this function alone, so the
  // calling test still goes on to its next case.
  ASSERT_EQ(c.modes.size(), c.expected.size()) << c.name;
  for (std::size_t i = 0; i < c.modes.size(); ++i) {
    toggles += feed.deliver(c.modes[i], input).fullscreen_toggles;
    EXPECT_EQ(drain(input), c.expected[i]) << c.name << ", wait " << i + 1;
  }
  EXPECT_EQ(toggles, c.fullscreen_toggles) << c.name;
}

// Each keystroke can be waiting as both a press and a text, and the kind of wait decides which one
// counts. Take "1", "2", Enter with a poll and then a line: the poll gives "k:1", and the text "1"
// still behind that press must not leak into the line, which gets "t:2" and "k:\r". The prefixes
// make a key that arrives by the wrong route fail even when its character is right.
TEST(DesktopKeyFeed, DeliversEachKeystrokeOnceInTheWaitsWay) {
  // No typed text, as with NumLock off; the case with NumLock on builds its own stroke.
  const auto kp2 = [] { return stroke(SDL_SCANCODE_KP_2, SDLK_KP_2, nullptr); };
  const auto one = [] { return stroke(SDL_SCANCODE_1, SDLK_1, "1"); };
  const auto two = [] { return stroke(SDL_SCANCODE_2, SDLK_2, "2"); };
  const auto enter = [] { return stroke(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr); };
  const auto x = [] { return stroke(SDL_SCANCODE_X, SDLK_x, "x"); };
  const FeedCase cases[] = {
      {"a digit at a key poll comes from its press", one(), {KeyMode::poll}, {{"k:1"}}},
      {"a digit in the line input comes from its text", one(), {KeyMode::line}, {{"t:1"}}},
      {"keypad digit with NumLock off types nothing, so its press counts",
       kp2(),
       {KeyMode::line},
       {{"k:2"}}},
      {"keypad digit with NumLock on types its digit once",
       stroke(SDL_SCANCODE_KP_2, SDLK_KP_2, "2", KMOD_NUM),
       {KeyMode::line},
       {{"t:2"}}},
      {"a full-width digit from an input method reaches the line input",
       {text("２")},
       {KeyMode::line},
       {{"t:２"}}},
      {"a key poll passes over input-method text", {text("２")}, {KeyMode::poll}, {{}}},
      {"Shift alone gives nothing",
       stroke(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, nullptr, KMOD_LSHIFT),
       {KeyMode::poll},
       {{}}},
      {"Shift+1 typing '!' reaches the line input as typed",
       stroke(SDL_SCANCODE_1, SDLK_1, "!", KMOD_LSHIFT),
       {KeyMode::line},
       {{"t:!"}}},
      {"a held key's repeats are dropped, with their text",
       join({{press(SDL_SCANCODE_1, SDLK_1, KMOD_NONE, false, 1000), text("1"),
              press(SDL_SCANCODE_1, SDLK_1, KMOD_NONE, true, 1500), text("1"),
              press(SDL_SCANCODE_1, SDLK_1, KMOD_NONE, true, 1533), text("1"),
              release(SDL_SCANCODE_1, SDLK_1)}}),
       {KeyMode::line, KeyMode::line},
       {{"t:1"}, {}}},
      {"a held key at a key poll gives one key",
       join({{press(SDL_SCANCODE_5, SDLK_5, KMOD_NONE, false, 1000),
              press(SDL_SCANCODE_5, SDLK_5, KMOD_NONE, true, 1500),
              press(SDL_SCANCODE_5, SDLK_5, KMOD_NONE, true, 1533)}}),
       {KeyMode::poll, KeyMode::poll},
       {{"k:5"}, {}}},
      {"menu key then count typed at once: one key for the poll, the rest for the line input",
       join({one(), two(), enter()}),
       {KeyMode::poll, KeyMode::line},
       {{"k:1"}, {"t:2", "k:\r"}}},
      {"the line input stops at Enter; the next key goes to the next poll",
       join({two(), enter(), x(), enter()}),
       {KeyMode::line, KeyMode::poll, KeyMode::poll},
       {{"t:2", "k:\r"}, {"k:x"}, {"k:\r"}}},
      {"Backspace edits the line",
       join({one(), stroke(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, nullptr), two()}),
       {KeyMode::line},
       {{"t:1", "k:\b", "t:2"}}},
      {"F11 and Alt+Enter switch full screen and never reach the drill",
       join({stroke(SDL_SCANCODE_F11, SDLK_F11, nullptr),
             stroke(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr, KMOD_LALT), one()}),
       {KeyMode::poll},
       {{"k:1"}},
       2},
      {"a press whose text arrives later on its own is not paired with it",
       join({stroke(SDL_SCANCODE_1, SDLK_1, nullptr, KMOD_LCTRL), {text("３")}}),
       {KeyMode::line},
       {{"t:３"}}},
  };
  for (const FeedCase& c : cases) check(c);
}

#ifdef SDL_VIDEO_DRIVER_X11
// The X server's own report of a key press or release, which SDL passes on just before its own
// events for it.
SDL_Event x_key(int type, unsigned int keycode) {
  // The events hold bare pointers, and copying an event into a case copies only the pointer. A
  // deque does not move its elements when it grows at the end, as a vector would, and being static
  // it outlives all the cases that point into it.
  static std::deque<SDL_SysWMmsg> messages;  // an event points at its message
  SDL_SysWMmsg& message = messages.emplace_back();
  SDL_VERSION(&message.version);
  // Says which member of the `msg` union is filled in, here `x11`.
  message.subsystem = SDL_SYSWM_X11;
  // XEvent is a union whose members all begin with the type, so this sets it for `xkey` too.
  message.msg.x11.event.type = type;
  message.msg.x11.event.xkey.keycode = keycode;
  SDL_Event event{};
  event.type = SDL_SYSWMEVENT;
  event.syswm.msg = &message;
  return event;
}

// A press marked as a repeat is a new keystroke if the X server reported a release of that same
// key since its last press; otherwise it is dropped. Time does not decide it: a marked press 100
// ms after the first counts when a release lies between them, while one with the very same
// timestamp is dropped when none does.
TEST(DesktopKeyFeed, TellsASecondPressFromAutoRepeatOnX11) {
  constexpr unsigned int kOneCode = 10;  // the X key codes of the main-row "1" and "2", Enter
  constexpr unsigned int kTwoCode = 11;
  constexpr unsigned int kEnterCode = 36;
  // The release is left out, so that each case can follow the press with a reported one, an
  // unreported one or none.
  const auto one = [](bool repeat, Uint32 at_ms) {
    return std::vector<SDL_Event>{x_key(KeyPress, kOneCode),
                                  press(SDL_SCANCODE_1, SDLK_1, KMOD_NONE, repeat, at_ms),
                                  text("1")};
  };
  // A release that SDL passes on: the X server's event first, then SDL's own.
  const std::vector<SDL_Event> one_up = {x_key(KeyRelease, kOneCode),
                                         release(SDL_SCANCODE_1, SDLK_1)};
  // SDL takes a release for auto-repeat when a press of the same key follows within 2 ms: it
  // drops the release and marks that press as a repeat. Only the X server's own events show
  // the release.
  const std::vector<SDL_Event> one_released_unreported = {x_key(KeyRelease, kOneCode)};
  // Enter types no text, so there is no text event. Both presses in the last case carry the time
  // 1000, which leaves the release event to tell them apart.
  const auto enter = [](bool repeat) {
    return std::vector<SDL_Event>{x_key(KeyPress, kEnterCode),
                                  press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, repeat, 1000)};
  };
  const std::vector<SDL_Event> enter_released_unreported = {x_key(KeyRelease, kEnterCode)};
  const std::vector<SDL_Event> enter_up = {x_key(KeyRelease, kEnterCode),
                                           release(SDL_SCANCODE_RETURN, SDLK_RETURN)};
  // In the last case the first line wait stops at the first Enter. The second wait must then give
  // "t:1" and "k:\r": the digit typed in between does not make the feed forget that Enter was
  // released.
  const FeedCase cases[] = {
      {"the same key twice at once is two keys",
       join({one(false, 1000), one_released_unreported, one(true, 1001), one_up}),
       {KeyMode::poll, KeyMode::line},
       {{"k:1"}, {"t:1"}}},
      {"the same key pressed again at once, read late by a busy program, is two keys",
       join({one(false, 1000), one_released_unreported, one(true, 1100), one_up}),
       {KeyMode::line, KeyMode::line},
       {{"t:1", "t:1"}, {}}},
      {"a held key read late, its repeats arriving with its press, is one key",
       join({one(false, 1000), one(true, 1000), one(true, 1000), one_up}),
       {KeyMode::line, KeyMode::line},
       {{"t:1"}, {}}},
      {"the release of another key does not make a repeat a press",
       join({one(false, 1000), {x_key(KeyRelease, kTwoCode)}, one(true, 1500), one_up}),
       {KeyMode::poll, KeyMode::poll},
       {{"k:1"}, {}}},
      {"a key held while another is typed keeps repeating, and its repeats stay dropped",
       join({one(false, 1000),
             {x_key(KeyPress, kTwoCode)},
             stroke(SDL_SCANCODE_2, SDLK_2, "2"),
             {x_key(KeyRelease, kTwoCode)},
             one(true, 1500),
             one_up}),
       {KeyMode::line},
       {{"t:1", "t:2"}}},
      {"Enter, a digit and Enter again typed at once: the second Enter, marked as a repeat "
       "behind the digit, still ends the line",
       join({enter(false), enter_released_unreported, one(false, 1000), one_up, enter(true),
             enter_up}),
       {KeyMode::line, KeyMode::line},
       {{"k:\r"}, {"t:1", "k:\r"}}},
  };
  for (const FeedCase& c : cases) check(c);
}
#endif

TEST(DesktopKeyFeed, KeepsKeysWhileTheInputIsFull) {
  // Twenty digits typed ahead of a line input that holds sixteen: none is lost.
  KeyFeed feed;
  for (int i = 0; i < 20; ++i) {
    // The text changes from stroke to stroke while the key stays the same, so the final string
    // shows both the order and that the line takes the text, not the key's own digit.
    const char digit[2] = {static_cast<char>('0' + i % 10), '\0'};
    for (const SDL_Event& e : stroke(SDL_SCANCODE_5, SDLK_5, digit)) feed.add(e);
  }
  rt::Input input;
  // The count is of keys delivered, not of events taken: each stroke here is three events. Sixteen
  // fill the input and four strokes stay behind in the feed.
  EXPECT_EQ(feed.deliver(KeyMode::line, input).keys, 16);
  EXPECT_EQ(input.size(), rt::Input::kCapacity);
  EXPECT_FALSE(feed.empty());
  std::string typed;
  while (auto event = input.pop()) typed += event->text;
  // There is room again only because the loop above emptied the input; the remaining 4 of the 20
  // follow.
  EXPECT_EQ(feed.deliver(KeyMode::line, input).keys, 4);
  while (auto event = input.pop()) typed += event->text;
  EXPECT_EQ(typed, "01234567890123456789");
  // Nothing may be left over, the releases included.
  EXPECT_TRUE(feed.empty());
}

TEST(DesktopKeyFeed, KeysTypedWhileTextInputWasOffTypeTheirKeyText) {
  // Where text input is off for key polls (Windows), keys typed ahead of a line input arrive as
  // presses without text: the menu's "1", then "2" "0" Enter for the count, all at once. The
  // key poll takes the "1"; the line input still gets "2", "0" and Enter.
  SDL_StopTextInput();
  // These four strokes are added while text input is off, but delivered after it is back on, so
  // the feed has to cope with the setting changing in between.
  KeyFeed feed;
  for (const auto& events :
       {stroke(SDL_SCANCODE_1, SDLK_1, nullptr), stroke(SDL_SCANCODE_2, SDLK_2, nullptr),
        stroke(SDL_SCANCODE_0, SDLK_0, nullptr),
        stroke(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr)}) {
    for (const SDL_Event& e : events) feed.add(e);
  }
  // Text input is a setting of the whole process, so this also leaves it on for the tests that run
  // afterwards.
  SDL_StartTextInput();
  // Typed with text input on again, a key brings its own text and gives it once.
  for (const SDL_Event& e : stroke(SDL_SCANCODE_3, SDLK_3, "3")) feed.add(e);
  rt::Input input;
  feed.deliver(KeyMode::poll, input);
  EXPECT_EQ(drain(input), (std::vector<std::string>{"k:1"}));
  // "2" and "0" arrive as typed text although they were mere presses, unlike a keypad digit with
  // NumLock off, which arrives as a key. The wait stops at Enter and leaves the "3" for the next
  // one.
  feed.deliver(KeyMode::line, input);
  EXPECT_EQ(drain(input), (std::vector<std::string>{"t:2", "t:0", "k:\r"}));
  feed.deliver(KeyMode::line, input);
  EXPECT_EQ(drain(input), (std::vector<std::string>{"t:3"}));
}

// Adds three times as many texts as the feed may hold, with no wait to take them; the size must
// stop at the limit instead of growing while the program is busy.
TEST(DesktopKeyFeed, BoundsWhatItKeeps) {
  KeyFeed feed;
  for (std::size_t i = 0; i < 3 * KeyFeed::kMaxPending; ++i) feed.add(text("1"));
  EXPECT_EQ(feed.size(), KeyFeed::kMaxPending);
  // Events that are not the keyboard's are not kept.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // A new feed, because the first is already full and its size would not show whether the mouse
  // event was refused.
  KeyFeed other;
  other.add(motion);
  EXPECT_TRUE(other.empty());
}

}  // namespace
