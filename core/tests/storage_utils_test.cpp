// The storage facade: the disk reserve, the retry of a failed write, a failed write leaving the
// file as it stood, and the answers of the remote side when no remote store is set.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "core/storage_utils.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

class StorageUtilsTest : public coverline::testing::EngineTest {};

// While it lives, no file of the process grows beyond `bytes`: a write past the limit answers
// EFBIG (its signal ignored), as a full disk's answers ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t previous_ = SIG_DFL;
};

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(StorageUtilsTest, FirstUseWritesTheReserve) {
  EXPECT_FALSE(StorageUtils::ExistsLocal("none"));
  ASSERT_TRUE(fs::exists(dataDir() / "mem0"));
  EXPECT_EQ(fs::file_size(dataDir() / "mem0"), 2'000'000u);
  EXPECT_EQ(StorageUtils::BuildLocalPath("a.txt"), (dataDir() / "a.txt").string());
}

TEST_F(StorageUtilsTest, ExistingReserveIsKept) {
  {
    std::FILE* f = std::fopen((dataDir() / "mem0").c_str(), "wb");
    std::fputs("abc", f);
    std::fclose(f);
  }
  StorageUtils::InitRemoteStorage();
  EXPECT_EQ(fs::file_size(dataDir() / "mem0"), 3u);
}

TEST_F(StorageUtilsTest, TextAndBytesRoundTrip) {
  std::string bytes("a\0b\xff", 4);
  EXPECT_EQ(StorageUtils::WriteAllBytesLocal("b.bin", bytes), 0);
  EXPECT_EQ(StorageUtils::ReadAllBytesLocal("b.bin"), bytes);
  EXPECT_EQ(StorageUtils::WriteAllTextLocal("t.txt", "hola"), 0);
  EXPECT_EQ(StorageUtils::ReadAllTextLocal("t.txt"), "hola");
  EXPECT_TRUE(LogContains("[WriteAllTextLocal]"));
  EXPECT_TRUE(LogContains("[WriteAllBytesLocal]"));
  EXPECT_TRUE(StorageUtils::GetLocalFileDate("t.txt").has_value());
  EXPECT_TRUE(StorageUtils::DeleteLocal("t.txt"));
  EXPECT_THROW(StorageUtils::ReadAllTextLocal("t.txt"), std::runtime_error);
}

TEST_F(StorageUtilsTest, FailedWriteShrinksTheReserveAndRetries) {
  StorageUtils::InitRemoteStorage();
  int failures = 1;
  StorageUtils::SetWriteFaultForTesting(
      [&](const std::string& f) { return f.starts_with("save.") && failures-- > 0; });
  std::string text(1000, 'x');
  EXPECT_EQ(StorageUtils::WriteAllTextLocal("save.txt", text), 0);
  EXPECT_EQ(StorageUtils::ReadAllTextLocal("save.txt"), text);
  EXPECT_EQ(fs::file_size(dataDir() / "mem0"), 2'000'000u - 2000u);

  failures = 1;
  std::string bytes(500, 'y');
  EXPECT_EQ(StorageUtils::WriteAllBytesLocal("save.bin", bytes), 0);
  EXPECT_EQ(fs::file_size(dataDir() / "mem0"), 2'000'000u - 2500u);
}

TEST_F(StorageUtilsTest, ReserveNeverBelowOneByteAndSecondFailureAnswersMinusOne) {
  StorageUtils::InitRemoteStorage();
  StorageUtils::SetWriteFaultForTesting([](const std::string& f) { return f == "big.txt"; });
  EXPECT_EQ(StorageUtils::WriteAllTextLocal("big.txt", std::string(1'500'000, 'z')), -1);
  EXPECT_EQ(fs::file_size(dataDir() / "mem0"), 1u);
}

// A write that fails, and fails again after the reserve is freed, answers -1 and leaves the file
// as it stood with no temporary file beside it: the file the tournament is saved in keeps the
// last tournament written, where a write in place cut it, and the retry then removed it.
TEST_F(StorageUtilsTest, AFailedWriteLeavesTheFileAsItStood) {
  const std::string file = "tournament.json";
  struct Case {
    const char* name;
    std::function<int(std::string_view text)> write;
  };
  const Case cases[] = {
      {"the test hook's full disk",
       [&](std::string_view text) {
         StorageUtils::SetWriteFaultForTesting([&](const std::string& f) { return f == file; });
         const int answer = StorageUtils::WriteAllTextLocal(file, text);
         StorageUtils::SetWriteFaultForTesting(nullptr);
         return answer;
       }},
      {"cut short by the file size limit",
       [&](std::string_view text) {
         FileSizeLimit limit(64 * 1024);
         return StorageUtils::WriteAllTextLocal(file, text);
       }},
  };
  const std::string old = "{\"the tournament\": \"as it stood\"}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(StorageUtils::WriteAllTextLocal(file, old), 0);
    EXPECT_EQ(c.write(std::string(256 * 1024, 'n')), -1);
    EXPECT_EQ(ReadWhole(dataDir() / file), old);
    EXPECT_FALSE(fs::exists(dataDir() / (file + ".tmp")));
  }
  EXPECT_EQ(StorageUtils::WriteAllTextLocal(file, "{}"), 0) << "the next write goes through";
  EXPECT_EQ(ReadWhole(dataDir() / file), "{}");
}

TEST_F(StorageUtilsTest, NoRemoteStore) {
  EXPECT_EQ(StorageUtils::RemoteStorage(), nullptr);
  EXPECT_FALSE(StorageUtils::IsCloudStorageAvailable());
  EXPECT_TRUE(StorageUtils::IsRemoteStorageReady());
  StorageUtils::EnableCloudStorage(true);
  EXPECT_FALSE(StorageUtils::ExistsRemote("misdatos.dat"));
  EXPECT_FALSE(StorageUtils::ReadAllTextRemote("misdatos.dat").has_value());
  EXPECT_THROW(StorageUtils::ReadAllBytesRemote("misdatos.dat"), std::runtime_error);
  EXPECT_FALSE(StorageUtils::OverwriteLocalFile("misdatos.dat"));
  StorageUtils::WriteAllBytesRemote("misdatos.dat", "x");
  EXPECT_TRUE(LogContains("[WriteAllBytesRemote] misdatos.dat"));
  EXPECT_TRUE(LogContains("[WriteAllBytesRemote] no remote data"));

  auto file = engine::Runtime::StartGlobalRoutine(StorageUtils::SynchronizeFileCoroutine("misdatos.dat"));
  auto all = engine::Runtime::StartGlobalRoutine(StorageUtils::GetRemoteDataSynchronizationCoroutine()());
  ASSERT_TRUE(file.finished());
  ASSERT_TRUE(all.finished());
  EXPECT_EQ(*file.result<SynchronizationState>(), SynchronizationState::FAILED);
  EXPECT_EQ(*all.result<SynchronizationState>(), SynchronizationState::FAILED);
}

}  // namespace
