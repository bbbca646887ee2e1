// Build step: writes the program's icon as a PNG for the desktop's menus, or as a Windows icon
// file when the name ends in .ico.
//   usage: make-desktop-icon OUT.png|OUT.ico
#include <cstdio>
#include <string>

#include "host/desktop/ico.h"
#include "host/desktop/icon.h"
#include "host/headless/png.h"
#include "runtime/frame.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png|OUT.ico\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const bool ico = path.size() > 4 && path.compare(path.size() - 4, 4, ".ico") == 0;
  const bool written =
      ico ? desktop::write_ico(path, desktop::kIconSizePx, desktop::icon_indices(), rt::palette())
          : headless::write_png(path, desktop::kIconSizePx, desktop::kIconSizePx,
                                desktop::icon_indices(), rt::palette());
  if (!written) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
