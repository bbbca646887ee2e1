// Writes palette pictures with libpng through the file writer, so that a reader never sees half
// a picture.
#include "host/png/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "host/file_writer/file_writer.h"
#include "host/printable.h"

namespace png_writer {
namespace {

// Where libpng's bytes go, and why they stopped going there.
struct Sink {
  file_writer::NewFile* file = nullptr;
  const char* message = "";  // libpng's own complaint, for failures that are not a write's
};

// Writes every byte or ends the encoding: the file has the reason.
void write_all(png_structp png, png_bytep data, std::size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (!sink->file->write({reinterpret_cast<const char*>(data), length})) {
    png_error(png, "write failed");
  }
}

void flush_nothing(png_structp) {}

// libpng's errors end the encoding by jumping back to `encode`, quietly: the caller reports.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  sink->message = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Encodes the picture into `sink`. Nothing here has a destructor, as libpng's errors leave it
// by a long jump.
bool encode(Sink& sink, const IndexedPicture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, write_all, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width_px),
               static_cast<png_uint_32>(picture.height_px), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colors[16];
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint32_t rgb = (*picture.palette)[i];
    colors[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                 static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, colors, 16);
  // Palette rows compress best unfiltered: a 640 x 500 screen becomes 1 to 4 KB in about 2 ms.
  // zlib's level 9 saves a fifth of that size at three times the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < picture.height_px; ++y) {
    png_write_row(png, picture.indices.data() + static_cast<std::size_t>(y) * picture.width_px);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// What is wrong with the picture itself, or an empty text.
std::string malformed(const IndexedPicture& picture) {
  constexpr int kMaxSidePx = 1 << 16;
  if (picture.width_px <= 0 || picture.height_px <= 0 || picture.width_px > kMaxSidePx ||
      picture.height_px > kMaxSidePx) {
    return "the picture's size " + std::to_string(picture.width_px) + " x " +
           std::to_string(picture.height_px) + " is not a picture's";
  }
  if (picture.indices.size() !=
      static_cast<std::size_t>(picture.width_px) * static_cast<std::size_t>(picture.height_px)) {
    return "the picture has " + std::to_string(picture.indices.size()) + " pixels, not " +
           std::to_string(picture.width_px) + " x " + std::to_string(picture.height_px);
  }
  if (picture.palette == nullptr) return "the picture has no palette";
  const auto beyond = std::find_if(picture.indices.begin(), picture.indices.end(),
                                   [](std::uint8_t index) { return index > 15; });
  if (beyond != picture.indices.end()) {
    return "pixel " + std::to_string(beyond - picture.indices.begin()) + " has colour " +
           std::to_string(*beyond) + ", beyond the 16 of the palette";
  }
  return "";
}

}  // namespace

bool write_png(const std::string& path, const IndexedPicture& picture, std::string& error) {
  if (const std::string wrong = malformed(picture); !wrong.empty()) {
    error = "cannot write " + host::printable(path) + ": " + wrong;
    return false;
  }
  // Pictures are made again at will: the system may keep them in its cache a while.
  file_writer::NewFile file;
  Sink sink{&file};
  const bool whole =
      file.open(path, file_writer::Access::shared, file_writer::Durability::cached) &&
      encode(sink, picture) && file.commit();
  if (whole) return true;
  // Opening, writing and renaming say why they failed; libpng's own failures are said here.
  if (file.error().empty()) {
    file.fail(*sink.message != '\0' ? sink.message : "the picture could not be encoded");
  }
  error = file.error();
  return false;
}

}  // namespace png_writer
