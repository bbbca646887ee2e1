// Build step: writes the program's icon at one size as a PNG, for the desktop's menus and the
// web page's manifest, or, when the name ends in ".ico", as a Windows icon file made from the
// drawing at that size. With --outline FONT the character is drawn from that outline font (a
// TrueType or OpenType file, rendered with FreeType) instead of the 16-dot glyph, for the large
// sizes; an .ico then takes it for its largest image only. A plain native program, so that cross
// builds can build and run it first.
//   usage: make-icon OUT.png|OUT.ico SIZE [--maskable] [--outline FONT]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/icon/ico.h"
#include "host/icon/icon.h"
#include "host/png/png_writer.h"
#include "runtime/frame.h"

namespace {

int usage(const char* program, const std::string& problem) {
  std::fprintf(stderr,
               "%s: %s\nusage: %s OUT.png|OUT.ico SIZE [--maskable] [--outline FONT]\n"
               "  SIZE: %d to %d pixels\n",
               program, problem.c_str(), program, icon::kMinSizePx, icon::kMaxSizePx);
  return 2;
}

// The icon's character, 因, from the outline font at `font_path`, as a mask of side_px squared:
// rendered with its ink's box as tall as the square (a character of this shape nearly fills its
// em), centred, each pixel in the mask where at least half of it is covered. Empty, with the
// reason in `error`, when the font cannot be read or lacks the character.
std::optional<std::vector<std::uint8_t>> outline_mask(const std::string& font_path, int side_px,
                                                      std::string& error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "FreeType cannot start";
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> mask;
  FT_Face face = nullptr;
  if (FT_New_Face(library, font_path.c_str(), 0, &face) != 0) {
    error = "cannot read the font " + font_path;
  } else if (FT_Get_Char_Index(face, U'因') == 0) {
    error = "the font " + font_path + " has no 因";
  } else {
    // First at the square's side, to measure the ink; then scaled so that the ink fills it.
    int ink_px = 0;
    for (int pass = 0; pass < 2 && !mask; ++pass) {
      const int em_px = pass == 0 ? side_px : side_px * side_px / std::max(1, ink_px);
      if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_px)) != 0 ||
          FT_Load_Char(face, U'因', FT_LOAD_RENDER) != 0) {
        error = "the font " + font_path + " cannot be rendered";
        break;
      }
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      const int width = static_cast<int>(bitmap.width);
      const int rows = static_cast<int>(bitmap.rows);
      if (pass == 0) {
        ink_px = std::max(width, rows);
        continue;
      }
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side_px) * side_px, 0);
      const int left = (side_px - width) / 2;
      const int top = (side_px - rows) / 2;
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
          const int to_x = left + x;
          const int to_y = top + y;
          if (to_x < 0 || to_y < 0 || to_x >= side_px || to_y >= side_px) continue;
          const unsigned char coverage = bitmap.buffer[y * bitmap.pitch + x];
          pixels[static_cast<std::size_t>(to_y * side_px + to_x)] = coverage >= 128 ? 1 : 0;
        }
      }
      mask = std::move(pixels);
    }
  }
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return mask;
}

}  // namespace

int main(int argc, char* argv[]) {
  const char* program = argc > 0 ? argv[0] : "make-icon";
  if (argc < 3) return usage(program, "wrong number of arguments");
  const std::string size_text = argv[2];
  char* end = nullptr;
  const long size_px = std::strtol(size_text.c_str(), &end, 10);
  if (size_text.empty() || *end != '\0' || size_px < icon::kMinSizePx ||
      size_px > icon::kMaxSizePx) {
    return usage(program, "the size " + size_text + " is not a number of pixels in range");
  }
  icon::Fit fit = icon::Fit::full;
  std::string outline_font;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--maskable") {
      fit = icon::Fit::maskable;
    } else if (option == "--outline" && i + 1 < argc) {
      outline_font = argv[++i];
    } else {
      return usage(program, "unknown option " + option);
    }
  }
  const int side_px = static_cast<int>(size_px);
  const std::string path = argv[1];
  const bool ico = path.size() > 4 && path.compare(path.size() - 4, 4, ".ico") == 0;
  // The picture from the outline at `outline_px`, or nothing when no font is given.
  const auto outline_picture = [&](int outline_px) -> std::optional<std::vector<std::uint8_t>> {
    if (outline_font.empty()) return std::vector<std::uint8_t>{};
    std::string error;
    const auto mask = outline_mask(outline_font, icon::glyph_side_px(outline_px, fit), error);
    if (!mask) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return std::nullopt;
    }
    return icon::draw_with_glyph(outline_px, fit, *mask);
  };
  // An .ico takes the drawing at SIZE for its small images and the outline for its largest.
  const auto outlined = outline_picture(ico ? icon::kIcoSizesPx.back() : side_px);
  if (!outlined) return 1;
  const std::vector<std::uint8_t> pixels =
      ico || outlined->empty() ? icon::draw(side_px, fit) : *outlined;
  if (ico) {
    if (!icon::write_ico(path, side_px, pixels, rt::palette(),
                         outlined->empty() ? nullptr : &*outlined)) {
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
