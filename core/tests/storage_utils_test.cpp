// The storage facade: the disk reserve, the retry of a failed write, and the answers of the
// remote side when no remote store is set.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/storage_utils.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

class StorageUtilsTest : public coverline::testing::EngineTest {};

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
