// The level cache and the name look-ups of the builders: cached and scene forms, names that
// find nothing skipped with a log line, spawnable objects.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "tests/support/engine_fixture.h"

namespace {

// The cache and the scene look-ups are told which component marks a cover or a spawn by its name
// as text. These empty behaviours exist to be found that way, so a class renamed here must be
// renamed in kTypes and in the look-up calls below as well.
class LevelCacheTestCover : public engine::Behaviour {};
ENGINE_TYPE_PLAIN(LevelCacheTestCover);
class LevelCacheTestSpawn : public engine::Behaviour {};
ENGINE_TYPE_PLAIN(LevelCacheTestSpawn);
// Both fields start at -1, so the wave 3 and turn 1 checked in the last test must have been
// written by the builder.
class LevelCacheTestSpawnable : public engine::Behaviour {
 public:
  int OleadaAsignada = -1;
  int TurnoEnOleada = -1;
};
ENGINE_TYPE_PLAIN(LevelCacheTestSpawnable);

// Covers, spawns and followed parents, in that order. No object of the fixture carries a component
// called "none", which is why LevelFollowParent stays empty.
const LevelCache::Types kTypes{"LevelCacheTestCover", "LevelCacheTestSpawn", "none"};

class LevelCacheTest : public coverline::testing::EngineTest {
 protected:
  // CoberturasEnemies/{p1, c1 (cover), Group/{p2, c2 (cover)}}, SpawnsPlayer/{s1 (spawn)}
  void SetUp() override {
    EngineTest::SetUp();
    auto* covers = engine::GameObject::Create(LevelCache::kCoversRoot);
    Child(covers, "p1");
    Child(covers, "c1")->AddComponent<LevelCacheTestCover>();
    auto* group = Child(covers, "Group");
    Child(group, "p2");
    Child(group, "c2")->AddComponent<LevelCacheTestCover>();
    auto* spawns = engine::GameObject::Create(LevelCache::kSpawnsRoot);
    Child(spawns, "s1")->AddComponent<LevelCacheTestSpawn>();
    cache_ = engine::GameObject::Create("Level")->AddComponent<LevelCache>();
    // Build comes last because it collects what the scene holds at that moment: the tests compare
    // its counts with the hierarchy made above.
    cache_->Build(kTypes);
  }
  // Returns the new object, so a call can go on to add a component or serve as the parent of the
  // next level, as Group does.
  static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // Reduces a result to object names in their order, so one comparison checks content, order and
  // length.
  static std::vector<std::string> Names(const std::vector<engine::Transform*>& ts) {
    std::vector<std::string> out;
    for (auto* t : ts) out.push_back(t->gameObject()->name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<engine::Component*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject()->name());
    return out;
  }
  LevelCache* cache_ = nullptr;
};

TEST_F(LevelCacheTest, BuildsTheRegistriesFromTheScene) {
  // Both levels count: three direct children and two inside Group. Group is a point itself
  // although it holds others, and the root is left out.
  EXPECT_EQ(cache_->PathsPointsCache.size(), 5u);  // p1, c1, Group, p2, c2
  EXPECT_NE(cache_->PathPoint("p2"), nullptr);
  ASSERT_EQ(cache_->LevelCovers.size(), 2u);
  EXPECT_EQ(cache_->CoversCache.size(), 2u);
  EXPECT_NE(cache_->Cover<LevelCacheTestCover>("c2"), nullptr);
  // p1 is a path point without a cover component, so it is absent from the cover registry.
  EXPECT_EQ(cache_->Cover<LevelCacheTestCover>("p1"), nullptr);
  ASSERT_EQ(cache_->LevelSpawns.size(), 1u);
  EXPECT_NE(cache_->Spawn<LevelCacheTestSpawn>("s1"), nullptr);
  EXPECT_TRUE(cache_->LevelFollowParent.empty());
}

TEST_F(LevelCacheTest, PathNamesResolveInOrderAndSkipMissingOnes) {
  // The names run against the scene order, with a missing one between them, so the result shows
  // that the order of the names decides.
  std::vector<std::string> names{"p2", "nowhere", "p1"};
  EXPECT_EQ(Names(DataUtils::CreateEnemyPathFromNames(names, cache_)),
            (std::vector<std::string>{"p2", "p1"}));
  EXPECT_TRUE(LogContains("'nowhere' not found in the level cache"));
  // Without a cache only direct children of CoberturasEnemies are found by name.
  EXPECT_EQ(Names(DataUtils::CreateEnemyPathFromNames(names, nullptr)),
            std::vector<std::string>{"p1"});
  EXPECT_TRUE(LogContains("'p2' not found under CoberturasEnemies"));
}

TEST_F(LevelCacheTest, CoverNamesResolveToCoverComponents) {
  std::vector<std::string> names{"c1", "p1", "c2", "gone"};
  // p1 exists but has no cover component, so it is dropped just like the name that matches
  // nothing.
  EXPECT_EQ(Names(DataUtils::FindCoverComponents(names, cache_)),
            (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(DataUtils::FindCovers<LevelCacheTestCover>(names, cache_).size(), 2u);
  // Scene form: "CoberturasEnemies/" + name, taken only with a cover component.
  EXPECT_EQ(Names(DataUtils::FindCoverComponents({"c1", "p1", "Group/c2"}, nullptr,
                                                 "LevelCacheTestCover")),
            (std::vector<std::string>{"c1", "c2"}));
  // Here "not found" also covers an object that exists without the requested component.
  EXPECT_TRUE(LogContains("[DataUtils:FindCovers] 'p1' not found"));
}

TEST_F(LevelCacheTest, SpawnableObjectsCarryWaveAndTurn) {
  SpawnableData data{3, 1};
  auto* s = DataUtils::CreateSpawnableFromData<LevelCacheTestSpawnable>(data);
  ASSERT_NE(s, nullptr);
  // The name is built from wave, then turn: {3, 1} gives "Spawnable_3_1".
  EXPECT_EQ(s->gameObject()->name(), "Spawnable_3_1");
  EXPECT_EQ(s->OleadaAsignada, 3);
  EXPECT_EQ(s->TurnoEnOleada, 1);
}

}  // namespace
