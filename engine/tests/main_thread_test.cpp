// The hand-off queue: actions posted from other threads run on the thread that steps the frames,
// in step 1 after input, in the order posted, once each; a reset drops what was not run.

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class MainThreadTest : public coverline::testing::EngineTest {};

TEST_F(MainThreadTest, ActionsPostedFromAnotherThreadRunOnTheFrameThreadInOrderOnce) {
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  // Each action copies i, because the loop is over by the time it runs. The vectors need no lock,
  // as only the thread that steps the frames touches them.
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i)
      MainThread::Post([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  // Joining first makes sure that all three posts are in the queue before the count is read.
  poster.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before a frame";
  EXPECT_EQ(MainThread::PendingCount(), 3u);
  Step();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(MainThread::IsMainThread());
  Step();
  EXPECT_EQ(ran.size(), 3u) << "each action runs once";
}

TEST_F(MainThreadTest, AnActionSeesThisFramesInputAndOnePostedWhileRunningWaitsAFrame) {
  PressKey(KeyCode::Space);
  bool sawKey = false;
  int later = 0;
  MainThread::Post([&] {
    sawKey = Input::GetKeyDown(KeyCode::Space);
    // Posted while the queue is being run, so it is left for the next frame; an action that posts
    // itself again therefore can't hold up a frame forever.
    MainThread::Post([&] { ++later; });
  });
  Step();
  EXPECT_TRUE(sawKey) << "the queue runs after input";
  EXPECT_EQ(later, 0);
  Step();
  EXPECT_EQ(later, 1);
}

TEST_F(MainThreadTest, AFailingActionIsLoggedAndTheOthersStillRun) {
  bool second = false;
  // The throwing action goes first, so the second can run only if the failure is caught for each
  // action.
  MainThread::Post([] { throw std::runtime_error("broken"); });
  MainThread::Post([&] { second = true; });
  Step();
  EXPECT_TRUE(second);
  EXPECT_TRUE(LogContains("a posted action failed: broken", LogLevel::Error));
}

TEST_F(MainThreadTest, AResetDropsWhatWasNotRun) {
  bool ran = false;
  MainThread::Post([&] { ran = true; });
  // The action is still waiting here, so the reset has something to drop.
  Runtime::Reset();
  EXPECT_EQ(MainThread::PendingCount(), 0u);
  Step();
  EXPECT_FALSE(ran);
}

TEST_F(MainThreadTest, ManyThreadsPostingAtOnceLoseNothing) {
  std::atomic<int> total{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&] {
      for (int i = 0; i < 250; ++i) MainThread::Post([&] { total.fetch_add(1); });
    });
  // All 4 x 250 posts must be in the queue before the single Step, which then has to run all 1000.
  for (auto& p : posters) p.join();
  Step();
  EXPECT_EQ(total.load(), 1000);
}

}  // namespace
}  // namespace engine
