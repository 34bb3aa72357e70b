/*
 * Binds string names to the members of the test components and records, with one describe per type
 * and an ENGINE_TYPE line after it. Each describe chains calls on the builder it is handed. The
 * TestHealth hooks are the run-time part: they append to one static log, so its order is the order
 * in which they ran.
 */
#include "engine/tests/test_types.h"

#include "engine/registry/type_builder.h"

namespace engine::testtypes {

// One log serves all instances and the hooks only append, so a test comparing its whole contents
// must account for entries left by earlier objects.
std::vector<std::string> TestHealth::log;

void TestPoint::describe(TypeBuilder<TestPoint>& t) {
  t.field("radius", &TestPoint::radius).method("Mark", &TestPoint::Mark);
}
ENGINE_TYPE(TestPoint);

void TestHealth::Awake() { log.push_back(gameObject()->name() + ".Awake"); }
void TestHealth::OnEnable() { log.push_back(gameObject()->name() + ".OnEnable"); }
void TestHealth::Start() { log.push_back(gameObject()->name() + ".Start"); }
void TestHealth::describe(TypeBuilder<TestHealth>& t) { t.field("max", &TestHealth::max); }
ENGINE_TYPE(TestHealth);

void TestSpawner::describe(TypeBuilder<TestSpawner>& t) {
  t.field("interval", &TestSpawner::interval)
      .field("points", &TestSpawner::points)
      .field("leader", &TestSpawner::leader)
      .field("anchor", &TestSpawner::anchor)
      .field("prefab", &TestSpawner::prefab)
      .field("onFire", &TestSpawner::onFire)
      .method("SpawnNext", &TestSpawner::SpawnNext);
}
ENGINE_TYPE(TestSpawner);

void TestStats::describe(TypeBuilder<TestStats>& t) {
  t.field("attack", &TestStats::attack).field("speed", &TestStats::speed);
}
ENGINE_TYPE(TestStats);

void TestBaseRecord::describe(TypeBuilder<TestBaseRecord>& t) { t.field("id", &TestBaseRecord::id); }
ENGINE_TYPE(TestBaseRecord);

void TestCard::describe(TypeBuilder<TestCard>& t) {
  // These pairs repeat the enumerators' values by hand, so a new or renumbered Rarity must be
  // changed here too.
  enum_names<Rarity>({{"Common", 0}, {"Rare", 1}, {"Epic", 2}});
  // The inherited id comes from the base's own description, hence its absence from the fields
  // below.
  t.base<TestBaseRecord>()
      .field("name", &TestCard::name)
      .field("rarity", &TestCard::rarity)
      .field("weight", &TestCard::weight)
      .field("levels", &TestCard::levels)
      .field("stats", &TestCard::stats)
      .field("tint", &TestCard::tint)
      .field("falloff", &TestCard::falloff)
      .field("mask", &TestCard::mask)
      .field("extra", &TestCard::extra);
}
ENGINE_TYPE(TestCard);

void TestReward::describe(TypeBuilder<TestReward>& t) {
  t.field("id", &TestReward::id).field("gold", &TestReward::gold);
}
ENGINE_TYPE(TestReward);

void TestRewardList::describe(TypeBuilder<TestRewardList>& t) {
  t.field("title", &TestRewardList::title).field("rewards", &TestRewardList::rewards);
}
ENGINE_TYPE(TestRewardList);

}  // namespace engine::testtypes
