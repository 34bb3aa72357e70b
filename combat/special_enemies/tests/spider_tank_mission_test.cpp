// The arena's spider tank fight through the mission controller: the build makes the tank from
// its template on its patrol loop with its reinforcement spawners found; hits landed through the
// spider's damage entry break the railgun (the field goes, the next wave is forced), then the
// legs after their staggers, and the second leg kills the tank, reported as a boss. A railgun
// broken mid-shot leaves the paused walk to the stagger; a leg's stagger corrects the legs that
// carry pieces.

#include <vector>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/special_enemies/bosses/boss_force_field.h"
#include "combat/special_enemies/bosses/spider_tank_events.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/special_enemies/spider_part.h"
#include "combat/special_enemies/spiders/line_path.h"
#include "combat/special_enemies/spiders/spider_leg_animator.h"
#include "combat/special_enemies/spiders/spider_locomotion.h"
#include "combat/special_enemies/spiders/spider_movement_controller.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class SpiderTankMissionTest : public coverline::testing::EngineTest {
 protected:
  // The arena's mission built and playing; its tank.
  SpiderController* Playing() {
    Centinelas::mission_load = "mission5_1";
    if (!engine::SceneManager::LoadSceneNow("chapter5")) return nullptr;
    RunFor(0.1);
    c = SceneController::_instance;
    if (!c || c->map_spiders.size() != 1) return nullptr;
    c->Start_Mission();
    RunFor(3);
    return c->map_spiders[0].get();
  }
  SceneController* c = nullptr;
  // A hit on the part, landed as the player's hit application lands it.
  static void Hit(SpiderController* spider, SpiderPart* part, float damage) {
    spider->AccumulateDamage(damage, part);
    spider->CleanAccumulatedDamage();
    spider->ApplyDamage(damage, part, part->transform()->position(), Vector3(0, 0, 1));
  }
};

TEST_F(SpiderTankMissionTest, TheTankFallsRailgunFirstThenLegByLeg) {
  Centinelas::mission_load = "mission5_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter5"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->map_spiders.size(), 1u);
  SpiderController* spider = c->map_spiders[0].get();
  ASSERT_NE(spider, nullptr);
  EXPECT_EQ(spider->gameObject()->name(), "Spider1200_0_0");
  auto* events = spider->gameObject()->GetComponent<SpiderTankEvents>();
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(spider->isBoss);
  EXPECT_TRUE(events->RailgunSpawner);
  EXPECT_TRUE(events->FrequencySpawner);
  EXPECT_EQ(spider->Movement->PatrolRoute.Curve.get(),
            engine::GameObject::Find("CoberturasEnemies/tank_patrol")->GetComponent<LinePath>());

  c->Start_Mission();
  RunFor(3);
  ASSERT_TRUE(c->isplayingmision);
  EXPECT_TRUE(LogContains("Ready to shoot the railgun!"));

  SpiderDestructible* railgun = events->RailGunPart.get();
  ASSERT_NE(railgun, nullptr);
  const int wave = c->id_oleada_actual;
  Hit(spider, railgun, 1000);
  EXPECT_TRUE(events->ForceField->IsDamaged());
  EXPECT_EQ(c->id_oleada_actual, wave + 1);
  EXPECT_EQ(c->estadoescena, SceneController::EstadosEscena::detectado);

  RunFor(6);  // the stagger is over: the legs can be hurt
  ASSERT_EQ(events->ObservableLegsPieces.size(), 2u);
  SpiderDestructible* first = events->ObservableLegsPieces[0].DestructiblePart.get();
  SpiderDestructible* second = events->ObservableLegsPieces[1].DestructiblePart.get();
  Hit(spider, first, 1000);
  EXPECT_EQ(events->numLegsDestroyed, 1);
  EXPECT_FALSE(spider->isDamaged);

  RunFor(8);  // the leg stagger
  Hit(spider, second, 1000);
  EXPECT_EQ(events->numLegsDestroyed, 2);
  const int bosses = MissionTempData::bossesDied;
  RunFor(3);
  EXPECT_TRUE(spider->isDamaged);
  EXPECT_EQ(MissionTempData::bossesDied, bosses + 1);
}

// The railgun destroyed in the middle of a shot: the shot is cancelled, and the walk it paused
// stays paused through the tank's stagger, which resumes it at its end.
TEST_F(SpiderTankMissionTest, ARailgunBrokenMidShotLeavesTheWalkToTheStagger) {
  SpiderController* spider = Playing();
  ASSERT_NE(spider, nullptr);
  auto* events = spider->gameObject()->GetComponent<SpiderTankEvents>();
  SpiderMovementController* movement = spider->Movement.get();
  ASSERT_TRUE(movement->IsMoving());
  spider->ShootRailGun(c->myplayercontrol->transform(), events->RailGunResumeTime);
  EXPECT_FALSE(movement->IsMoving()) << "the shot pauses the walk";
  Hit(spider, events->RailGunPart.get(), 1000);
  EXPECT_FALSE(spider->IsShootingRailGun());
  RunFor(2.5);
  EXPECT_FALSE(movement->IsMoving()) << "still staggering";
  const Vector3 during = spider->transform()->position();
  RunFor(4);
  EXPECT_TRUE(movement->IsMoving()) << "the stagger's end resumes the walk";
  RunFor(4);
  EXPECT_GT(Vector3::Distance(spider->transform()->position(), during), 0.5f) << "and it walks";
}

// A broken leg's stagger sets the leg broken, its foot to the piece's place, and the position
// correction of every leg that carries a piece, the other front leg too; the back legs keep
// theirs.
TEST_F(SpiderTankMissionTest, ALegStaggerCorrectsTheLegsThatCarryPieces) {
  SpiderController* spider = Playing();
  ASSERT_NE(spider, nullptr);
  auto* events = spider->gameObject()->GetComponent<SpiderTankEvents>();
  auto* locomotion = events->Locomotion.get();
  Hit(spider, events->RailGunPart.get(), 1000);
  RunFor(6);
  ASSERT_EQ(events->ObservableLegsPieces.size(), 2u);
  const DestructibleLegPartObserver left = events->ObservableLegsPieces[0];
  const DestructibleLegPartObserver right = events->ObservableLegsPieces[1];
  std::vector<SpiderLegAnimState>& states = locomotion->MotorLegsParams;
  ASSERT_EQ(states.size(), 4u);
  for (SpiderLegAnimState& state : states) state.CorrectPosition = false;
  const float speed = spider->Movement->Targetspeed;

  Hit(spider, left.DestructiblePart.get(), 1000);
  RunFor(8);  // the stagger
  const size_t broken = static_cast<size_t>(left.LegIndex);
  const size_t other = static_cast<size_t>(right.LegIndex);
  EXPECT_TRUE(states[broken].IsDamaged);
  EXPECT_TRUE(locomotion->MotorLegs[broken]->IsDamaged);
  EXPECT_EQ(locomotion->MotorLegs[broken]->ScoopPosition.get(), left.DestructedPosition.get());
  EXPECT_TRUE(states[broken].CorrectPosition);
  EXPECT_FALSE(states[other].IsDamaged);
  EXPECT_TRUE(states[other].CorrectPosition) << "the other leg with a piece";
  for (size_t i = 0; i < states.size(); ++i)
    if (i != broken && i != other) EXPECT_FALSE(states[i].CorrectPosition) << i;
  EXPECT_FLOAT_EQ(spider->Movement->Targetspeed, speed * 0.25f);
  EXPECT_TRUE(right.DestructiblePart->AssociatedCollider()->enabled()) << "hittable again";
}

}  // namespace
