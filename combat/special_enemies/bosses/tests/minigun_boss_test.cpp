// The minigun boss's stages: the damage hold, cover changes up to the last cover, the long
// burst at a set piece, and the piece's chain of explosions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/tests/soldier_test_support.h"
#include "combat/special_enemies/bosses/minigun_boss.h"

namespace {

using engine::Vector3;

class MinigunTest : public coverline::testing::SoldierTest {
 protected:
  // Four waves and five enemies are the numbers that the share and nearly-cleared tests below rest
  // on.
  void SetUp() override {
    SoldierTest::SetUp();
    SceneController::_instance = mission;
    mission->total_oleadas = 4;
    mission->total_enemigos_enOleadaActual = 5;
  }

  MinigunObjetive* Objective(int stage) {
    engine::GameObject* go = engine::GameObject::Create("objective" + std::to_string(stage));
    auto* o = go->AddComponent<MinigunObjetive>();
    o->indexOleada = stage;
    return o;
  }

  // A boss of health 100 holding the first of `covers` covers; its own behaviour off so the
  // test owns its aim.
  BossEnemyMinigun* Boss(int covers) {
    boss_ = Soldier("SoldierRifle", true, {0, 0, 10});
    boss_->isBoss = true;
    boss_->damage_objetive = 100;
    // Emptied first, so entry i of the list is mg_cover_i, at x 4 * i; the first stands on the
    // boss's own spot.
    boss_->covers_available.clear();
    for (int i = 0; i < covers; ++i) {
      engine::GameObject* go = engine::GameObject::Create("mg_cover_" + std::to_string(i));
      go->transform()->setPosition({4.0f * i, 0, 10});
      auto* c = go->AddComponent<CoberturaEnemy>();
      boss_->covers_available.emplace_back(c);
      if (i == 0) boss_->cover_Actual = c;
    }
    shield_ = engine::GameObject::Create("mg_shield");
    auto* mg = boss_->gameObject()->AddComponent<BossEnemyMinigun>();
    // The boss and the shield are set before the step that runs the start, and Activar comes after
    // it. The EnemyController is disabled only when all that is done.
    mg->myenemy = boss_;
    mg->shield = shield_;
    Step();  // its start
    mg->Activar();
    boss_->setEnabled(false);
    return mg;
  }
  // Sets the animator value that gates the long burst: 0.5 holds it back, 1 lets it go.
  void Aim(float weight) { boss_->anim->SetFloat("IsAimIK", weight); }

