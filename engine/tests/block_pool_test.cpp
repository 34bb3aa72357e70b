// The block pool of routine frames and tasks: blocks of every size class and beyond it are
// usable, a freed block comes back for the next request of its class (the pool is off under
// AddressSanitizer, which then sees every block), and a routine started again and again runs.
// The objects' own blocks: objects of every size, made and freed in turns, and their lists of
// components, grown and shrunk, each keep memory of their own.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/block_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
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

// Objects of a size each: a few bytes, about a class's step, a large component's, and past the
// largest class.
template <std::size_t N>
struct Blob : engine::Object {
  unsigned char bytes[N];
};
// And one whose alignment is past the heap's, which takes the aligned operator new.
struct alignas(64) WideBlob : engine::Object {
  unsigned char bytes[40];
};

TEST(ObjectBlocksTest, ObjectsOfEverySizeMadeAndFreedInTurnsEachKeepTheirOwnMemory) {
  struct Live {
    std::unique_ptr<engine::Object> object;
    unsigned char* bytes;
    std::size_t size, whole, align;
    unsigned char mark;
  };
  std::vector<Live> live;
  unsigned char next = 1;
  auto make = [&](auto type) {
    using B = typename decltype(type)::type;
    auto* b = new B;
    std::memset(b->bytes, next, sizeof b->bytes);
    live.push_back(
        {std::unique_ptr<engine::Object>(b), b->bytes, sizeof b->bytes, sizeof(B), alignof(B), next});
    next = static_cast<unsigned char>(next % 250 + 1);
  };
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 40; ++i) {
      make(std::type_identity<Blob<1>>{});
      make(std::type_identity<Blob<9>>{});
      make(std::type_identity<Blob<24>>{});
      make(std::type_identity<Blob<100>>{});
      make(std::type_identity<Blob<1000>>{});
      make(std::type_identity<Blob<2100>>{});
      make(std::type_identity<WideBlob>{});
    }
    // Every other one freed, in a different order each round: their blocks serve the next round.
    for (std::size_t i = round % 2; i < live.size(); i += 2) live[i].object.reset();
    std::erase_if(live, [](const Live& l) { return !l.object; });
  }
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
  for (const Live& l : live) {
    const auto at = reinterpret_cast<std::uintptr_t>(l.object.get());
    EXPECT_EQ(at % std::max(l.align, alignof(std::max_align_t)), 0u);
    spans.emplace_back(at, at + l.whole);
    for (std::size_t i = 0; i < l.size; ++i)
      ASSERT_EQ(l.bytes[i], l.mark) << "an object of " << l.size << " bytes was written over";
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i)
    EXPECT_LE(spans[i - 1].second, spans[i].first) << "two live objects share memory";
}

// An object's list of components lives in the same blocks: grown past its first room, its
// components freed from the middle and others added, every object keeps its own list in order.
TEST_F(BlockPoolRoutineTest, ObjectsListsOfComponentsGrowAndShrinkInTheirOwnBlocks) {
  std::vector<engine::GameObject*> objects;
  std::vector<std::vector<Blinker*>> added(6);
  for (int i = 0; i < 6; ++i)
    objects.push_back(engine::GameObject::Create("o" + std::to_string(i)));
  for (int round = 0; round < 12; ++round)
    for (size_t i = 0; i < objects.size(); ++i) {
      added[i].push_back(objects[i]->AddComponent<Blinker>());
      added[i].back()->blinks = static_cast<int>(100 * i + round);
      if (round % 4 == 3) {  // one from the middle freed now and then
        engine::DestroyImmediate(added[i][added[i].size() / 2]);
        added[i].erase(added[i].begin() + static_cast<std::ptrdiff_t>(added[i].size() / 2));
      }
    }
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& list = objects[i]->components();
    ASSERT_EQ(list.size(), added[i].size() + 1) << objects[i]->name();  // and the transform
    for (size_t k = 0; k < added[i].size(); ++k) {
      EXPECT_EQ(list[k + 1].get(), added[i][k]) << objects[i]->name() << " " << k;
      EXPECT_EQ(static_cast<Blinker*>(list[k + 1].get())->blinks, added[i][k]->blinks);
    }
  }
}

}  // namespace
