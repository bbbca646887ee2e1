// The file writer: a file appears whole or not at all, an old one stays whole until its
// replacement is, nothing is left beside it after a failure, a link is replaced as a name, what
// is not a file is refused, and a folder moved away mid-write keeps no temporary file.
#include "host/file_writer/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using FileWriterTest = scratch::FolderTest;

// The target is read after both writes but before commit, the moment at which a writer working in
// place would already show "new page" or a cut file.
TEST_F(FileWriterTest, AnOldFileStaysWholeUntilItsReplacementIsCommitted) {
  std::string error;
  ASSERT_TRUE(file_writer::write_file(path("sheet.html"), "old page", error)) << error;
  file_writer::NewFile file;
  ASSERT_TRUE(file.open(path("sheet.html"))) << file.error();
  ASSERT_TRUE(file.write("new "));
  ASSERT_TRUE(file.write("page"));
  EXPECT_EQ(contents(dir_ / "sheet.html"), "old page");
  EXPECT_EQ(names().size(), 2u);  // the page and the hidden temporary file
  ASSERT_TRUE(file.commit()) << file.error();
  EXPECT_EQ(contents(dir_ / "sheet.html"), "new page");
  EXPECT_EQ(names(), std::vector<std::string>{"sheet.html"});
  EXPECT_TRUE(file.error().empty());
}

// Covers two ways to abandon a write, each for a name that exists and one that does not:
// destruction without commit, and fail() followed by a refused commit.
TEST_F(FileWriterTest, AFileNotCommittedLeavesNothing) {
  std::string error;
  ASSERT_TRUE(file_writer::write_file(path("kept.html"), "kept", error));
  for (const char* name : {"kept.html", "fresh.html"}) {
    {
      // The inner block ends this writer's life before the next one opens the same name, so its
      // destructor does the cleaning up.
      file_writer::NewFile file;
      ASSERT_TRUE(file.open(path(name)));
      ASSERT_TRUE(file.write("half a pa"));
    }
    file_writer::NewFile failed;
    ASSERT_TRUE(failed.open(path(name)));
    // The caller passes the bare reason; error() puts "cannot write", the path and a colon before
    // it, and commit() then returns false.
    failed.fail("the page could not be made");
    EXPECT_EQ(failed.error(), "cannot write " + path(name) + ": the page could not be made");
    EXPECT_FALSE(failed.commit());
  }
  EXPECT_EQ(names(), std::vector<std::string>{"kept.html"});
  EXPECT_EQ(contents(dir_ / "kept.html"), "kept");
}

// Each refused target is left as it was, with nothing beside it.
TEST_F(FileWriterTest, WhatIsNotAFileIsRefusedWithItsReason) {
  fs::create_directory(dir_ / "folder.html");
  // A plain open of a FIFO for writing blocks until a reader comes, so the refusal also keeps this
  // test from hanging.
  ASSERT_EQ(mkfifo(path("fifo.html").c_str(), 0600), 0);
  struct Case {
    std::string target;
    std::string reason;
  };
  const Case cases[] = {
      {path("folder.html"), "Is a directory"},
      {path("fifo.html"), "a FIFO, not a file"},
      {path("missing/sheet.html"), "No such file or directory"},
      {path("") + "/", "not a file name"},
      {path(".."), "not a file name"},
      {"", "not a file name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(file_writer::write_file(c.target, "page", error)) << c.target;
    EXPECT_EQ(error, "cannot write " + c.target + ": " + c.reason);
  }
  // The list also shows that the folder "missing" was not created for the third case.
  EXPECT_EQ(names(), (std::vector<std::string>{"fifo.html", "folder.html"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder.html"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.html"));
}

TEST_F(FileWriterTest, ALinkIsReplacedAsANameAndItsTargetIsUntouched) {
  std::ofstream(dir_ / "victim.txt") << "precious";
  fs::create_symlink(dir_ / "victim.txt", dir_ / "link.html");
  fs::create_symlink(dir_ / "nowhere.txt", dir_ / "dangling.html");
  // A symbolic link may be made before its target, so the FIFO can follow on the next line.
  fs::create_symlink(dir_ / "fifo", dir_ / "to-fifo.html");
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  for (const char* name : {"link.html", "dangling.html", "to-fifo.html"}) {
    std::string error;
    ASSERT_TRUE(file_writer::write_file(path(name), "page", error)) << error;
    // symlink_status looks at the name itself. Following the link would find a regular file behind
    // link.html even if the page had been written through it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / name))) << name;
    EXPECT_EQ(contents(dir_ / name), "page") << name;
  }
  EXPECT_EQ(contents(dir_ / "victim.txt"), "precious");
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling.html", "fifo", "link.html", "to-fifo.html",
                                               "victim.txt"}));
}