  EnemyController* boss_ = nullptr;
  engine::GameObject* shield_ = nullptr;
};

TEST_F(MinigunTest, TheBossIsHeldAtTheWavesShareAndMovesOnOnce) {
  BossEnemyMinigun* mg = Boss(3);
  // Four waves: in wave 0 the share is (0 + 2) / 4 of the health.
  boss_->damage = 49;
  Step();
  EXPECT_FLOAT_EQ(boss_->damage, 49);
  EXPECT_EQ(mg->idcover, 0);
  // Reaching the share exactly is enough. The damage then drops by 5 instead of being held at 50:
  // 50 becomes 45, and below 52 becomes 47.
  boss_->damage = 50;
  Step();
  EXPECT_FLOAT_EQ(boss_->damage, 45);
  EXPECT_EQ(mg->idUltimaOleada, 1);
  EXPECT_EQ(mg->idcover, 1);
  // The stage is already 1 while the mission is still in wave 0, so the damage is held again but
  // the cover stays.
  boss_->damage = 52;
  Step();
  EXPECT_FLOAT_EQ(boss_->damage, 47);
  EXPECT_EQ(mg->idcover, 1) << "one change per wave";
}

TEST_F(MinigunTest, TheLastCoverIsNeverLeft) {
  BossEnemyMinigun* mg = Boss(3);
  // With three covers the first two calls go from 0 to 1 to 2, and the other two leave idcover at
  // 2.
  for (int i = 0; i < 4; ++i) mg->ChangeCover();
  EXPECT_EQ(mg->idcover, 2);
  ASSERT_EQ(boss_->coversPreferentes.size(), 2u);
  EXPECT_EQ(boss_->coversPreferentes[1].get(), mg->covers[2].get());
  EXPECT_FALSE(boss_->ChangeCoverOnDestroyed);
}

TEST_F(MinigunTest, ANewWaveMovesTheBoss) {
  BossEnemyMinigun* mg = Boss(3);
  // The mission goes from wave 0 to 1 with the boss unhurt, so the wave alone brings the move.
  mission->id_oleada_actual = 1;
  Step();
  EXPECT_EQ(mg->idUltimaOleada, 1);
  EXPECT_EQ(mg->idcover, 1);
}

TEST_F(MinigunTest, AWaveNearlyClearedMovesTheBoss) {
  BossEnemyMinigun* mg = Boss(3);
  // Four of the five enemies dead leaves one, and the stage advances while the mission's wave is
  // still 0.
  mission->EnemiesDiedCounter_enOleadaActual = 4;
  Step();
  EXPECT_EQ(mg->idUltimaOleada, 1);
}

// One arrangement of set pieces; objectiveStages and broken run in parallel, so both need an entry
// for each piece.
struct BurstCase {
  const char* name;
  std::vector<float> times;          // per stage
  std::vector<int> objectiveStages;  // one objective per entry
  std::vector<bool> broken;
  int expectedTarget;  // index of the objective hit, -1 for no burst
};

std::ostream& operator<<(std::ostream& os, const BurstCase& c) {
  return os << c.name;
}

class MinigunBurstTest : public MinigunTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(MinigunBurstTest, OneLongBurstAtTheLastEligibleObjective) {
  const BurstCase& c = GetParam();
  std::vector<MinigunObjetive*> objectives;
  for (size_t i = 0; i < c.objectiveStages.size(); ++i) {
    objectives.push_back(Objective(c.objectiveStages[i]));
    objectives.back()->isAnimated = c.broken[i];
  }
  BossEnemyMinigun* mg = Boss(3);
  mg->idUltimaOleada = 0;
  mg->timesToShootLongOnchangeCover = c.times;
  // Kept from before the burst, which swaps the target and sets the probability to 0, to check
  // that both come back afterwards.
  engine::Transform* player = boss_->objetivoPlayer.get();
  const float probability = boss_->probabilidad_damageToPlayer;
  Aim(1);
  // Runs past the 1 s given for the stage. The burst is still on at 1.2 s and over by 4.2 s.
  RunGameTime(1.2);
  if (c.expectedTarget < 0) {
    EXPECT_FALSE(mg->isShooting);
    EXPECT_EQ(boss_->objetivoPlayer.get(), player);
    return;
  }
  MinigunObjetive* target = objectives[static_cast<size_t>(c.expectedTarget)];
  ASSERT_TRUE(mg->isShooting);
  EXPECT_TRUE(mg->shootlongonetime);
  EXPECT_EQ(boss_->objetivoPlayer.get(), target->transform());
  EXPECT_FLOAT_EQ(boss_->probabilidad_damageToPlayer, 0);
  EXPECT_TRUE(boss_->anim->GetBool("MGShootLong"));
  EXPECT_TRUE(target->isAnimated);
  RunGameTime(3);
  EXPECT_FALSE(mg->isShooting);
  EXPECT_EQ(boss_->objetivoPlayer.get(), player);
  EXPECT_FLOAT_EQ(boss_->probabilidad_damageToPlayer, probability);
  EXPECT_FALSE(boss_->anim->GetBool("MGShootLong"));
  RunGameTime(2);
  EXPECT_FALSE(mg->isShooting) << "one burst per stage";
}

// Of two unbroken pieces of the stage the later in the list, index 1, is hit; if that one is
// broken or belongs to stage 1, index 0 is hit instead.
INSTANTIATE_TEST_SUITE_P(
    Stages, MinigunBurstTest,
    ::testing::Values(BurstCase{"LastOfTheStage", {1}, {0, 0}, {false, false}, 1},
                      BurstCase{"LaterStagesPieceWaits", {1}, {0, 1}, {false, false}, 0},
                      BurstCase{"BrokenPiecesSkipped", {1}, {0, 0}, {false, true}, 0},
                      BurstCase{"EveryPieceBroken", {1}, {0}, {true}, -1},
                      BurstCase{"NoTimeForTheStage", {}, {0}, {false}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinigunTest, NoBurstUntilTheAimIsSteady) {
  Objective(0);
  BossEnemyMinigun* mg = Boss(3);
  mg->timesToShootLongOnchangeCover = {1};
  Aim(0.5f);
  // Twice the stage's time passes at half aim without a burst; at full aim one step is enough, so
  // the time waited still counts.
  RunGameTime(2);
  EXPECT_FALSE(mg->isShooting);
  Aim(1);
  Step();
  EXPECT_TRUE(mg->isShooting);
}

TEST_F(MinigunTest, TheHeadIsMarkedAndTheShieldDropsThreeSecondsIntoTheWave) {
  BossEnemyMinigun* mg = Boss(3);
  shield_->SetActive(true);
  // 2.9 s and 3.1 s lie either side of the moment, three seconds in, at which the head is marked.
  RunGameTime(2.9);
  EXPECT_FALSE(mg->hasTargetMarkCreated);
  EXPECT_FALSE(shield_->activeSelf());
  RunGameTime(0.2);
  EXPECT_TRUE(mg->hasTargetMarkCreated);
  mg->ChangeCover();
  EXPECT_FALSE(mg->hasTargetMarkCreated);
  EXPECT_FLOAT_EQ(mg->countertimetargetMark, 0);
}

TEST_F(MinigunTest, ABrokenPieceExplodesAlongItsPlacesAndShowsItsObjectsInTurn) {
  MinigunObjetive* o = Objective(0);
  std::vector<engine::GameObject*> shown;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* place = engine::GameObject::Create("place" + std::to_string(i));
    o->explosions_refs.emplace_back(place->transform());
    engine::GameObject* piece = engine::GameObject::Create("piece" + std::to_string(i));
    piece->SetActive(false);
    o->objsToShow.emplace_back(piece);
    shown.push_back(piece);
  }
  Step();  // its start loads the explosion
  auto explosions = [&] {
    int n = 0;
    for (const auto& ref : o->explosions_refs)
      for (engine::Transform* child : ref->children())
        n += child->gameObject()->name() == "explosion_train";
    return n;
  };
  auto visible = [&] {
    int n = 0;
    for (engine::GameObject* go : shown) n += go->activeSelf();
    return n;
  };
  o->StartAnimation();
  EXPECT_TRUE(o->isAnimated);
  const double start = engine::Time::time();
  std::vector<double> booms, shows;
  int lastBooms = 0, lastShows = 0;
  while (engine::Time::time() - start < 1.2) {
    Step();
    // Each counter rises by at most one per step, so two explosions in the same frame would be
    // noted a step apart.
    if (explosions() > lastBooms) booms.push_back(engine::Time::time() - start), ++lastBooms;
    if (visible() > lastShows) shows.push_back(engine::Time::time() - start), ++lastShows;
  }
  ASSERT_EQ(booms.size(), 3u);
  ASSERT_EQ(shows.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Explosions come at 0.5, 0.65 and 0.8 s and objects at 0.35, 0.5 and 0.65 s, each object 0.15
    // s before the explosion of the same index. The 0.03 allows for time being read once a step.
    EXPECT_NEAR(booms[i], 0.5 + 0.15 * static_cast<double>(i), 0.03) << "explosion " << i;
    EXPECT_NEAR(shows[i], 0.35 + 0.15 * static_cast<double>(i), 0.03) << "object " << i;
  }
  // isAnimated is already set by the first start, so the count has to stay at 3 and not grow to 6.
  o->StartAnimation();
  RunGameTime(1.2);
  EXPECT_EQ(explosions(), 3) << "a broken piece breaks once";
}

}  // namespace
