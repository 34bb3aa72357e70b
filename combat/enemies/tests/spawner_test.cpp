// Spawners and their slots in a small mission: batches by count and size, template rotation,
// the mission binding, double initialisation, pooled soldiers brought back for each life,
// cleaning soldier and spider slots, a spider slot's spawn point among the level's path points,
// and slots of kinds that hold nothing.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/spawn_slot.h"
#include "combat/enemies/spawner.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "core/game_object_pool.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/spawner_data.h"

namespace {

using engine::GameObject;

constexpr const char* kSoldier = "CentinelasPrefabs/enemies/SoldierRifle";

class SpawnerTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    SceneController::_instance = mission;
    mission->mission_name = "m1";
  }

  // A spawner of `slots` soldier slots filled from one record, switched on by its wave.
  Spawner* Soldiers(int slots, int spawnsAtTime, int maxSpawns, float frequency = 1,
                    std::vector<std::string> prefabs = {kSoldier}) {
    GameObject* go = GameObject::Create("spawner" + std::to_string(++made_));
    auto* s = go->AddComponent<Spawner>();
    s->mission = "m1";
    s->IsActivo = false;
    for (int i = 0; i < slots; ++i)
      Child(go, "slot" + std::to_string(i))->AddComponent<EnemySpawnSlot>();
    EnemySpawnerData d;
    d.SpawnsAtTime = spawnsAtTime;
    d.MaxSpawns = maxSpawns;
    d.Frequency = frequency;
    d.Prefabs = std::move(prefabs);
    EnemyData soldier;
    soldier.Id = 7;
    soldier.Damage_Objetive = 50;
    d.Slots = {soldier};
    DataUtils::SetEnemySpawnerData(s, d);
    return s;
  }
  static GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  static void Start(Spawner* s) {
    s->Initialize();
    s->Activate();
    s->CanSpawn = true;
  }
  // Every living soldier of the scene is shot dead, frame after frame, for `seconds`.
  void Shooter(double seconds) {
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      for (EnemyController* e : engine::FindObjectsOfType<EnemyController>())
        if (e->isActivo && !e->isDead) Hit(e, 1000, 2);
      Step();
    }
  }
  int Counted() const { return mission->total_enemigos_mision; }

 private:
  int made_ = 0;
};

struct BatchCase {
  const char* name;
  int slots;
  int spawnsAtTime;
  int maxSpawns;
  bool shoot;      // soldiers die as they come, so their slots free again
  double seconds;  // of game time
  int counted;     // soldiers spawned and counted
  int batchesAtLeast;
};

