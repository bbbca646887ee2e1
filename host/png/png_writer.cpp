// Writes palette pictures with libpng into a temporary file beside the target, then renames it
// into place, so that a reader never sees half a picture.
#include "host/png/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/open_flags.h"

namespace png_writer {
namespace {

// Where libpng's bytes go, and why they stopped going there.
struct Sink {
  int fd = -1;
  int error_number = 0;      // errno of the write that failed, 0 when none did
  const char* message = "";  // libpng's own complaint, for failures that are not a write's
};

// Writes every byte or records why not: a write that takes only part (the disk filled up) is
// continued, and the next one reports the reason.
void write_all(png_structp png, png_bytep data, std::size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  while (length > 0) {
    const ssize_t n = ::write(sink->fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->error_number = n < 0 ? errno : EIO;
      png_error(png, "write failed");
    }
    data += n;
    length -= static_cast<std::size_t>(n);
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

// What ends a folder's name in a path.
#ifdef _WIN32
constexpr char kSeparators[] = "/\\";
#else
constexpr char kSeparators[] = "/";
#endif

// Creates a new file beside `path` that no one else has open: a hidden name made from the
// target's, the process and a counter, e.g. "dir/.wait-0001.png.4711-0.tmp". Never follows or
// reuses an existing name. -1, with errno, when none can be made.
int create_temporary(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = path.find_last_of(kSeparators);
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + "." + base + "." + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_BINARY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool write_png(const std::string& path, const IndexedPicture& picture, std::string& error) {
  const auto fail = [&](const std::string& reason) {
    error = "cannot write " + path + ": " + reason;
    return false;
  };
  if (const std::string wrong = malformed(picture); !wrong.empty()) return fail(wrong);
  if (path.empty() || std::strchr(kSeparators, path.back()) != nullptr) {
    return fail("not a file name");
  }
  std::string temp;
  Sink sink;
  sink.fd = create_temporary(path, temp);
  if (sink.fd < 0) return fail(std::strerror(errno));
  bool whole = encode(sink, picture);
  std::string reason = sink.error_number != 0 ? std::strerror(sink.error_number) : sink.message;
  // The disk may report that it is full only when the file is closed.
  if (::close(sink.fd) != 0 && whole) {
    whole = false;
    reason = std::strerror(errno);
  }
  // std::filesystem's rename replaces an existing picture on Windows too, where rename(3) fails.
  std::error_code renamed;
  if (whole) std::filesystem::rename(temp, path, renamed);
  if (whole && renamed) {
    whole = false;
    reason = renamed.message();
  }
  if (!whole) {
    ::unlink(temp.c_str());
    return fail(reason.empty() ? "the picture could not be encoded" : reason);
  }
  return true;
}

}  // namespace png_writer
