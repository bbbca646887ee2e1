// The desktop program: opens the window and runs the drill in it; the exit code is the drill's
// (0 after its end or a close, 1 after a fault), 1 when no window can be opened, and 2 for an
// option it does not know.
#include <SDL.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "drill/drill.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/sound.h"
#include "runtime/runtime.h"

#ifndef FACTOR_DRILL_VERSION
#define FACTOR_DRILL_VERSION "unknown"
#endif

namespace {

constexpr char kUsage[] =
    "usage: factor-drill [--mute] [--help] [--version]\n"
    "Practice in factoring: find the two numbers from their sum and their product.\n"
    "  --mute     no beeps\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "In the window: 1 to 4 choose a level at the menu; F11 or Alt+Enter switches between the\n"
    "window and the full screen; closing the window ends the drill.\n";

// Writes `text` to `stream`; false when it could not be written whole.
bool write_all(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return write_all(stdout, kUsage) ? 0 : 1;
    }
    if (arg == "--version") {
      return write_all(stdout, "factor-drill " FACTOR_DRILL_VERSION "\n") ? 0 : 1;
    }
    if (arg == "--mute") {
      desktop::Sound::mute_all();
      continue;
    }
    // Everything else is refused, named as given but cut short and with control characters
    // shown as "?": a window program started from a menu has no use for stray arguments, and a
    // typo should not pass unseen.
    std::string shown(arg.substr(0, 80));
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    std::fprintf(stderr, "factor-drill: unknown option \"%s\"%s\n%s", shown.c_str(),
                 arg.size() > shown.size() ? "..." : "", kUsage);
    return 2;
  }
  // The user's character set, for the X input methods; numbers keep the C locale's point.
  std::setlocale(LC_CTYPE, "");
  std::string error;
  std::unique_ptr<desktop::DesktopHost> host = desktop::DesktopHost::start(error);
  if (!host) {
    std::fprintf(stderr, "factor-drill: %s\n", error.c_str());
    return 1;
  }
  rt::Runtime runtime(*host);
  drill::Drill drill(runtime);
  return runtime.run([&] { drill.BAS_MAIN(); });
}
