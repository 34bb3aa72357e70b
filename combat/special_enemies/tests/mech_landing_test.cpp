// Damage that reaches a mech from outside its own code: a blast picks the part it goes to (the
// nearer standing side cannon first) and lands there; the final-shot camera's hit lands on the
// part its record names. On the light mech's template, with its part colliders.

#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/explosion_logic.h"
#include "combat/player/finalshot/disparo_final.h"
#include "combat/player/weapon/hit_data.h"
#include "combat/special_enemies/mech_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;
using Part = MechController::Part;

struct Runner : engine::Behaviour {};

class MechLandingTest : public coverline::testing::EngineTest {
 protected:
  MechController* Mech() {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/mechs/MechLight");
    EXPECT_TRUE(t);
    engine::GameObject* go =
        engine::Instantiate(t->root(), Vector3(0, 0, 20), engine::Quaternion::identity());
    auto* m = go->GetComponent<MechController>();
    Step();
    return m;
  }
  // The records of a blast of 40 at `at`, landed to the end.
  std::vector<HitData> Blast(const Vector3& at) {
    std::vector<HitData> hits =
        ExplosionLogic::CalculateExplosionDamage(at, 4, 40, engine::Physics::AllLayers);
    auto* runner = engine::GameObject::Create("blast")->AddComponent<Runner>();
    engine::RoutineHandle h = runner->StartRoutine(ExplosionLogic::ApplyExplosionDamage(hits));
    for (int i = 0; i < 600 && !h.done(); ++i) Step();
    EXPECT_TRUE(h.done());
    return hits;
  }
};

TEST_F(MechLandingTest, ABlastGoesToTheNearerStandingSideCannonThenOnInOrder) {
  MechController* m = Mech();
  const Vector3 left = m->canonLeft->position();
  std::vector<HitData> hits = Blast(left + Vector3(-1, 0, 0));
  ASSERT_EQ(hits.size(), 1u);  // one record for the whole mech, however many colliders
  EXPECT_EQ(hits[0].Type, HitData::HitType::MECH);
  EXPECT_EQ(hits[0].parteToDamage, Part::kLeft);
  EXPECT_FLOAT_EQ(m->damage_canonLeft, 60);
  EXPECT_FLOAT_EQ(m->damage_canonRight, 100);

  // With the side cannons gone the next blast at the same place goes to the central cannon.
  m->ApplyDamage(100, Part::kLeft, Vector3(), Vector3());
  m->ApplyDamage(100, Part::kRight, Vector3(), Vector3());
  hits = Blast(left + Vector3(-1, 0, 0));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].parteToDamage, Part::kCentral);
  EXPECT_FLOAT_EQ(m->damage_canonCentral, 60);
}

TEST_F(MechLandingTest, TheFinalShotLandsOnThePartItsRecordNames) {
  MechController* m = Mech();
  m->isActivo = true;
  auto* camera = engine::GameObject::Create("finalshot")->AddComponent<DisparoFinal>();
  HitData hit;
  hit.Type = HitData::HitType::MECH;
  hit.mymechcontrol = m;
  hit.parteToDamage = Part::kRight;
  hit.DamageToApply = 30;
  hit.hit.point = m->canonRight->position();
  m->AccumulateDamage(30, Part::kRight);
  camera->impactoHitCollector(hit);
  EXPECT_FLOAT_EQ(m->damage_canonRight, 70);
  EXPECT_FLOAT_EQ(m->damage_canonLeft, 100);
  EXPECT_EQ(m->GetCurrentAccumulatedDamage().RightAccumulated, 0);  // the ledger is clean again
}

}  // namespace
