// The desktop program: opens the window and runs the drill in it; the exit code is the drill's
// (0 after its end or a close, 1 after a fault), or 1 when no window can be opened. On Windows,
// where a program started from its icon has no console, that failure is shown in a box too.
#include <SDL.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "drill/drill.h"
#include "host/desktop/desktop_host.h"
#include "runtime/runtime.h"

int main(int, char*[]) {
  // The user's character set, for the window title as older window managers read it and for
  // the X input methods; numbers keep the C locale's point.
  std::setlocale(LC_CTYPE, "");
  std::string error;
  std::unique_ptr<desktop::DesktopHost> host = desktop::DesktopHost::start(error);
  if (!host) {
    std::fprintf(stderr, "factor-drill: %s\n", error.c_str());
#ifdef _WIN32
    const std::string text = "factor-drill could not start.\n\n" + error;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, desktop::kTitle, text.c_str(), nullptr);
#endif
    return 1;
  }
  rt::Runtime runtime(*host);
  drill::Drill drill(runtime);
  return runtime.run([&] { drill.BAS_MAIN(); });
}
