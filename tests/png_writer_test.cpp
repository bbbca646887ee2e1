// The PNG writer: what it writes reads back with libpng as the same palette picture, small; a
// write that fails leaves the target as it was and no file beside it; a symbolic link at the
// target is replaced, never followed.
#include "host/png/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/frame.h"
#include "tests/png_read.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using PngWriterTest = scratch::FolderTest;

// A screen-sized picture like the drill's: bands of every colour, with a few dots of noise.
std::vector<std::uint8_t> screen_like(int width_px, int height_px) {
  // The index is the sum of a column band 40 pixels wide, a row band 100 pixels high and a noise
  // dot, wrapped to 0 to 15 so that it stays inside the palette. In a 640 x 500 picture, the pixel
  // at x 639, y 499 gets 15 + 4 + 0 = 19, which wraps to 3.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_px) * height_px);
  for (int y = 0; y < height_px; ++y) {
    for (int x = 0; x < width_px; ++x) {
      // 97 is prime, so the extra 1 falls only where x or y is a multiple of 97, zero included:
      // the top row and the left column carry it too, and a 1 x 1 picture holds the index 1.
      pixels[static_cast<std::size_t>(y) * width_px + x] =
          static_cast<std::uint8_t>((x / 40 + y / 100 + (x * y % 97 == 0)) % 16);
    }
  }
  return pixels;
}

// Random indices, which compress poorly: a file of about the picture's size.
std::vector<std::uint8_t> noise(std::size_t count) {
  // The fixed seed gives the same pixels on each run, so file sizes and failures can be repeated.
  std::mt19937 random(7);
  std::vector<std::uint8_t> pixels(count);
  for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 16);
  return pixels;
}

