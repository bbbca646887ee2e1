// The desktop host's event handling, drawing and waiting.
#include "host/desktop/desktop_host.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "runtime/clock.h"
#include "host/desktop/text_input.h"
#include "host/desktop/view.h"
#include "runtime/frame.h"
#include "runtime/input.h"

namespace desktop {
namespace {

// Between two statements the drill runs on: SDL is asked for events at most this often.
constexpr std::uint64_t kPollIntervalMs = 5;
// The line input's cursor is shown and hidden for this long each.
constexpr std::uint64_t kBlinkMs = 500;

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::start(std::string& error) {
  std::unique_ptr<Window> window = Window::open(error);
  if (!window) return nullptr;
  return std::unique_ptr<DesktopHost>(new DesktopHost(std::move(window)));
}

DesktopHost::DesktopHost(std::unique_ptr<Window> window)
    : window_(std::move(window)), refresh_ms_(window_->refresh_interval_ms()) {}

void DesktopHost::handle(const SDL_Event& event, rt::Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      input.request_close();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input.request_close();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          // An unmapped and remapped window shows nothing until it is drawn again.
          must_present_ = true;
          refresh_ms_ = window_->refresh_interval_ms();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      must_present_ = true;
      break;
    default:
      keys_.add(event);
      break;
  }
}

void DesktopHost::take_events(rt::Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, input);
}

void DesktopHost::present(const rt::Screen& screen, bool cursor_on, std::uint64_t now_ms) {
  if (cursor_on || !screen.cursor_visible()) {
    rt::compose(screen, frame_);
  } else {
    cursor_off_ = screen;
    cursor_off_.show_cursor(false);
    rt::compose(cursor_off_, frame_);
  }
  // Only what changed goes to the display: a blink of the cursor is a few hundred pixels, not
  // the whole window.
  if (must_present_) {
    window_->present(frame_, nullptr);
  } else if (const Rect changed = changed_rect(shown_, frame_); changed.w > 0) {
    window_->present(frame_, &changed);
  }
  frame_.swap(shown_);
  shown_version_ = screen.version();
  shown_cursor_on_ = cursor_on;
  must_present_ = false;
  presented_ = true;
  presented_ms_ = now_ms;
}

void DesktopHost::pump(rt::Wait wait, const rt::Screen& screen, rt::Input& input) {
  std::uint64_t now_ms = SDL_GetTicks64();
  if (wait == rt::Wait::none) {
    // Called before every statement: keep it cheap. Keys wait in the feed until the drill
    // waits for them, so each is read the way that wait wants it.
    if (now_ms - polled_ms_ < kPollIntervalMs) return;
    polled_ms_ = now_ms;
    take_events(input);
    sound_.update(now_ms);
    return;
  }
  const KeyMode mode = wait == rt::Wait::line ? KeyMode::line : KeyMode::poll;
  use_text_input_for(mode);
  if (mode == KeyMode::line &&
      (screen.cursor_col() != typing_col_ || screen.cursor_row() != typing_row_)) {
    typing_col_ = screen.cursor_col();
    typing_row_ = screen.cursor_row();
    window_->set_typing_cell(typing_col_, typing_row_);
  }
  take_events(input);
  for (;;) {
    const Delivery delivery = keys_.deliver(mode, input);
    for (int i = 0; i < delivery.fullscreen_toggles; ++i) window_->toggle_fullscreen();
    now_ms = SDL_GetTicks64();
    polled_ms_ = now_ms;
    if (!input.empty() || input.close_requested()) return;

    // A changed screen restarts the cursor's blink, so it stays on while the learner types.
    if (screen.version() != seen_version_ || delivery.keys > 0) {
      seen_version_ = screen.version();
      blink_from_ms_ = now_ms;
    }
    const bool blinking = mode == KeyMode::line && screen.cursor_visible();
    const std::uint64_t blink_phase = (now_ms - blink_from_ms_) / kBlinkMs;
    const bool cursor_on = !blinking || blink_phase % 2 == 0;

    // Sleep until the next event, or until something has to be drawn: the screen changed (at
    // most once a display refresh), or the cursor blinks.
    std::uint64_t wake_ms = 0;
    const auto wake_at = [&](std::uint64_t at_ms) {
      if (at_ms != 0 && (wake_ms == 0 || at_ms < wake_ms)) wake_ms = at_ms;
    };
    if (must_present_ || screen.version() != shown_version_ || cursor_on != shown_cursor_on_) {
      const std::uint64_t due_ms =
          presented_ ? presented_ms_ + static_cast<std::uint64_t>(refresh_ms_) : 0;
      if (now_ms >= due_ms) {
        present(screen, cursor_on, now_ms);
      } else {
        wake_at(due_ms);
      }
    }
    if (blinking) wake_at(blink_from_ms_ + (blink_phase + 1) * kBlinkMs);
    sound_.update(now_ms);
    wake_at(sound_.deadline_ms());

    int timeout_ms = -1;
    if (wake_ms != 0) {
      timeout_ms = wake_ms > now_ms ? static_cast<int>(std::min<std::uint64_t>(
                                          wake_ms - now_ms, std::numeric_limits<int>::max()))
                                    : 0;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) {
      handle(event, input);
      take_events(input);
    } else if (timeout_ms < 0) {
      // An endless wait that ends without an event is SDL failing; never spin on it.
      SDL_Delay(100);
    }
  }
}

void DesktopHost::beep() { sound_.beep(SDL_GetTicks64()); }

double DesktopHost::clock_seconds() { return rt::local_seconds_since_midnight(); }

void DesktopHost::program_ended(int exit_code, std::string_view fault_utf8) {
  if (exit_code == 0 || fault_utf8.empty()) return;
  // Standard error first: the box waits for the learner, and a log should not.
  std::fwrite(fault_utf8.data(), 1, fault_utf8.size(), stderr);
  std::fflush(stderr);
  window_->show_error(fault_utf8);
}

}  // namespace desktop
