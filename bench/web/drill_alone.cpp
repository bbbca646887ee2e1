// The drill on the runtime over the least host a page can run it with: its frames converted and
// put on the canvas, keys taken from the page, its waits suspended by Asyncify. None of what the
// drill's page has beside the picture: no screen in words for screen readers, no keys offered to
// the pad, no prompt or exercise statements (answer mode, the tally, the progress), no tone.
// What the program's size and its start would be with nothing but the drill, for
// bench/web/drill_alone.sh and drill_alone.mjs.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <memory>

#include "drill/drill.h"
#include "runtime/frame.h"
#include "runtime/host.h"
#include "runtime/input.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

// clang-format off
EM_JS(void, put_rows, (const void* rgba, int width_px, int height_px, int first_row, int rows), {
  const image = new ImageData(
      new Uint8ClampedArray(HEAPU8.buffer, rgba, width_px * height_px * 4), width_px, height_px);
  document.getElementById('screen').getContext('2d').putImageData(
      image, 0, 0, 0, first_row, width_px, rows);
});
// The page's keys, kept from the first on in the order pressed: a character as itself, Enter,
// Backspace and Escape as the runtime's texts for them (runtime/input.h), no others.
EM_JS(void, keep_keys, (), {
  self.keysPressed = [];
  const named = {Enter: String.fromCharCode(13), Backspace: String.fromCharCode(8),
                 Escape: String.fromCharCode(27)};
  addEventListener('keydown', (event) => {
    const key = event.key.length === 1 ? event.key : named[event.key];
    if (key === undefined) return;
    self.keysPressed.push(key);
    if (self.keyWaiter) self.keyWaiter();
  });
});
// The oldest key pressed into `buffer`; 0 when none is waiting.
EM_JS(int, take_key, (char* buffer, int capacity), {
  const key = self.keysPressed.shift();
  if (key === undefined) return 0;
  stringToUTF8(key, buffer, capacity);
  return 1;
});
// Resumes once a key is waiting.
EM_JS(void, wait_key, (), {
  Asyncify.handleSleep((wakeUp) => {
    self.keyWaiter = () => {
      self.keyWaiter = null;
      wakeUp();
    };
  });
});
EM_JS(double, local_seconds, (), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
});
// clang-format on

namespace {

class BareHost final : public rt::Host {
 public:
  BareHost() { keep_keys(); }

  void present(const rt::Frame& frame, const rt::Rect& changed) override {
    std::uint32_t lookup[16];
    for (std::size_t i = 0; i < frame.colors->size(); ++i) {
      const std::uint32_t rgb = (*frame.colors)[i];
      lookup[i] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
    }
    constexpr std::size_t kPixels = std::size_t{rt::kWidthPx} * rt::kHeightPx;
    if (rgba_ == nullptr) rgba_.reset(new std::uint32_t[kPixels]);
    const std::uint8_t* from = frame.pixels();
    const std::size_t end = static_cast<std::size_t>(changed.y_px + changed.h_px) * rt::kWidthPx;
    for (std::size_t i = static_cast<std::size_t>(changed.y_px) * rt::kWidthPx; i < end; ++i) {
      rgba_[i] = lookup[from[i] & 15];
    }
    put_rows(rgba_.get(), rt::kWidthPx, rt::kHeightPx, changed.y_px, changed.h_px);
  }

  bool pump(rt::Wait wait, rt::Input& input, int) override {
    if (wait == rt::Wait::none) return true;
    char key[128];
    for (;;) {
      while (input.size() < rt::Input::kCapacity && take_key(key, sizeof key) != 0) {
        input.push_key(key);
      }
      if (!input.empty()) return true;
      wait_key();
    }
  }

  void beep() override {}
  double clock_seconds() override { return local_seconds(); }
  void program_ended(int, std::string_view) override { emscripten_unwind_to_js_event_loop(); }

 private:
  std::unique_ptr<std::uint32_t[]> rgba_;
};

}  // namespace

int main() {
  BareHost host;
  rt::Runtime runtime(host);
  drill::Drill drill(runtime);
  return runtime.run([&] { drill.BAS_MAIN(); });
}
