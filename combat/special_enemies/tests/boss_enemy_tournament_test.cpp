// The tournament boss's cover stages: damage shares and route damages, changes by wave, the walk
// to the next cover, and the level scripts that add routes and force changes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/special_enemies/boss_enemy_tournament.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "missions/runtime/scripting/cover_change_smart_objects.h"
#include "missions/runtime/scripting/tour_path.h"

namespace {

using engine::Vector3;
using Route = BossEnemyTournament::tourpathtr;

class BossTournamentTest : public coverline::testing::SoldierTest {
 protected:
  void SetUp() override {
    SoldierTest::SetUp();
    SceneController::_instance = mission;
    mission->total_oleadas = 5;
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->setSize({80, 1, 80});
  }

  CoberturaEnemy* Cover(const std::string& name, Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->AddComponent<CoberturaEnemy>();
  }
  engine::Transform* Point(const std::string& name, Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->transform();
  }

  // A boss of health 1000 holding its first cover, with `routes` routes to the covers after it.
  BossEnemyTournament* Boss(int routes, float health = 1000) {
    boss_ = Soldier("SoldierRifle", true, {0, 0, 0});
    boss_->isBoss = true;
    boss_->damage_objetive = health;
    boss_->coversPreferentes.clear();
    for (int i = 0; i <= routes; ++i) {
      CoberturaEnemy* c = Cover("boss_cover_" + std::to_string(i), {4.0f * i, 0, 10});
      boss_->coversPreferentes.emplace_back(c);
      if (i == 0) boss_->cover_Actual = c;
    }
    auto* t = boss_->gameObject()->AddComponent<BossEnemyTournament>();
    for (int i = 1; i <= routes; ++i) {
      Route r;
      r.pathtr.emplace_back(Point("route_" + std::to_string(i), {4.0f * i - 2, 0, 6}));
      t->tourpath_list.push_back(r);
    }
    return t;
  }

  // The boss arrives where it was walking to.
  void Arrive() { boss_->waypoints_bezier.clear(); }