// The writer itself ignores SIGXFSZ, so a file-size limit is an error with a reason instead of
// the end of the process.
TEST_F(FileWriterTest, AFileSizeLimitIsAnErrorAndLeavesTheOldFile) {
  std::string error;
  ASSERT_TRUE(file_writer::write_file(path("sheet.html"), "old page", error));
  // 10000 bytes exceed the limit of 4096 set below, while the 8 bytes of "old page" were written
  // before any limit.
  const std::string big(10000, 'x');
  bool replaced = false;
  bool fresh = false;
  std::string replaced_error;
  {
    // The results are kept in variables and checked after the block, outside the limit's scope.
    // The first message is copied because the second call reuses the same string.
    const scratch::FileSizeLimit limit(4096);
    replaced = file_writer::write_file(path("sheet.html"), big, error);
    replaced_error = error;
    fresh = file_writer::write_file(path("new.html"), big, error);
  }

  EXPECT_FALSE(replaced);
  EXPECT_EQ(replaced_error, "cannot write " + path("sheet.html") + ": File too large");
  EXPECT_FALSE(fresh);
  EXPECT_EQ(error, "cannot write " + path("new.html") + ": File too large");
  EXPECT_EQ(contents(dir_ / "sheet.html"), "old page");
  EXPECT_EQ(names(), std::vector<std::string>{"sheet.html"});
}

// The folder is moved away between the temporary file's making and its end: the file is put in
// place, or removed, in the folder where it now is.
TEST_F(FileWriterTest, AFolderMovedAwayMidWriteKeepsNoTemporaryFile) {
  for (const bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "committed" : "abandoned");
    fs::create_directory(dir_ / "pictures");
    {
      file_writer::NewFile file;
      ASSERT_TRUE(file.open(path("pictures/wait-0412.png")));
      ASSERT_TRUE(file.write("picture"));
      // From here the path given to open() leads nowhere, so neither commit nor cleanup can
      // succeed by looking that path up again.
      fs::rename(dir_ / "pictures", dir_ / "pictures.gone");
      if (committed) {
        EXPECT_TRUE(file.commit()) << file.error();
      }
    }
    // The writer's block has closed by now, so in the abandoned round its destructor has already
    // had to remove the temporary file.
    EXPECT_EQ(names("pictures.gone"),
              committed ? std::vector<std::string>{"wait-0412.png"} : std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir_ / "pictures"));
    // Clears the name for the second round, whose rename would fail on a folder that is not empty.
    fs::remove_all(dir_ / "pictures.gone");
  }
}

// ESC, BEL and the lone byte 0x9b each become one question mark, while printable neighbours such
// as "]0;" stay. The Japanese path guards the other side: "プ" is E3 83 97 in UTF-8, so replacing
// every byte from 0x80 to 0x9f would garble it.
TEST_F(FileWriterTest, ControlCharactersOfAPathAreShownAsQuestionMarks) {
  const std::string target = path("\x1b]0;OWNED\a/x\x9b.html");
  std::string error;
  EXPECT_FALSE(file_writer::write_file(target, "page", error));
  EXPECT_EQ(error, "cannot write " + path("?]0;OWNED?/x?.html") + ": No such file or directory");
  const std::string japanese = path("プリント/x.html");
  EXPECT_FALSE(file_writer::write_file(japanese, "page", error));
  EXPECT_EQ(error, "cannot write " + japanese + ": No such file or directory");
}

TEST_F(FileWriterTest, AReplacedFileKeepsItsPermissionsAndANewOwnFileIsTheOwners) {
  std::string error;
  ASSERT_TRUE(file_writer::write_file(path("shared.html"), "old", error));
  // With the common umask 022 a newly created file would get 0644, so 0640 after the second write
  // points to the old file's mode being carried over.
  ASSERT_EQ(chmod(path("shared.html").c_str(), 0640), 0);
  ASSERT_TRUE(file_writer::write_file(path("shared.html"), "new", error));
  ASSERT_TRUE(
      file_writer::write_file(path("own.txt"), "record", error, file_writer::Access::owner_only));
  const auto mode = [&](const char* name) {
    struct stat st {};
    stat(path(name).c_str(), &st);
    // st_mode also holds the file type; the mask leaves the nine permission bits.
    return st.st_mode & 0777;
  };
  EXPECT_EQ(mode("shared.html"), 0640u);
  EXPECT_EQ(mode("own.txt"), 0600u);
}

TEST_F(FileWriterTest, ANameAsLongAsTheFolderAllowsStillGetsATemporaryFile) {
  // 251 + 4 makes 255 bytes, the usual limit for one name on Linux file systems. A temporary name
  // formed by adding to the target's name would be too long to create.
  const std::string name = std::string(251, 'n') + ".htm";
  std::string error;
  ASSERT_TRUE(file_writer::write_file(path(name), "page", error)) << error;
  EXPECT_EQ(names(), std::vector<std::string>{name});
}

}  // namespace
