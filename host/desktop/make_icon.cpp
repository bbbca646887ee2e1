// Build step: writes the program's icon as a PNG for the desktop's menus.
//   usage: make-desktop-icon OUT.png
#include <cstdio>

#include "host/desktop/icon.h"
#include "host/headless/png.h"
#include "runtime/frame.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  if (!headless::write_png(argv[1], desktop::kIconSizePx, desktop::kIconSizePx,
                           desktop::icon_indices(), rt::palette())) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
