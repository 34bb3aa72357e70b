/*
 * Checks that WriteFileAtomically writes to a file with ".tmp" added to its name and then renames
 * it over the target, so that a reader finds either the old text or the new. It returns an empty
 * string on success and otherwise a message naming the step that failed.
 */
#include "engine/platform/file_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("file_write_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(FileWriteTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  const fs::path file = folder_ / "queue.jsonl";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the write below.
  std::ofstream(file) << "old\n";
  EXPECT_EQ(engine::WriteFileAtomically(file.string(), "new one\nsecond\n"), "");
  EXPECT_EQ(Read(file), "new one\nsecond\n");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(FileWriteTest, AFailedWriteSaysWhatFailedAndKeepsWhatStoodThere) {
  struct Case {
    const char* name;
    fs::path path;
    const char* says;
  };
  // A path that is a folder: the temporary file is written, its rename over the folder fails.
  const fs::path taken = folder_ / "taken";
  fs::create_directories(taken / "inside");
  const Case cases[] = {
      {"a missing folder", folder_ / "missing" / "file", "cannot create"},
      {"a folder in the way", taken, "cannot rename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = engine::WriteFileAtomically(c.path.string(), "text");
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    // This covers the rename case too: the temporary file was written there and has to be removed
    // again.
    EXPECT_FALSE(fs::exists(c.path.string() + ".tmp"));
  }
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
}

}  // namespace