  EnemyController* boss_ = nullptr;
};

struct ShareCase {
  const char* name;
  float routeDamage;                         // Damage of the first route (0: the even share)
  std::vector<std::pair<float, int>> steps;  // damage taken -> cover changes made after a frame
};

std::ostream& operator<<(std::ostream& os, const ShareCase& c) {
  return os << c.name;
}

class BossShareTest : public BossTournamentTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(BossShareTest, ChangesCoverAtEachThreshold) {
  BossEnemyTournament* t = Boss(3);
  t->tourpath_list[0].Damage = GetParam().routeDamage;
  t->Activar(boss_);
  EXPECT_EQ(t->num_cambios_cover, 4);
  EXPECT_FLOAT_EQ(t->percentage_damage_to_changeCover, 250);
  for (const auto& [damage, changes] : GetParam().steps) {
    boss_->damage = damage;
    Arrive();
    Step();
    EXPECT_EQ(t->Id_last_change(), changes) << "after " << damage << " damage";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, BossShareTest,
    ::testing::Values(
        ShareCase{"EvenShares",
                  0,
                  {{249, 0}, {250, 1}, {499, 1}, {500, 2}, {749, 2}, {750, 3}, {999, 3}}},
        // The first route names its own damage: taken at 300, the next change comes at 400.
        ShareCase{"RouteDamage", 100, {{300, 1}, {399, 1}, {400, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossTournamentTest, ActivationKeepsTheFirstCoverAndLetsTheBossShoot) {
  BossEnemyTournament* t = Boss(2);
  boss_->isActivoToShooting = false;
  t->Activar(boss_);
  EXPECT_TRUE(boss_->isActivoToShooting);
  ASSERT_EQ(t->covers.size(), 3u);
  ASSERT_EQ(boss_->coversPreferentes.size(), 1u);
  EXPECT_EQ(boss_->coversPreferentes[0].get(), t->covers[0].get());
  ASSERT_EQ(t->actual_limit_damage_tochange.size(), 1u);
  EXPECT_NEAR(t->actual_limit_damage_tochange[0], 0.8f * 1000 / 3, 1e-3);
}

TEST_F(BossTournamentTest, TheActivationOfABossSoldierBindsIt) {
  BossEnemyTournament* t = Boss(1);
  boss_->isActivo = false;
  boss_->StartRoutine(&EnemyController::Activarenemy, 0.0f);
  for (int i = 0; i < 10 && !boss_->isActivo; ++i) Step();
  ASSERT_TRUE(boss_->isActivo);
  EXPECT_EQ(t->myenemy.get(), boss_);
  EXPECT_EQ(t->num_cambios_cover, 2);
}

TEST_F(BossTournamentTest, AChangeWalksTheRouteToTheNextCoverAndFreesTheOldOne) {
  BossEnemyTournament* t = Boss(2);
  t->Activar(boss_);
  CoberturaEnemy* old = boss_->cover_Actual.get();
  CoberturaEnemy* next = t->covers[1].get();
  t->ChangeCover(true);
  EXPECT_EQ(t->Id_last_change(), 1);
  EXPECT_TRUE(old->isDamaged);
  EXPECT_FALSE(next->isDamaged);
  EXPECT_FALSE(boss_->ChangeCoverOnDestroyed);
  // From where it stood, through the route's point, to the cover.
  ASSERT_EQ(boss_->InitialPath.size(), 3u);
  EXPECT_EQ(boss_->InitialPath[0].get(), boss_->transform());
  EXPECT_EQ(boss_->InitialPath[1].get(), t->tourpath_list[0].pathtr[0].get());
  EXPECT_EQ(boss_->InitialPath[2].get(), next->transform());
  for (auto* list : {&boss_->covers, &boss_->coversPreferentes, &boss_->covers_available}) {
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].get(), next);
  }
  EXPECT_FALSE(boss_->waypoints_bezier.empty());  // walking
  ASSERT_NE(t->currentPath(), nullptr);
  EXPECT_EQ(t->currentPath(), &t->tourpath_list[0]);
}

TEST_F(BossTournamentTest, WhileWalkingOnlyAForcedChangeApplies) {
  BossEnemyTournament* t = Boss(3);
  t->Activar(boss_);
  t->ChangeCover(true);
  ASSERT_FALSE(boss_->waypoints_bezier.empty());
  t->ChangeCover(false);
  EXPECT_EQ(t->Id_last_change(), 1);
  t->ChangeCover(true);
  EXPECT_EQ(t->Id_last_change(), 2);
}

// A change that comes due while the boss walks (its next share of damage taken, or a new wave)
// waits for its arrival and is logged once then, not on every frame of the walk.
struct DueOnTheWayCase {
  const char* name;
  float damage;  // damage taken on the way
  int wave;      // the wave reached on the way
  const char* line;
};

std::ostream& operator<<(std::ostream& os, const DueOnTheWayCase& c) {
  return os << c.name;
}

class BossDueOnTheWayTest : public BossTournamentTest,
                            public ::testing::WithParamInterface<DueOnTheWayCase> {};

TEST_P(BossDueOnTheWayTest, TheChangeIsLoggedOnceWhenTheBossArrives) {
  BossEnemyTournament* t = Boss(3);
  t->Activar(boss_);
  t->ChangeCover(true);
  ASSERT_FALSE(boss_->waypoints_bezier.empty());
  boss_->damage = GetParam().damage;
  mission->id_oleada_actual = GetParam().wave;
  Step(30);
  EXPECT_EQ(CountLog("Cambio Pos Boss"), 0u) << "nothing logged on the way";
  EXPECT_EQ(t->Id_last_change(), 1);
  Arrive();
  Step();
  EXPECT_EQ(t->Id_last_change(), 2);
  EXPECT_EQ(CountLog(GetParam().line), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Walking, BossDueOnTheWayTest,
    ::testing::Values(
        DueOnTheWayCase{"ByDamage", 600, 0,
                        "Cambio Pos Boss Per Damage!     Oleada Actual: 0  idultimaoleada:1"},
        DueOnTheWayCase{"ByWave", 0, 2,
                        "Cambio Pos Boss Per Oleada!     Oleada Actual: 2  idultimaoleada:1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A shot that would kill the boss while it walks to its next cover is not predicted to kill it:
// the hit does nothing then, and a winning shot's camera would wait for a death that never comes.
TEST_F(BossTournamentTest, WhileWalkingItsRouteTheBossNeitherTakesNorIsPredictedToTakeDamage) {
  MakeTournament();
  BossEnemyTournament* t = Boss(1);
  t->Activar(boss_);
  t->ChangeCover(true);
  ASSERT_FALSE(boss_->waypoints_bezier.empty());
  EXPECT_TRUE(boss_->IsUntouchable());
  EXPECT_TRUE(boss_->AccumulateDamage(5000).IsAlive);
  boss_->ApplyDamage(5000, 1, Vector3::zero(), nullptr, boss_->transform()->position(), 0, false);
  EXPECT_EQ(boss_->damage, 0);
  EXPECT_FALSE(boss_->isDead);

  Arrive();
  EXPECT_FALSE(boss_->IsUntouchable());
  EXPECT_FALSE(boss_->AccumulateDamage(5000).IsAlive) << "at its cover a lethal shot kills";
}

TEST_F(BossTournamentTest, ATeleportRouteStartsAtItsFirstPoint) {
  BossEnemyTournament* t = Boss(1);
  t->tourpath_list[0].TeleportToFirstPoint = true;
  t->Activar(boss_);
  t->ChangeCover(true);
  engine::Transform* first = t->tourpath_list[0].pathtr[0].get();
  ASSERT_EQ(boss_->InitialPath.size(), 2u);
  EXPECT_EQ(boss_->InitialPath[0].get(), first);
  EXPECT_LT(Vector3::Distance(boss_->transform()->position(), first->position()), 0.05f);
}

TEST_F(BossTournamentTest, ANewWaveChangesCoverOncePerWaveBehind) {
  BossEnemyTournament* t = Boss(3);
  t->Activar(boss_);
  mission->id_oleada_actual = 2;
  Step();
  EXPECT_EQ(t->Id_last_change(), 1);
  EXPECT_TRUE(LogContains("Cambio Pos Boss Per Oleada!     Oleada Actual: 2  idultimaoleada:0",
                          engine::LogLevel::Warning));
  Step();  // still walking
  EXPECT_EQ(t->Id_last_change(), 1);
  Arrive();
  Step();
  EXPECT_EQ(t->Id_last_change(), 2);
  Arrive();
  Step();
  EXPECT_EQ(t->Id_last_change(), 2);  // caught up with the wave
}

TEST_F(BossTournamentTest, NothingChangesWhilePausedOrInactiveOrWithoutCoversLeft) {
  BossEnemyTournament* t = Boss(1);
  t->Activar(boss_);
  boss_->damage = 900;
  mission->isPaused = true;
  Step();
  EXPECT_EQ(t->Id_last_change(), 0);
  mission->isPaused = false;
  boss_->isActivo = false;
  Step();
  EXPECT_EQ(t->Id_last_change(), 0);
  boss_->isActivo = true;
  Step();
  EXPECT_EQ(t->Id_last_change(), 1);
  Arrive();
  t->ChangeCover(true);  // no cover left
  EXPECT_EQ(t->Id_last_change(), 1);
}

TEST_F(BossTournamentTest, ADeadBossChangesNoMoreCoversNorLogsAChange) {
  // Killed by one blow in its first stage: its damage passes every threshold left, by damage
  // and by wave, yet the corpse is not sent walking to the next cover.
  BossEnemyTournament* t = Boss(2);
  t->Activar(boss_);
  boss_->damage = boss_->damage_objetive;
  boss_->isDead = true;
  mission->id_oleada_actual = 2;
  Step();
  EXPECT_EQ(t->Id_last_change(), 0);
  EXPECT_EQ(t->idcover, 0);
  EXPECT_TRUE(boss_->waypoints_bezier.empty());
  EXPECT_FALSE(LogContains("Cambio Pos Boss"));
}

TEST_F(BossTournamentTest, AnAddedRouteGivesANewStageAndKeepsTheThresholds) {
  BossEnemyTournament* t = Boss(1);
  t->Activar(boss_);
  const std::vector<float> before = t->actual_limit_damage_tochange;
  Route r;
  r.cover = Cover("added", {20, 0, 10});
  t->AddCoverChange(r);
  EXPECT_EQ(t->num_cambios_cover, 3);
  EXPECT_NEAR(t->percentage_damage_to_changeCover, 1000.0f / 3, 1e-3);
  EXPECT_EQ(t->actual_limit_damage_tochange, before);
  ASSERT_EQ(t->covers.size(), 3u);
  EXPECT_EQ(t->covers[2].get(), r.cover.get());
}

// --- level scripts ---

TEST_F(BossTournamentTest, ForcedChangesCheckTheCountWhenArrivingAndAfterTheWait) {
  BossEnemyTournament* t = Boss(3);
  t->Activar(boss_);
  mission->map_enemies.emplace_back(Soldier("SoldierRifle", true, {5, 0, 0}));
  mission->map_enemies.emplace_back(boss_);
  auto* force = engine::GameObject::Create("force")->AddComponent<ForceBossTournamentChangeCover>();
  force->scene = mission;
  force->IdMax = 1;
  force->Delay = 0.5f;
  force->Arrive(nullptr);
  force->Arrive(nullptr);  // two waits; only the first still finds the count below IdMax
  RunGameTime(0.7);
  EXPECT_EQ(t->Id_last_change(), 1);
  force->Arrive(nullptr);
  RunGameTime(0.7);
  EXPECT_EQ(t->Id_last_change(), 1);

  // An alarmed scene holds the change when asked to.
  force->IdMax = 5;
  force->CheckAlarm = true;
  mission->estadoescena = SceneController::EstadosEscena::detectado;
  force->Arrive(nullptr);
  RunGameTime(0.7);
  EXPECT_EQ(t->Id_last_change(), 1);
}

TEST_F(BossTournamentTest, AForcedChangeKeepsTheBossFoundBeforeAndWithoutOneDoesNothing) {
  BossEnemyTournament* t = Boss(3);
  t->Activar(boss_);
  // A script whose mission never had a boss changes nothing.
  auto* none = engine::GameObject::Create("none")->AddComponent<ForceBossTournamentChangeCover>();
  none->scene = mission;
  none->IdMax = 3;
  mission->map_enemies.emplace_back(Soldier("SoldierRifle", true, {5, 0, 0}));
  none->Arrive(nullptr);
  RunGameTime(0.2);
  EXPECT_EQ(t->Id_last_change(), 0);

  // Found once, the boss is kept when it has left the mission's list.
  mission->map_enemies.emplace_back(boss_);
  auto* force = engine::GameObject::Create("force")->AddComponent<ForceBossTournamentChangeCover>();
  force->scene = mission;
  force->IdMax = 3;
  force->Arrive(nullptr);
  RunGameTime(0.2);
  EXPECT_EQ(t->Id_last_change(), 1);
  mission->map_enemies.clear();
  force->Arrive(nullptr);
  RunGameTime(0.2);
  EXPECT_EQ(t->Id_last_change(), 2);
}

TEST_F(BossTournamentTest, AnAddedTourPathWithAnOutPathQueuesTwoRoutesAndMovesOnce) {
  BossEnemyTournament* t = Boss(0);
  t->Activar(boss_);
  auto* out = Point("out_path", {0, 0, 0})->gameObject()->AddComponent<TourPath>();
  out->cover = Cover("out_cover", {-6, 0, 10});
  out->positions.emplace_back(Point("out_1", {-3, 0, 6}));
  auto* in = Point("in_path", {0, 0, 0})->gameObject()->AddComponent<TourPath>();
  in->cover = Cover("in_cover", {6, 0, 10});
  in->positions.emplace_back(Point("in_1", {3, 0, 6}));
  in->Damage = 50;
  in->teleport = true;
  in->OutPath = out;
  auto* add = engine::GameObject::Create("add")->AddComponent<AddTourPathSmartObject>();
  add->alternatives_paths.emplace_back(in);
  add->ChangeImmediatly = true;
  add->Arrive(boss_->gameObject());
  ASSERT_EQ(t->tourpath_list.size(), 2u);
  EXPECT_TRUE(t->tourpath_list[0].TeleportToFirstPoint);
  EXPECT_TRUE(t->tourpath_list[0].ForceToReachTheCover);
  EXPECT_FLOAT_EQ(t->tourpath_list[0].Damage, 50);
  EXPECT_EQ(t->tourpath_list[1].cover.get(), out->cover.get());
  EXPECT_EQ(t->Id_last_change(), 1);
  EXPECT_EQ(boss_->coversPreferentes[0].get(), in->cover.get());
}

TEST_F(BossTournamentTest, AnAddedTourPathWithADelayHoldsFireUntilTheBossMoves) {
  BossEnemyTournament* t = Boss(0);
  t->Activar(boss_);
  auto* path = Point("path", {0, 0, 0})->gameObject()->AddComponent<TourPath>();
  path->cover = Cover("cover", {6, 0, 10});
  path->positions.emplace_back(Point("p_1", {3, 0, 6}));
  auto* add = engine::GameObject::Create("add")->AddComponent<AddTourPathSmartObject>();
  add->alternatives_paths.emplace_back(path);
  add->DelayInChange = 1;
  add->Arrive(boss_->gameObject());
  EXPECT_FALSE(boss_->isActivoToShooting);
  EXPECT_EQ(t->Id_last_change(), 0);
  RunGameTime(1.2);
  EXPECT_TRUE(boss_->isActivoToShooting);
  EXPECT_EQ(t->Id_last_change(), 1);

  // An owner without the add-on, or no routes: nothing.
  auto* empty = engine::GameObject::Create("empty")->AddComponent<AddTourPathSmartObject>();
  empty->Arrive(boss_->gameObject());
  EXPECT_EQ(t->tourpath_list.size(), 1u);
  add->Arrive(engine::GameObject::Create("stranger"));
  EXPECT_EQ(t->tourpath_list.size(), 1u);
}

}  // namespace
