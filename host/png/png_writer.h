// Palette pictures as PNG files, written with libpng: what the replay tool's screens and the
// program's icons are saved as.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace png_writer {

// A picture of palette indices: `width_px` x `height_px`, top row first, each index 0 to 15 into
// `palette` (0xRRGGBB).
struct IndexedPicture {
  int width_px = 0;
  int height_px = 0;
  std::span<const std::uint8_t> indices;
  const std::array<std::uint32_t, 16>* palette = nullptr;
};

// Writes `picture` to `path` as an 8-bit palette PNG with the 16 colours, compressed, through the
// file writer (file_writer::NewFile): `path` is either the complete new picture or as it was; a
// symbolic link at `path` is replaced, never followed, and a folder, FIFO or device there is
// refused. False, with a message naming the file and the reason in `error`, when the picture is
// malformed or any write fails (a full disk, a file-size limit).
bool write_png(const std::string& path, const IndexedPicture& picture, std::string& error);

}  // namespace png_writer
