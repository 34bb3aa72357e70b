// The block pool of routine frames and tasks: blocks of every size class and beyond it are
// usable, a freed block comes back for the next request of its class (the pool is off under
// AddressSanitizer, which then sees every block), and a routine started again and again runs.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/block_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::detail::BlockAllocate;
using engine::detail::BlockFree;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

TEST(BlockPoolTest, BlocksOfEverySizeAreUsableAndFreedOnesComeBack) {
  for (std::size_t bytes : {1u, 63u, 64u, 65u, 500u, 4096u, 4097u, 100000u}) {
    void* a = BlockAllocate(bytes);
    std::memset(a, 0xab, bytes);
    const std::size_t held = engine::detail::BlocksHeld();
    BlockFree(a, bytes);
    const bool kept = kPooled && bytes <= 4096;
    EXPECT_EQ(engine::detail::BlocksHeld(), held + (kept ? 1 : 0)) << bytes;
    void* b = BlockAllocate(bytes);
    if (kept) EXPECT_EQ(a, b) << bytes;
    BlockFree(b, bytes);
  }
  BlockFree(nullptr, 64);
}

class BlockPoolRoutineTest : public coverline::testing::EngineTest {};

class Blinker : public engine::Behaviour {
 public:
  int blinks = 0;
  engine::Routine<> Blink(int times) {
    for (int i = 0; i < times; ++i) {
      co_await engine::NextFrame();
      ++blinks;
    }
  }
};

TEST_F(BlockPoolRoutineTest, RoutinesStartedAgainAndAgainRunToTheirEnd) {
  auto* b = engine::GameObject::Create("lamp")->AddComponent<Blinker>();
  for (int round = 0; round < 50; ++round) {
    b->StartRoutine(&Blinker::Blink, 3);
    b->StartRoutine(&Blinker::Blink, 1);
    Step(4);
  }
  EXPECT_EQ(b->blinks, 50 * 4);
  EXPECT_EQ(b->runningRoutineCount(), 0u);
}

}  // namespace
