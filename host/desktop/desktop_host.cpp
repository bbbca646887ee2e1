// The desktop host's event handling, drawing and waiting.
#include "host/desktop/desktop_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "host/answers/records_file.h"
#include "host/desktop/strip.h"
#include "host/desktop/text_input.h"
#include "runtime/clock.h"
#include "runtime/input.h"

namespace desktop {
namespace {

// Between two statements the drill runs on: SDL is asked for events at most this often.
constexpr std::uint64_t kPollIntervalMs = 5;

// The timeout of SDL's event wait until the earliest of the given moments (0: none), or -1 to
// wait for an event alone: from 1000 ms, moments 1250 and 1016 give 16.
int timeout_until(std::uint64_t now_ms, std::initializer_list<std::uint64_t> moments_ms) {
  std::uint64_t earliest_ms = 0;
  for (const std::uint64_t at_ms : moments_ms) {
    if (at_ms != 0 && (earliest_ms == 0 || at_ms < earliest_ms)) earliest_ms = at_ms;
  }
  if (earliest_ms == 0) return -1;
  if (earliest_ms <= now_ms) return 0;
  return static_cast<int>(
      std::min<std::uint64_t>(earliest_ms - now_ms, std::numeric_limits<int>::max()));
}

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::start(const Options& options, std::string& error) {
  std::unique_ptr<Window> window = Window::open(error, options.answers);
  if (!window) return nullptr;
  return std::unique_ptr<DesktopHost>(new DesktopHost(std::move(window), options));
}

DesktopHost::DesktopHost(std::unique_ptr<Window> window, const Options& options)
    : window_(std::move(window)), options_(options), refresh_ms_(window_->refresh_interval_ms()) {
  if (options_.mute) sound_.mute();
  session_.use_set(options_.set);
  if (options_.answers) show_strip();
}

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
          must_show_all_ = true;
          refresh_ms_ = window_->refresh_interval_ms();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      must_show_all_ = true;
      break;
    default:
      keys_.add(event);
      // The window system's own word: a new scale of the monitor (Windows), or a size it gave
      // the window without SDL's knowing (a full screen SDL asked for and nobody made).
      if (event.type == SDL_SYSWMEVENT) {
        window_->handle_system_event(event.syswm.msg);
        if (window_->take_size_change()) must_show_all_ = true;
      }
      break;
  }
}

void DesktopHost::take_events(rt::Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, input);
}

void DesktopHost::present(const rt::Frame& frame, const rt::Rect& changed) {
  frame_ = frame;
  unshown_ = rt::unite(unshown_, changed);
  show_when_due(SDL_GetTicks64());
}

std::uint64_t DesktopHost::show_when_due(std::uint64_t now_ms) {
  if (frame_.buffer == nullptr || (!must_show_all_ && unshown_.empty())) return 0;
  const std::uint64_t due_ms = shown_ ? shown_ms_ + static_cast<std::uint64_t>(refresh_ms_) : 0;
  if (now_ms < due_ms) return due_ms;
  // Only what changed goes to the display: a blink of the cursor is a few hundred pixels, not
  // the whole window.
  window_->present(frame_.pixels(), must_show_all_ ? nullptr : &unshown_);
  unshown_ = {};
  must_show_all_ = false;
  shown_ = true;
  shown_ms_ = now_ms;
  return 0;
}

