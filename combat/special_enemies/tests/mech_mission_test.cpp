// The lab's first mission with its two mechs: the build makes both from their templates (the
// second with its left cannon already wrecked), the wave wakes the first, which walks its curve
// and fires bursts at the player; shots landing through the player's hit application wreck it
// part by part, and its death opens the next wave, where the second mech wakes.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mech_part.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;
using Part = MechController::Part;

class MechMissionTest : public coverline::testing::EngineTest {
 protected:
  // A shot of `damage` on the mech's collider of `part`, landed by the player's hit application.
  void Shoot(PlayerControl* player, MechController* m, int part, float damage) {
    mechPart* target = nullptr;
    for (mechPart* p : m->gameObject()->GetComponentsInChildren<mechPart>())
      if (p->tipoParteMech == part) target = p;
    ASSERT_NE(target, nullptr) << part;
    WeaponShootResult shot;
    HitData& hit = shot.Hits.emplace_back();
    hit.Type = HitData::HitType::MECH;
    hit.mymechcontrol = m;
    hit.parteToDamage = part;
    hit.DamageToApply = damage;
    hit.hit.transform = target->transform();
    hit.hit.collider = target->gameObject()->GetComponent<engine::Collider>();
    hit.hit.point = target->transform()->position();
    hit.hit.normal = Vector3(0, 0, -1);
    shot.HitsCount = 1;
    m->AccumulateDamage(damage, part);
    player->ApplyHits(shot, 0);
    Step(3);
  }
};

TEST_F(MechMissionTest, TheLabMechsWalkFireAndFallPartByPart) {
  Centinelas::mission_load = "mission3_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter3"));
  RunFor(0.1);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->map_mechs.size(), 2u);
  MechController* first = c->map_mechs[0].get();
  MechController* second = c->map_mechs[1].get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Mech1_0_0");
  EXPECT_EQ(second->gameObject()->name(), "Mech2_1_0");
  EXPECT_NE(first->pilot(), nullptr);
  EXPECT_TRUE(second->isLeftDamaged);  // wrecked from the start
  EXPECT_FALSE(first->isLeftDamaged);
  EXPECT_FLOAT_EQ(first->GetInitialHealth(), 120 + 120 + 150 + 200 + 50);
  EXPECT_EQ(first->SecondPath.size(), 2u);
  EXPECT_EQ(first->ThirdPath.size(), 2u);
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  const Vector3 start = first->transform()->position();
  EXPECT_EQ(start,
            engine::GameObject::Find("CoberturasEnemies/mech_lab_1a")->transform()->position());

  c->Start_Mission();
  RunFor(2.5);
  EXPECT_TRUE(first->isActivo);
  EXPECT_TRUE(first->isActivoToShooting);
  EXPECT_FALSE(second->isActivo || second->isActivating());  // its wave is still to come

  // It walks its curve to the last point and turns to fight.
  const double walkEnd = engine::Time::time() + first->totaltime() + 0.5;
  bool walked = false;
  while (engine::Time::time() < walkEnd) {
    walked = walked || first->isWalking;
    Step();
  }
  EXPECT_TRUE(walked);
  EXPECT_TRUE(first->isPlayerDetected);
  const Vector3 last =
      engine::GameObject::Find("CoberturasEnemies/mech_lab_1c")->transform()->position();
  EXPECT_LT(Vector3::Distance(first->transform()->position(), last), 1.5f);

  // Bursts at the player: bullet lines fly from its muzzles.
  int framesFiring = 0;
  bool sawBullet = false;
  for (int f = 0; f < 5 * 60; ++f) {
    Step();
    if (first->isFiringforSound) ++framesFiring;
    sawBullet = sawBullet || engine::GameObject::Find("bulletline_mech(Clone)") != nullptr;
  }
  EXPECT_GT(framesFiring, 30);
  EXPECT_TRUE(sawBullet);

  // Part by part: the body is shut until both side cannons and the cabin are gone.
  const int diedBefore = c->EnemiesDiedCounter_enMisionActual;
  Shoot(player, first, Part::kBody, 500);
  EXPECT_FLOAT_EQ(first->damage_global, 400);
  Shoot(player, first, Part::kLeft, 200);
  Shoot(player, first, Part::kRight, 200);
  EXPECT_TRUE(first->isLeftDamaged && first->isRightDamaged);
  Shoot(player, first, Part::kCentral, 200);
  EXPECT_TRUE(first->isCentralDamaged);
  Shoot(player, first, Part::kCabin, 250);
  EXPECT_TRUE(first->isCabinaDamaged);
  EXPECT_FALSE(first->isDamaged);
  Shoot(player, first, Part::kCabin, 150);  // the open cabin takes it twice
  EXPECT_FLOAT_EQ(first->damage_global, 100);
  Shoot(player, first, Part::kBody, 150);
  EXPECT_TRUE(first->isDamaged);
  EXPECT_EQ(c->EnemiesDiedCounter_enMisionActual, diedBefore + 1);

  // The next wave wakes the second mech.
  RunFor(0.5);
  EXPECT_EQ(c->id_oleada_actual, 1);
  EXPECT_FALSE(c->isfinalmision);
  RunFor(3);
  EXPECT_TRUE(second->isActivo);
}

}  // namespace