TEST_F(PngWriterTest, ReadsBackAsTheSamePalettePictureInAFewKilobytes) {
  struct Case {
    int width_px;
    int height_px;
  };
  // All four sizes go to the same name, so each one after the first also replaces a larger or
  // smaller picture.
  for (const Case c : {Case{640, 500}, Case{1, 1}, Case{48, 48}, Case{3, 700}}) {
    SCOPED_TRACE(std::to_string(c.width_px) + " x " + std::to_string(c.height_px));
    const std::vector<std::uint8_t> pixels = screen_like(c.width_px, c.height_px);
    std::string error;
    ASSERT_TRUE(png_writer::write_png(path("p.png"),
                                      {c.width_px, c.height_px, pixels, &rt::palette()}, error))
        << error;
    const auto decoded = png_read::read(path("p.png"));
    // Stops here when nothing could be read, since the lines below look inside the optional.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width_px, c.width_px);
    EXPECT_EQ(decoded->height_px, c.height_px);
    EXPECT_EQ(decoded->bit_depth, 8);
    EXPECT_EQ(decoded->color_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(decoded->palette,
              std::vector<std::uint32_t>(rt::palette().begin(), rt::palette().end()));
    EXPECT_EQ(decoded->indices, pixels);
    // The largest case has 320,000 pixels of one byte each, so this bound fails if the data is
    // stored without real compression.
    EXPECT_LT(fs::file_size(path("p.png")), 8000u);
    EXPECT_EQ(names(), std::vector<std::string>{"p.png"});
  }
}

TEST_F(PngWriterTest, ReplacesAnExistingPictureWhole) {
  const std::vector<std::uint8_t> first = screen_like(64, 64);
  const std::vector<std::uint8_t> second = noise(64 * 64);
  std::string error;
  ASSERT_TRUE(png_writer::write_png(path("p.png"), {64, 64, first, &rt::palette()}, error));
  ASSERT_TRUE(png_writer::write_png(path("p.png"), {64, 64, second, &rt::palette()}, error));
  EXPECT_EQ(png_read::read(path("p.png"))->indices, second);
  EXPECT_EQ(names(), std::vector<std::string>{"p.png"});
}

TEST_F(PngWriterTest, RefusesWhatIsNoPictureAndWritesNothing) {
  const std::vector<std::uint8_t> four(4, 1);
  std::vector<std::uint8_t> beyond(4, 1);
  // 16 is the first index past the 16 colours, and it sits in the last pixel, so the check has to
  // reach the end of the data.
  beyond[3] = 16;
  struct Case {
    const char* what;
    png_writer::IndexedPicture picture;
    const char* says;
  };
  // The pixel count matches in the cases without width or palette (0 x 4 needs none, 2 x 2 needs
  // four), so a count check alone would let them through.
  const Case cases[] = {
      {"no width", {0, 4, {}, &rt::palette()}, "size 0 x 4"},
      {"negative height", {2, -2, four, &rt::palette()}, "size 2 x -2"},
      {"too few pixels", {4, 4, four, &rt::palette()}, "4 pixels, not 4 x 4"},
      {"too many pixels", {1, 1, four, &rt::palette()}, "4 pixels, not 1 x 1"},
      {"an index past the palette", {2, 2, beyond, &rt::palette()}, "pixel 3 has colour 16"},
      {"no palette", {2, 2, four, nullptr}, "no palette"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(png_writer::write_png(path("p.png"), c.picture, error)) << c.what;
    EXPECT_NE(error.find("cannot write " + path("p.png") + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(names().empty()) << c.what;
  }
}

TEST_F(PngWriterTest, AFolderThatCannotTakeThePictureGivesTheReason) {
  const std::vector<std::uint8_t> pixels = screen_like(8, 8);
  fs::create_directory(dir_ / "taken.png");
  struct Case {
    std::string target;
    const char* reason;
  };
  // Three ways to fail: the parent folder is absent, a directory already holds the name, or the
  // path ends in a slash and names no file.
  const Case cases[] = {
      {path("missing/p.png"), "No such file or directory"},
      {path("taken.png"), "Is a directory"},
      {dir_.string() + "/", "not a file name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(png_writer::write_png(c.target, {8, 8, pixels, &rt::palette()}, error))
        << c.target;
    EXPECT_EQ(error, "cannot write " + c.target + ": " + c.reason);
    EXPECT_EQ(names(), std::vector<std::string>{"taken.png"}) << c.target;
  }
  // A temporary file must not be left inside the directory that stood at the target either.
  EXPECT_TRUE(fs::is_empty(dir_ / "taken.png"));
}

// Past a file-size limit (ulimit -f) a write fails with EFBIG as it would on a full disk: the
// writer says so, removes its temporary file and leaves the old picture in place.
TEST_F(PngWriterTest, AWriteCutShortLeavesTheOldPictureAndNoOtherFile) {
  const std::vector<std::uint8_t> old_pixels = screen_like(64, 64);
  std::string error;
  ASSERT_TRUE(png_writer::write_png(path("p.png"), {64, 64, old_pixels, &rt::palette()}, error));
  // 40,000 pixels with four random bits each cannot shrink much below 20,000 bytes, well past the
  // 4096 allowed below.
  const std::vector<std::uint8_t> big = noise(200 * 200);  // about 20 KB of PNG

  bool written = false;
  bool fresh = false;
  {
    // The limit lives only in this block, so the results are kept in variables and checked once it
    // is gone.
    const scratch::FileSizeLimit limit(4096);
    written = png_writer::write_png(path("p.png"), {200, 200, big, &rt::palette()}, error);
    // The second target does not exist yet: here a failure must create nothing, while for the
    // first it must preserve what was there.
    fresh = png_writer::write_png(path("q.png"), {200, 200, big, &rt::palette()}, error);
  }

  EXPECT_FALSE(written);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(error, "cannot write " + path("q.png") + ": File too large");
  const auto decoded = png_read::read(path("p.png"));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->indices, old_pixels);
  EXPECT_EQ(names(), std::vector<std::string>{"p.png"});
}

TEST_F(PngWriterTest, ASymbolicLinkAtTheTargetIsReplacedNotFollowed) {
  const std::vector<std::uint8_t> pixels = screen_like(16, 16);
  {
    std::ofstream victim(dir_ / "victim");
    victim << "precious";
  }
  fs::create_symlink(dir_ / "victim", dir_ / "linked.png");
  // This link points to a name that does not exist; a writer that followed it would create that
  // file, and the list of names at the end would show it.
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.png");
  for (const char* name : {"linked.png", "dangling.png"}) {
    std::string error;
    ASSERT_TRUE(png_writer::write_png(path(name), {16, 16, pixels, &rt::palette()}, error))
        << error;
    // symlink_status looks at the entry itself; plain status would follow a link and report a
    // regular file even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / name))) << name;
    EXPECT_EQ(png_read::read(path(name))->indices, pixels) << name;
  }
  EXPECT_EQ(contents(dir_ / "victim"), "precious");
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling.png", "linked.png", "victim"}));
}

}  // namespace
