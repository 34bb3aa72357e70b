// The worker pool: every item of a loop runs once, on one lane at a time, and the loop returns
// only when all have run, whether the helpers spin, sleep or are not there at all.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/worker_pool.h"

namespace engine {
namespace {

TEST(WorkerPoolTest, EveryItemRunsOnceAndItsWritesAreSeenAfterTheLoop) {
  struct Case {
    int helpers, count;
  };
  // Counts past a run of the job word's items (65,535) too.
  const Case cases[] = {{0, 0}, {0, 5}, {1, 1}, {1, 2}, {3, 7}, {3, 1000}, {2, 70000}};
  for (const Case& c : cases) {
    WorkerPool pool(c.helpers);
    EXPECT_EQ(pool.Helpers(), c.helpers);
    std::vector<int> runs(static_cast<size_t>(c.count), 0);  // plain ints: each item its own
    std::vector<std::atomic<int>> lanes(static_cast<size_t>(c.helpers) + 1);
    auto body = [&](int item, int lane) {
      ++runs[static_cast<size_t>(item)];
      ASSERT_GE(lane, 0);
      ASSERT_LE(lane, c.helpers);
      lanes[static_cast<size_t>(lane)].fetch_add(1);
    };
    pool.Run(c.count, body);
    int total = 0;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << c.helpers << " helpers, item " << i;
      total += runs[static_cast<size_t>(i)];
    }
    int byLane = 0;
    for (auto& l : lanes) byLane += l.load();
    EXPECT_EQ(total, c.count);
    EXPECT_EQ(byLane, c.count);
  }
}

TEST(WorkerPoolTest, ALaneRunsOneItemAtATime) {
  WorkerPool pool(3);
  std::vector<std::atomic<bool>> busy(4);
  std::atomic<int> overlaps{0};
  auto body = [&](int, int lane) {
    if (busy[static_cast<size_t>(lane)].exchange(true)) overlaps.fetch_add(1);
    volatile int spin = 0;
    for (int k = 0; k < 2000; ++k) spin = spin + k;
    busy[static_cast<size_t>(lane)].store(false);
  };
  for (int round = 0; round < 200; ++round) pool.Run(16, body);
  EXPECT_EQ(overlaps.load(), 0);
}

TEST(WorkerPoolTest, LoopsBackToBackAndAfterTheHelpersSleptOrWokeAllFinish) {
  WorkerPool pool(3);
  std::atomic<long> sum{0};
  auto body = [&](int item, int) { sum.fetch_add(item + 1); };
  long expected = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = 1 + round % 9;
    if (round % 7 == 0) pool.Wake();  // asleep or not, the helpers look for the loop
    pool.Run(n, body);
    expected += static_cast<long>(n) * (n + 1) / 2;
    ASSERT_EQ(sum.load(), expected) << "round " << round;
    // Now and then a pause long enough for the helpers to fall asleep.
    if (round % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Items long enough for the helpers to join in, run until a helper lane has taken one (the caller
// would take every item itself if none woke): once fresh, once after the helpers fell asleep, once
// after a Wake.
TEST(WorkerPoolTest, TheHelpersTakeItemsFreshAfterSleepingAndWhenWoken) {
  WorkerPool pool(2);
  std::atomic<int> byHelpers{0};
  auto body = [&](int, int lane) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (std::chrono::steady_clock::now() < until) {
    }
    if (lane > 0) byHelpers.fetch_add(1);
  };
  const auto helped = [&] {
    byHelpers.store(0);
    for (int attempt = 0; attempt < 100 && byHelpers.load() == 0; ++attempt) pool.Run(32, body);
    return byHelpers.load() > 0;
  };
  EXPECT_TRUE(helped()) << "fresh";
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(helped()) << "after sleeping";
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  pool.Wake();
  EXPECT_TRUE(helped()) << "woken";
}

TEST(WorkerPoolTest, TheSharedPoolsHelpersFollowTheSettingOrTheMachine) {
  struct Case {
    const char* setting;
    int hardwareThreads, helpers;
  };
  const Case cases[] = {
      {nullptr, 16, 3}, {nullptr, 3, 2}, {nullptr, 1, 0}, {nullptr, 0, 0},  // 0: not known
      {"", 8, 3},       {"0", 8, 0},     {"2", 8, 2},     {"3", 1, 3},
      {"4", 8, 3},      {"-1", 8, 3},    {"two", 2, 1},   {"1 ", 8, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorkerPool::SharedHelpers(c.setting, c.hardwareThreads), c.helpers)
        << (c.setting ? c.setting : "(none)") << " on " << c.hardwareThreads;
}

TEST(WorkerPoolTest, TheSharedPoolIsOneAndRunsLoops) {
  WorkerPool& pool = WorkerPool::Shared();
  EXPECT_EQ(&pool, &WorkerPool::Shared());
  EXPECT_GE(pool.Helpers(), 0);
  EXPECT_LE(pool.Helpers(), WorkerPool::kMostShared);
  std::vector<int> seen(10, 0);
  auto body = [&](int item, int) { seen[static_cast<size_t>(item)] = item * item; };
  pool.Run(10, body);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i * i);
}

}  // namespace
}  // namespace engine