class SpawnerBatchTest : public SpawnerTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(SpawnerBatchTest, PlacesOneElementPerFreeSlotUpToTheBatchSize) {
  const BatchCase& c = GetParam();
  Spawner* s = Soldiers(c.slots, c.spawnsAtTime, c.maxSpawns);
  Start(s);
  if (c.shoot)
    Shooter(c.seconds);
  else
    RunGameTime(c.seconds);
  EXPECT_EQ(Counted(), c.counted);
  EXPECT_GE(s->numSpawns, c.batchesAtLeast);
  if (c.maxSpawns >= 0) {
    EXPECT_LE(s->numSpawns, c.maxSpawns);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spawner, SpawnerBatchTest,
    ::testing::Values(
        // No batch at all: the routine ends before the first one.
        BatchCase{"MaxSpawnsZero", 3, 3, 0, false, 3, 0, 0},
        // SpawnsAtTime below 1 becomes the number of slots: one batch fills all three.
        BatchCase{"SpawnsAtTimeZeroFillsEverySlot", 3, 0, 1, false, 2, 3, 1},
        // Two free slots and batches of five: each batch ends when the queue is empty, and
        // without deaths the later batches find no slot.
        BatchCase{"FewerFreeSlotsThanTheBatch", 2, 5, 3, false, 4, 2, 3},
        // Batches of one into three slots: one soldier per batch until the limit.
        BatchCase{"LimitOfBatches", 3, 1, 2, false, 4, 2, 2},
        // A negative limit never stops by count; the slots refill as the soldiers die.
        BatchCase{"NegativeMaxSpawnsRefillsForEver", 1, 1, -1, true, 8.5, 8, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, TheNextBatchComesAFrequencyAfterThePreviousEnded) {
  Spawner* s = Soldiers(1, 3, 5, 2);
  Start(s);
  RunGameTime(0.2);
  EXPECT_EQ(s->numSpawns, 1) << "the batch ended as soon as its one slot was taken";
  RunGameTime(1.7);
  EXPECT_EQ(s->numSpawns, 1);
  RunGameTime(0.3);
  EXPECT_EQ(s->numSpawns, 2) << "2 s after the first batch ended, not when a slot freed";
}

TEST_F(SpawnerTest, BatchesWaitForPlayToStart) {
  Spawner* s = Soldiers(2, 2, 1);
  s->Initialize();
  s->Activate();
  RunGameTime(1);
  EXPECT_EQ(Counted(), 0);
  s->CanSpawn = true;
  RunGameTime(0.5);
  EXPECT_EQ(Counted(), 2);
}

// The winning shot was taken when every soldier there was dead: soldiers brought in during its
// flight would stand frozen and keep the mission from ever ending.
TEST_F(SpawnerTest, NoBatchPlacesSoldiersDuringTheWinningShot) {
  mission->estadoescena = SceneController::EstadosEscena::prefinal;
  Spawner* s = Soldiers(2, 2, 3, 0.5f);
  Start(s);
  RunGameTime(2);
  EXPECT_EQ(Counted(), 0);
  mission->estadoescena = SceneController::EstadosEscena::detectado;
  Start(Soldiers(2, 2, 1));
  RunGameTime(0.5);
  EXPECT_EQ(Counted(), 2);
}

TEST_F(SpawnerTest, TemplatesAreUsedInTurnInTheirShuffledOrder) {
  auto* s = GameObject::Create("rotation")->AddComponent<Spawner>();
  s->PrefabsNames = {"CentinelasPrefabs/laser_line", "CentinelasPrefabs/laser_line_bazooka",
                     "CentinelasPrefabs/weapons/rifle"};
  s->Initialize();
  ASSERT_EQ(s->templateCount(), 3u);
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) names.push_back(s->GetElement()->name());
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
  EXPECT_NE(names[0], names[2]);
  for (int i = 3; i < 7; ++i)
    EXPECT_EQ(names[static_cast<size_t>(i)], names[static_cast<size_t>(i - 3)]);
}

TEST_F(SpawnerTest, WithoutTemplatesItSaysSoAndPlacesNothing) {
  Spawner* s = Soldiers(2, 2, 1, 1, {"CentinelasPrefabs/NoSuchTemplate"});
  Start(s);
  RunGameTime(1);
  EXPECT_TRUE(LogContains("No prefabs to spawn", engine::LogLevel::Error));
  EXPECT_EQ(Counted(), 0);
}

TEST_F(SpawnerTest, ASpawnerOfAnotherMissionWaitsForTheMissionController) {
  Spawner* s = Soldiers(2, 2, 1);
  s->mission = "other";
  s->IsActivo = true;
  Step(2);
  EXPECT_FALSE(s->enabled());
  EXPECT_FALSE(s->isInitialized());

  // The mission controller fills it from its record, initialises it and switches it on.
  s->IsActivo = false;
  Start(s);
  RunGameTime(0.5);
  EXPECT_EQ(Counted(), 2);
}

TEST_F(SpawnerTest, InitialisedTwiceItQueuesAndSubscribesEachSlotOnceUntilItIsDestroyed) {
  Spawner* s = Soldiers(3, 1, 1);
  s->IsActivo = true;  // matches the mission: it initialises itself when it starts
  s->Initialize();     // and the mission controller initialises it too
  Step(2);
  s->Initialize();
  EXPECT_EQ(s->freeSlots().size(), 3u);
  for (const auto& slot : s->slots()) EXPECT_EQ(slot->OnSlot_Free.listenerCount(), 1u);

  std::vector<engine::Ref<SpawnSlot>> slots = s->slots();
  for (const auto& slot : slots) slot->transform()->SetParent(nullptr, true);
  engine::Destroy(s->gameObject());
  Step();
  for (const auto& slot : slots) EXPECT_EQ(slot->OnSlot_Free.listenerCount(), 0u) << "unsubscribed";
}

TEST_F(SpawnerTest, APooledSoldierIsBroughtBackForEachLifeAndCountedOnce) {
  GameObject* poolGo = GameObject::Create("pool");
  auto* pool = poolGo->AddComponent<GameObjectPool>();
  pool->PoolSize = 1;
  pool->PrefabName = kSoldier;
  // A dead soldier's body goes 10 s after its death; the pool takes it back then.
  Spawner* s = Soldiers(1, 1, 3, 11, {});
  s->IsPooled = true;
  s->Pool = pool;
  Start(s);

  std::vector<EnemyController*> lives;
  const double end = engine::Time::time() + 40;
  while (engine::Time::time() < end && lives.size() < 3) {
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>()) {
      if (!e->isActivo || e->isDead) continue;
      EXPECT_EQ(e->damage, 0) << "every life starts unhurt";
      EXPECT_EQ(e->damage_objetive, 50) << "and set up from the slot's record";
      EXPECT_TRUE(e->initialized);
      EXPECT_EQ(e->reportedDeaths, 0);
      lives.push_back(e);
      Hit(e, 1000, 2);
    }
    Step();
  }
  ASSERT_EQ(lives.size(), 3u);
  EXPECT_EQ(Counted(), 3) << "each life counted once";
  EXPECT_EQ(pool->usedCount() + pool->freeCount(), 1u) << "the pool keeps its one object";
}

// A spider robot stand-in: the spider set-up operations a slot calls, recorded.
class FakeSpider : public engine::Behaviour, public SpawnableSpider {
 public:
  std::vector<std::string> calls;
  float health = 80;
  float damageExplosion = 5;
  void SetSpawnRecord(const SpiderData& d) override {
    calls.push_back("record" + std::to_string(d.Id));
  }
  bool ResetPart(const std::string& name, float h) override {
    calls.push_back("part " + name + "=" + std::to_string(static_cast<int>(h)));
    return true;
  }
  void SetIsActivo(bool a) override { calls.push_back(a ? "on" : "off"); }
  void SetSpawnPoint(engine::Transform* p) override {
    calls.push_back(p ? "spawn " + p->gameObject()->name() : "spawn none");
  }
  void SetRoutes(engine::Transform* a, engine::Transform* b) override {
    calls.push_back(std::string("routes ") + (a ? a->gameObject()->name() : "none") + " " +
                    (b ? b->gameObject()->name() : "none"));
  }
  void Initialize() override { calls.push_back("init"); }
  engine::Routine<> Activate(float delay) override {
    calls.push_back("activate");
    co_await engine::WaitSeconds(delay);
  }
  void Sense() override { calls.push_back("sense"); }
  void SetDamageExplosion(float d) override { damageExplosion = d; }
  float GetDamageGlobal() const override { return health; }
  void ApplyDamage(float d, engine::Vector3, engine::Vector3) override {
    calls.push_back("damage " + std::to_string(static_cast<int>(d)));
    if (d >= health) gameObject()->SetActive(false);
  }
};

TEST_F(SpawnerTest, CleanLeavesSoldiersInPlayAndDestroysLiveSpiders) {
  GameObject* covers = GameObject::Create("CoberturasEnemies");
  Child(covers, "route_a");
  GameObject::Create("nest");
  GameObject* go = GameObject::Create("mixed");
  auto* s = go->AddComponent<Spawner>();
  auto* soldierSlot = Child(go, "soldier")->AddComponent<EnemySpawnSlot>();
  auto* spiderSlot = Child(go, "spider")->AddComponent<SpiderSpawnSlot>();
  spiderSlot->Delay = 0.5f;
  SpiderData d;
  d.Id = 4;
  d.Spawn = "nest";
  d.InitalPath = "route_a";
  d.PatrolPath = "missing";
  d.Parts = {{"leg", 30}};
  spiderSlot->SetData(d);
  s->Prefabs = {};
  s->PrefabsNames = {kSoldier};
  s->Initialize();

  EnemyController* soldier = Soldier("SoldierRifle", false);
  soldierSlot->Spawn(soldier->gameObject());
  auto* spider = GameObject::Create("spider")->AddComponent<FakeSpider>();
  spiderSlot->Spawn(spider->gameObject());
  EXPECT_EQ(spider->calls, (std::vector<std::string>{"record4", "part leg=30", "off", "spawn nest",
                                                     "routes route_a none", "init", "activate"}));
  RunGameTime(0.6);
  EXPECT_EQ(spider->calls.back(), "sense") << "after its activation";
  EXPECT_TRUE(soldier->isActivo);

  s->Clean();
  EXPECT_EQ(spider->damageExplosion, 0) << "destroyed without a blast";
  EXPECT_EQ(spider->calls.back(), "damage 80");
  EXPECT_FALSE(spider->gameObject()->activeSelf());
  EXPECT_TRUE(soldier->gameObject()->activeSelf());
  EXPECT_FALSE(soldier->isDead);
  EXPECT_EQ(soldierSlot->Element(), soldier->gameObject());
}

TEST_F(SpawnerTest, ASoldierStillWalkingInDoesNotFreeItsSlotUntilItDies) {
  Spawner* s = Soldiers(1, 1, -1, 1);
  Start(s);
  RunGameTime(3);
  EXPECT_EQ(Counted(), 1);
  EXPECT_TRUE(s->freeSlots().empty());
  for (EnemyController* e : engine::FindObjectsOfType<EnemyController>()) Hit(e, 1000, 2);
  RunGameTime(1.5);
  EXPECT_EQ(Counted(), 2) << "the freed slot was refilled by the next batch";
}

TEST_F(SpawnerTest, DroneSlotsPlaceNothingAndAWaveChangeCleansThemQuietly) {
  GameObject* go = GameObject::Create("drones");
  auto* s = go->AddComponent<Spawner>();
  s->IsActivo = false;
  Child(go, "d0")->AddComponent<DroneSpawnSlot>();
  Child(go, "d1")->AddComponent<DroneSpawnSlot>();
  DroneSpawnerData d;
  d.Horde = 0;
  d.DisableAfterHorde = true;
  d.Clean = true;
  d.SpawnsAtTime = 1;
  d.Frequency = 1;
  d.MaxSpawns = -1;
  d.Prefabs = {kSoldier};
  d.Slots = {DroneData{}};
  DataUtils::SetDroneSpawnerData(s, d);
  s->Initialize();
  mission->map_spawners.emplace_back(s);
  mission->id_oleada_actual = 0;
  mission->UpdateEnemiesAndCoversFromOleada();
  s->CanSpawn = true;
  RunGameTime(0.5);
  EXPECT_EQ(CountLog("Spawner drones: drone slots place nothing"), 1u);
  EXPECT_TRUE(engine::FindObjectsOfType<EnemyController>(true).empty()) << "no copy was made";

  mission->id_oleada_actual = 1;
  EXPECT_NO_THROW(mission->UpdateEnemiesAndCoversFromOleada());
  RunGameTime(3);
  EXPECT_EQ(CountLog("drone slots place nothing"), 1u) << "stopped with the wave";
}

// A spider slot finds its spawn point as the mission build finds a spider's: among the level's
// path points, at any depth under "CoberturasEnemies", before any other object of the name.
struct SpiderSpawnCase {
  const char* name;
  bool decoyFirst;     // an object of the same name outside the covers, made first
  bool groupInactive;  // the point's group is switched off
  bool cache;          // the mission has its level cache
};

class SpiderSpawnPointTest : public SpawnerTest,
                             public ::testing::WithParamInterface<SpiderSpawnCase> {};

TEST_P(SpiderSpawnPointTest, TheSlotTakesTheLevelsPathPointOfTheName) {
  const SpiderSpawnCase& c = GetParam();
  if (c.decoyFirst) GameObject::Create("spawn_b");
  GameObject* covers = GameObject::Create("CoberturasEnemies");
  GameObject* group = Child(covers, "nest");
  GameObject* point = Child(group, "spawn_b");
  if (c.groupInactive) group->SetActive(false);
  if (c.cache) mission->Cache = GameObject::Create("cache")->AddComponent<LevelCache>();
  auto* slot = GameObject::Create("slot")->AddComponent<SpiderSpawnSlot>();
  SpiderData d;
  d.Spawn = "spawn_b";
  slot->SetData(d);
  EXPECT_EQ(slot->SpawnPoint.get(), point->transform());
}

INSTANTIATE_TEST_SUITE_P(
    Spawns, SpiderSpawnPointTest,
    ::testing::Values(SpiderSpawnCase{"NestedInAGroup", false, false, true},
                      SpiderSpawnCase{"NestedBesideAnotherOfTheName", true, false, true},
                      SpiderSpawnCase{"NestedInAGroupSwitchedOff", false, true, true},
                      SpiderSpawnCase{"WithoutTheCacheAnyActiveObject", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, SlotsTakeTheirRecordsInOrderAndTheLastServesTheRest) {
  GameObject* covers = GameObject::Create("CoberturasEnemies");
  Child(covers, "a");
  Child(covers, "b");
  Child(covers, "c");
  GameObject* go = GameObject::Create("civilians");
  auto* s = go->AddComponent<Spawner>();
  std::vector<CivilSpawnerSlot*> slots;
  for (int i = 0; i < 3; ++i)
    slots.push_back(Child(go, "s" + std::to_string(i))->AddComponent<CivilSpawnerSlot>());
  CivilSpawnerData d;
  CivilData first;
  first.Id = 1;
  first.CaminoFuga = {"a", "b", "c"};
  CivilData second;
  second.Id = 2;
  second.CaminoFuga = {"c", "nowhere"};
  d.Slots = {first, second};
  DataUtils::SetCivilSpawnerData(s, d);
  EXPECT_EQ(slots[0]->data.Id, 1);
  EXPECT_EQ(slots[1]->data.Id, 2);
  EXPECT_EQ(slots[2]->data.Id, 2);
  ASSERT_EQ(slots[0]->CaminoDeFuga01.size(), 3u);
  EXPECT_EQ(slots[0]->CaminoDeFuga01[2]->gameObject()->name(), "c");
  EXPECT_EQ(slots[2]->CaminoDeFuga01.size(), 1u) << "a name that finds nothing is skipped";

  auto* civilian = GameObject::Create("civ")->AddComponent<civilianController>();
  slots[0]->Spawn(civilian->gameObject());
  ASSERT_EQ(civilian->CaminoDeFuga01.size(), 3u);
  EXPECT_EQ(civilian->CaminoDeFuga01[0]->gameObject()->name(), "a");
  EXPECT_EQ(civilian->CaminoDeFuga01[1]->gameObject()->name(), "b");
  EXPECT_EQ(Counted(), 0) << "a civilian that is not an enemy is not counted";
}

}  // namespace
