// The nest's second mission through the mission controller: the build makes its drones and
// mutants from their templates, the first wave wakes, the drones fly their paths and the mutant
// walks in; an alarm reaches them, they fight the player, die to landed shots and a blast, and
// their deaths open the second wave.

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/explosion_logic.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;
using Estado = SceneController::EstadosEscena;

class DroneMutantMissionTest : public coverline::testing::EngineTest {
 protected:
  // A shot of `damage` on the target's first collider, booked and landed by the player's hit
  // application.
  template <class T>
  void Shoot(PlayerControl* player, T* target, float damage) {
    auto* collider = target->gameObject()->template GetComponentInChildren<engine::Collider>(true);
    ASSERT_NE(collider, nullptr);
    WeaponShootResult shot;
    HitData& hit = shot.Hits.emplace_back();
    if constexpr (std::is_same_v<T, dronController>) {
      hit.Type = HitData::HitType::DRON;
      hit.mydroncontrol = target;
    } else {
      hit.Type = HitData::HitType::MUTANT;
      hit.mymutantcontrol = target;
    }
    hit.DamageToApply = damage;
    hit.hit.transform = collider->transform();
    hit.hit.collider = collider;
    hit.hit.point = collider->transform()->position();
    hit.hit.normal = Vector3(0, 0, -1);
    shot.HitsCount = 1;
    target->AccumulateDamage(damage);
    player->ApplyHits(shot, 0);
    Step(3);
  }
};

TEST_F(DroneMutantMissionTest, TheNestsDronesAndMutantsFightAndFallWaveByWave) {
  Centinelas::mission_load = "mission4_2";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter4"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->map_drones.size(), 3u);
  ASSERT_EQ(c->map_mutants.size(), 2u);
  dronController* d1 = c->map_drones[0].get();
  dronController* d2 = c->map_drones[1].get();
  dronController* d3 = c->map_drones[2].get();
  MutantController* m1 = c->map_mutants[0].get();
  MutantController* m2 = c->map_mutants[1].get();
  ASSERT_TRUE(d1 && d2 && d3 && m1 && m2);
  EXPECT_EQ(d1->gameObject()->name(), "Drone1_0_0");
  EXPECT_EQ(m2->gameObject()->name(), "Mutant2_1_0");
  EXPECT_EQ(d1->RandomDetectedPositions.size(), 3u);
  EXPECT_EQ(d2->RandomDetectedPositions.size(), 1u);
  EXPECT_EQ(m1->isloopingwayfirstPath, 1);
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);

  RunFor(0.5);  // the first wave is listed
  c->Start_Mission();
  RunFor(3.0);
  EXPECT_TRUE(d1->isActivo && d2->isActivo && m1->isActivo);
  EXPECT_FALSE(d3->isActivo || m2->isActivo);  // their wave is still to come
  EXPECT_TRUE(d1->isFlyingLoop);
  EXPECT_TRUE(m1->isWalking);
  const Vector3 droneStart = d1->transform()->position();
  const Vector3 mutantStart = m1->transform()->position();
  RunFor(3.0);
  EXPECT_GT(Vector3::Distance(d1->transform()->position(), droneStart), 2);
  EXPECT_GT(Vector3::Distance(m1->transform()->position(), mutantStart), 0.5f);

  // A soldier's alarm from the middle of the nest reaches them all.
  c->AvisarOtherEnemiesPlayerDetected(Vector3(0, 2, 20));
  EXPECT_EQ(c->estadoescena, Estado::detectado);
  RunFor(1.0);
  EXPECT_TRUE(d1->isPlayerDetected);
  EXPECT_TRUE(d2->isPlayerDetected);
  EXPECT_TRUE(m1->isPlayerDetected);

  // They fight: the drones fire bursts and fly to their positions, the mutant throws.
  bool droneFired = false, repositioned = false, threw = false;
  for (int f = 0; f < 10 * 60; ++f) {
    Step();
    droneFired = droneFired || d1->isFiring || d2->isFiring;
    repositioned = repositioned || d1->isMovingToAnotherPosition;
    threw = threw || m1->isLaunching;
  }
  EXPECT_TRUE(droneFired);
  EXPECT_TRUE(repositioned);
  EXPECT_TRUE(threw);

  // Landed shots bring down a drone and the mutant; a blast the other drone.
  const int diedBefore = c->EnemiesDiedCounter_enMisionActual;
  Shoot(player, d1, 500);
  EXPECT_TRUE(d1->isDamaged);
  Shoot(player, m1, 1000);
  EXPECT_TRUE(m1->isDead);
  std::vector<HitData> blast = ExplosionLogic::CalculateExplosionDamage(
      d2->transform()->position(), 1.5f, 1000, engine::LayerMask(0xFFFFFFFFu));
  ASSERT_FALSE(blast.empty());
  player->StartRoutine(ExplosionLogic::ApplyExplosionDamage(std::move(blast)));
  RunFor(0.5);
  EXPECT_TRUE(d2->isDamaged);
  EXPECT_EQ(c->EnemiesDiedCounter_enMisionActual, diedBefore + 3);

  // The wrecks explode; the second wave wakes.
  RunFor(5.0);
  EXPECT_FALSE(d1->gameObject()->activeSelf());
  EXPECT_EQ(c->id_oleada_actual, 1);
  EXPECT_FALSE(c->isfinalmision);
  RunFor(3.0);
  EXPECT_TRUE(d3->isActivo);
  EXPECT_TRUE(m2->isActivo);
}

}  // namespace
