// A test build of the desktop program whose clock always reads midnight, so that its exercises
// are those of the replay tool's `--clock 0` and its window can be compared with the replay's
// pictures pixel for pixel. Otherwise the program as shipped: the same host, window and drill.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "drill/drill.h"
#include "host/desktop/desktop_host.h"
#include "runtime/runtime.h"

namespace {

// The desktop host with its clock replaced.
class MidnightHost final : public rt::Host {
 public:
  explicit MidnightHost(rt::Host& host) : host_(host) {}
  void pump(rt::Wait wait, const rt::Screen& screen, rt::Input& input) override {
    host_.pump(wait, screen, input);
  }
  void beep() override { host_.beep(); }
  double clock_seconds() override { return 0.0; }
  void program_ended(int exit_code, std::string_view fault_utf8) override {
    host_.program_ended(exit_code, fault_utf8);
  }

 private:
  rt::Host& host_;
};

}  // namespace

int main(int, char*[]) {
  std::string error;
  std::unique_ptr<desktop::DesktopHost> host = desktop::DesktopHost::start(error);
  if (!host) return 1;
  MidnightHost midnight(*host);
  rt::Runtime runtime(midnight);
  drill::Drill drill(runtime);
  return runtime.run([&] { drill.BAS_MAIN(); });
}
