// factor-drill-replay's pictures as files: each is whole or absent when the disk fills up, and a
// symbolic link planted at a picture's name is replaced, never followed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/png_read.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the replay tool with its --png folder on a file system of `size_kb` KB: a tmpfs mounted
// in a mount namespace of its own where the machine allows one (root, or a user namespace), else
// under a file-size limit of 2 KB (`ulimit -f`), which the first picture, the menu, exceeds.
// Afterwards `dir`/pictures holds what the tool left in its folder, `dir`/status its exit
// status, `dir`/stderr what it said and `dir`/mode "tmpfs" or "ulimit".
constexpr char kOnASmallDisk[] = R"(
set -u
dir=$1 size_kb=$2; shift 2
mkdir -p "$dir/mnt" "$dir/pictures"
inner='dir=$1 size_kb=$2; shift 2
mount -t tmpfs -o size=${size_kb}k tmpfs "$dir/mnt" || exit 90
echo tmpfs >"$dir/mode"
"$@" --png "$dir/mnt" >/dev/null 2>"$dir/stderr"; echo $? >"$dir/status"
cp -a "$dir/mnt/." "$dir/pictures/"'
for ns in "unshare -m" "unshare -rm"; do
  if $ns true 2>/dev/null && $ns bash -c "$inner" inner "$dir" "$size_kb" "$@"; then exit 0; fi
done
echo ulimit >"$dir/mode"
(ulimit -f 2; "$@" --png "$dir/pictures" >/dev/null 2>"$dir/stderr"; echo $? >"$dir/status")
)";

using ReplayPngTest = scratch::FolderTest;

// The keys of level 4 with 9 exercises, played through: about 40 waits, 1 to 4 KB a picture.
std::string long_run() {
  std::string keys = " 4 9 {Enter}";
  for (int i = 0; i < 40; ++i) keys += " x";
  return keys;
}

TEST_F(ReplayPngTest, OnAFullDiskEachPictureIsWholeOrAbsent) {
  const std::string script = (dir_ / "small-disk.sh").string();
  std::ofstream(script) << kOnASmallDisk;
  const std::string command = "bash " + script + " " + dir_.string() + " 12 " +
                              FACTOR_DRILL_REPLAY + " --clock 100" + long_run();
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string mode = contents(dir_ / "mode");
  SCOPED_TRACE("on a disk made with " + mode);
  const int status = std::atoi(contents(dir_ / "status").c_str());
  EXPECT_NE(status, 0);
  EXPECT_NE(status, 2);
  EXPECT_NE(status, 3);
  const std::string said = contents(dir_ / "stderr");
  const std::string reason = mode == "tmpfs\n" ? "No space left on device" : "File too large";
  EXPECT_NE(said.find("factor-drill-replay: cannot write "), std::string::npos) << said;
  EXPECT_NE(said.find("/wait-"), std::string::npos) << said;
  EXPECT_NE(said.find(reason), std::string::npos) << said;

  // Whole pictures for the first waits, then none: the tool stops writing at the first failure.
  const std::vector<std::string> listed = names("pictures");
  const std::set<std::string> left(listed.begin(), listed.end());
  for (std::size_t n = 1; n <= left.size(); ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "wait-%04zu.png", n);
    ASSERT_TRUE(left.count(name)) << name << " is missing among " << left.size();
    const auto picture = png_read::read((dir_ / "pictures" / name).string());
    ASSERT_TRUE(picture) << name << " is not a whole PNG";
    EXPECT_EQ(picture->width_px, 640);
    EXPECT_EQ(picture->height_px, 500);
  }
  if (mode == "tmpfs\n") {
    EXPECT_GE(left.size(), 1u);
  }
  EXPECT_LT(left.size(), 30u);
}

TEST_F(ReplayPngTest, ALinkPlantedAtAPictureLeavesItsTargetUntouched) {
  const fs::path pictures = dir_ / "pictures";
  fs::create_directories(pictures);
  std::ofstream(dir_ / "victim") << "precious";
  fs::create_symlink(dir_ / "victim", pictures / "wait-0001.png");
  const std::string command = std::string(FACTOR_DRILL_REPLAY) + " --clock 100 --png " +
                              pictures.string() + " 3 2 {Enter} x >/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 3);
  EXPECT_EQ(contents(dir_ / "victim"), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pictures / "wait-0001.png")));
  const auto picture = png_read::read((pictures / "wait-0001.png").string());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width_px, 640);
  EXPECT_EQ(picture->indices.size(), 640u * 500u);
}

// The picture folder moved away while the tool runs: the next picture cannot be written (exit
// status 4, naming it), and the moved folder holds whole pictures and no temporary file. The keys
// come through a FIFO, so the folder moves while the tool waits for them at the hint line's wait,
// its fourth.
TEST_F(ReplayPngTest, APictureFolderMovedAwayMidRunKeepsNoTemporaryFile) {
  const std::string script = R"(
set -u
dir=$1 replay=$2
cd "$dir" && mkdir pictures && mkfifo keys
(
  exec 3>keys
  echo "4 9 {Enter}" >&3
  for _ in $(seq 100); do [ -e pictures/wait-0004.png ] && break; sleep 0.05; done
  mv pictures pictures.gone
  echo "x x x x" >&3
) &
timeout 20 "$replay" --clock 100 --png pictures --keys-file keys >/dev/null 2>stderr
echo $? >status
wait
)";
  std::ofstream(dir_ / "moved.sh") << script;
  const std::string command =
      "bash " + path("moved.sh") + " " + dir_.string() + " " + FACTOR_DRILL_REPLAY;
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(contents(dir_ / "status"), "4\n");
  EXPECT_EQ(
      contents(dir_ / "stderr"),
      "factor-drill-replay: cannot write pictures/wait-0005.png: No such file or directory\n");
  EXPECT_EQ(names("pictures.gone"), (std::vector<std::string>{"wait-0001.png", "wait-0002.png",
                                                              "wait-0003.png", "wait-0004.png"}));
  for (const std::string& name : names("pictures.gone")) {
    EXPECT_TRUE(png_read::read((dir_ / "pictures.gone" / name).string())) << name;
  }
}

}  // namespace