bool DesktopHost::pump(rt::Wait wait, rt::Input& input, int wake_after_ms) {
  std::uint64_t now_ms = SDL_GetTicks64();
  if (wait == rt::Wait::none) {
    // Called before every statement: keep it cheap. Keys wait in the feed until the drill
    // waits for them, so each is read the way that wait wants it.
    if (now_ms - polled_ms_ < kPollIntervalMs) return true;
    polled_ms_ = now_ms;
    take_events(input);
    sound_.update(now_ms);
    return true;
  }
  const KeyMode mode = wait == rt::Wait::line ? KeyMode::line : KeyMode::poll;
  use_text_input_for(mode);
  if (mode == KeyMode::line &&
      (frame_.typing_col != typing_col_ || frame_.typing_row != typing_row_)) {
    typing_col_ = frame_.typing_col;
    typing_row_ = frame_.typing_row;
    if (typing_col_ >= 0) window_->set_typing_cell(typing_col_, typing_row_);
  }
  const std::uint64_t wake_ms =
      wake_after_ms >= 0 ? now_ms + static_cast<std::uint64_t>(wake_after_ms) : 0;
  take_events(input);
  for (;;) {
    const bool answering = options_.answers && mode == KeyMode::poll && session_.taking_answer();
    const Delivery delivery = answering ? deliver_to_entry(input) : keys_.deliver(mode, input);
    for (int i = 0; i < delivery.fullscreen_toggles; ++i) window_->toggle_fullscreen();
    now_ms = SDL_GetTicks64();
    polled_ms_ = now_ms;
    if (!input.empty() || input.close_requested()) return true;
    // A frame whose refresh is due is shown before the wait ends for the time: the drill's next
    // frame (the cursor blinked again) would otherwise take its place unseen, and a bar whose
    // frames each came in that way would never be seen at all.
    const std::uint64_t show_ms = show_when_due(now_ms);
    if (wake_ms != 0 && now_ms >= wake_ms) return false;

    // Sleep until the next event, or until something has to be drawn or the sound closed.
    sound_.update(now_ms);
    const int timeout_ms = timeout_until(now_ms, {show_ms, wake_ms, sound_.deadline_ms()});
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

namespace {

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Delivery DesktopHost::deliver_to_entry(rt::Input& input) {
  Delivery total;
  bool edited = false;
  while (!keys_.empty() && session_.taking_answer()) {
    const std::size_t before = keys_.size();
    rt::Input typed;
    const Delivery one = keys_.deliver(KeyMode::poll, typed);
    total.fullscreen_toggles += one.fullscreen_toggles;
    while (const std::optional<rt::InputEvent> event = typed.pop()) {
      const answers::Step step = event->kind == rt::InputEvent::Kind::text
                                     ? session_.text(event->text)
                                     : session_.key(event->text);
      if (step == answers::Step::edited) edited = true;
      if (step == answers::Step::submitted) {
        input.push_key(std::string(answers::Session::kSubmitKey));
        ++total.keys;
        edited = true;
        break;
      }
    }
    if (keys_.size() == before) break;
  }
  if (edited) show_strip();
  return total;
}

void DesktopHost::state_prompt(rt::Prompt prompt) {
  // The menu, the count and the end are outside a round; the hint and the continue prompt are
  // within the exercise that was stated.
  if (prompt == rt::Prompt::menu || prompt == rt::Prompt::count || prompt == rt::Prompt::end) {
    show_title(0, 0);
  }
  if (!options_.answers) return;
  session_.prompt_stated(prompt, steady_seconds());
  if (session_.has_new_finished()) report_round();
  show_strip();
}

void DesktopHost::state_exercise(const rt::ExerciseStatement& exercise) {
  const answers::Exercise stated = answers::exercise_of(exercise);
  show_title(stated.place, stated.count);
  if (!options_.answers) return;
  session_.exercise_stated(stated, answers::local_time_now(), steady_seconds());
  show_strip();
}

void DesktopHost::show_title(int place, int count) {
  std::string title = window_title(kTitle, place, count);
  if (title_.empty() && place == 0) return;
  if (title == title_) return;
  window_->set_title(title);
  title_ = std::move(title);
}

void DesktopHost::show_strip() {
  window_->present_strip(draw_strip(strip_lines(session_)));
}

void DesktopHost::report_round() {
  session_.take_finished();
  const answers::RoundRecord& round = *session_.finished();
  const std::string line = answers::result_line(round) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  if (!options_.records) return;
  std::string message;
  answers::keep_round(*options_.records, round, message);
  if (!message.empty()) {
    std::fprintf(stderr, "factor-drill: %s\n", message.c_str());
    std::fflush(stderr);
  }
}

void DesktopHost::beep() {
  sound_.beep(SDL_GetTicks64());
}

double DesktopHost::clock_seconds() {
  // A set number stands for the clock, so that every learner given it gets the same exercises.
  if (options_.set) return *options_.set;
  return rt::local_seconds_since_midnight();
}

void DesktopHost::program_ended(int exit_code, std::string_view fault_utf8) {
  // The last frame may still wait for its display refresh; the learner sees it before the box.
  shown_ = false;
  show_when_due(SDL_GetTicks64());
  if (exit_code == 0 || fault_utf8.empty()) return;
  // Standard error first: the box waits for the learner, and a log should not.
  std::fwrite(fault_utf8.data(), 1, fault_utf8.size(), stderr);
  std::fflush(stderr);
  window_->show_error(fault_utf8);
}

}  // namespace desktop
