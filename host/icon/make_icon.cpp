// Build step: writes the program's icon at one size as a PNG, for the desktop's menus and the
// web page's manifest, or, when the name ends in ".ico", as a Windows icon file made from the
// drawing at that size. A plain native program, so that cross builds can build and run it first.
//   usage: make-icon OUT.png|OUT.ico SIZE [--maskable]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/icon/ico.h"
#include "host/icon/icon.h"
#include "host/png/png_writer.h"
#include "runtime/frame.h"

namespace {

int usage(const char* program, const std::string& problem) {
  std::fprintf(stderr,
               "%s: %s\nusage: %s OUT.png|OUT.ico SIZE [--maskable]\n  SIZE: %d to %d pixels\n",
               program, problem.c_str(), program, icon::kMinSizePx, icon::kMaxSizePx);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const char* program = argc > 0 ? argv[0] : "make-icon";
  if (argc < 3 || argc > 4) return usage(program, "wrong number of arguments");
  const std::string size_text = argv[2];
  char* end = nullptr;
  const long size_px = std::strtol(size_text.c_str(), &end, 10);
  if (size_text.empty() || *end != '\0' || size_px < icon::kMinSizePx ||
      size_px > icon::kMaxSizePx) {
    return usage(program, "the size " + size_text + " is not a number of pixels in range");
  }
  icon::Fit fit = icon::Fit::full;
  if (argc == 4) {
    if (std::string(argv[3]) != "--maskable")
      return usage(program, "unknown option " + std::string(argv[3]));
    fit = icon::Fit::maskable;
  }
  const int side_px = static_cast<int>(size_px);
  const std::vector<std::uint8_t> pixels = icon::draw(side_px, fit);
  const std::string path = argv[1];
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ico") == 0) {
    if (!icon::write_ico(path, side_px, pixels, rt::palette())) {
      std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
      return 1;
    }
    return 0;
  }
  std::string error;
  if (!png_writer::write_png(argv[1], {side_px, side_px, pixels, &rt::palette()}, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  return 0;
}
