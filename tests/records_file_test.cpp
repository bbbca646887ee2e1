// The records file on the disk: rounds added one by one, the file written whole, and a damaged
// file set aside with a message, never lost and never a crash.
#include "host/answers/records_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/answers/records.h"

namespace {

namespace fs = std::filesystem;
using answers::RoundRecord;

class RecordsFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) /
              ("records-file-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    path_ = (folder_ / "factor-drill" / "records.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  static RoundRecord round(int right) {
    RoundRecord r;
    r.started = {2027, 1, 5, 10, 32, 7};
    r.level = 2;
    r.count = 5;
    r.right = right;
    r.wrong = 5 - right;
    r.seconds = 61;
    return r;
  }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The names in the records' folder.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
      out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(RecordsFile, AddsRoundsToAFileOfTheOwnersOwn) {
  EXPECT_TRUE(answers::load_records(path_).rounds.empty());
  EXPECT_FALSE(answers::load_records(path_).problem);
  std::string message;
  ASSERT_TRUE(answers::keep_round(path_, round(5), message)) << message;
  ASSERT_TRUE(answers::keep_round(path_, round(3), message)) << message;
  EXPECT_EQ(message, "");
  const answers::LoadedRecords loaded = answers::load_records(path_);
  ASSERT_EQ(loaded.rounds.size(), 2u);
  EXPECT_EQ(loaded.rounds[0], round(5));
  EXPECT_EQ(loaded.rounds[1], round(3));
  EXPECT_EQ(read(path_), answers::records_text({round(5), round(3)}));
  // Nothing but the file: no temporary file left beside it.
  EXPECT_EQ(names(), std::vector<std::string>{"records.txt"});
  struct stat file {};
  ASSERT_EQ(stat(path_.c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  struct stat folder {};
  ASSERT_EQ(stat(fs::path(path_).parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(RecordsFile, SetsADamagedFileAsideAndKeepsWhatReads) {
  fs::create_directories(fs::path(path_).parent_path());
  // A file cut short in its second round.
  const std::string whole = answers::records_text({round(4), round(2)});
  const std::string cut = whole.substr(0, whole.size() - 7);
  std::ofstream(path_, std::ios::binary) << cut;
  const answers::LoadedRecords loaded = answers::load_records(path_);
  EXPECT_EQ(loaded.rounds.size(), 1u);
  EXPECT_EQ(loaded.problem.value_or(""), "line 3: cut short");
  std::string message;
  ASSERT_TRUE(answers::keep_round(path_, round(1), message));
  EXPECT_NE(message.find("was damaged (line 3: cut short); it is kept as " + path_ + ".damaged-"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("the 1 rounds read from it stay"), std::string::npos) << message;
  const std::vector<std::string> after = names();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], "records.txt");
  EXPECT_EQ(after[1].rfind("records.txt.damaged-", 0), 0u);
  EXPECT_EQ(read(fs::path(path_).parent_path() / after[1]), cut);
  EXPECT_EQ(read(path_), answers::records_text({round(4), round(1)}));
}

TEST_F(RecordsFile, SaysWhenTheRoundCannotBeKept) {
  // A folder where the file should be: it cannot be read, and is set aside whole, never emptied.
  fs::create_directories(path_);
  std::ofstream(path_ + "/inside") << "kept";
  EXPECT_EQ(answers::load_records(path_).problem.value_or(""), "it is not a file");
  std::string message;
  EXPECT_TRUE(answers::keep_round(path_, round(1), message));
  EXPECT_NE(message.find("(it is not a file); it is kept as"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_regular_file(path_));
  const std::vector<std::string> after = names();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(read(fs::path(path_).parent_path() / after[1] / "inside"), "kept");
  // A folder that cannot be made: the message says the round is not kept.
  const std::string below_a_file = (folder_ / "file" / "records.txt").string();
  std::ofstream((folder_ / "file").string()) << "x";
  EXPECT_FALSE(answers::keep_round(below_a_file, round(1), message));
  EXPECT_NE(message.find("this round is not kept"), std::string::npos) << message;
}

}  // namespace
