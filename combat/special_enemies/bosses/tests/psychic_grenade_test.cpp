// The psychic grenade's rise, its beam and its proximity trigger.

#include <gtest/gtest.h>

#include <string>

#include "combat/effects/shot_effects.h"
#include "combat/special_enemies/bosses/tests/psycho_test_support.h"

namespace {

using coverline::testing::PsychoTest;
using engine::Vector3;

// Makes its grenades from the shared template and gives them a beam connector at a known place.
// Grenade() only sets a grenade up; its rise starts when a test calls Spawn() with the hover point
// and then lets game time run.
class PsychicGrenadeTest : public PsychoTest {
 protected:
  PsychicGrenade* Grenade(Vector3 at) {
    engine::GameObject* go = engine::Instantiate(tmpl->root(), at, engine::Quaternion::identity());
    auto* g = go->GetComponent<PsychicGrenade>();
    // A new connector replaces the last one, so `connector` belongs to the grenade made most
    // recently.
    connector = engine::GameObject::Create("connector")->transform();
    connector->setPosition({0, 3, 12});
    g->BeamConnector = connector;
    g->BeamConnectorOffset = {0, 1, 0};
    return g;
  }
  bool BeamShown(const PsychicGrenade* g) const { return g->Beam->gameObject()->activeSelf(); }

  engine::Transform* connector = nullptr;
};

TEST_F(PsychicGrenadeTest, ARiseEndsOnItsHoverPointInTheSceneButUnarmed) {
  PsychicGrenade* g = Grenade({6, 0, 12});
  g->Spawn({0, 2, 12});
  EXPECT_TRUE(g->Rising());
  EXPECT_FALSE(BeamShown(g));
  RunGameTime(10);
  EXPECT_FALSE(g->Rising());
  EXPECT_LT(Vector3::Distance(g->transform()->position(), {0, 2, 12}), 1e-3f);
  EXPECT_TRUE(g->Grenade->InScene());
  // Hovering is a state of its own: the grenade counts as in the scene, yet it stays inactive
  // until it is thrown.
  EXPECT_FALSE(g->Grenade->IsActive());
  EXPECT_TRUE(BeamShown(g));
  // On arrival the beam hangs under the connector with the offset as its local position, so it
  // follows the connector and not the grenade.
  EXPECT_EQ(g->Beam->transform()->parent(), connector);
  EXPECT_EQ(g->Beam->transform()->localPosition(), Vector3(0, 1, 0));
}

TEST_F(PsychicGrenadeTest, TheBeamShowsOnlyInTheLastMomentOfTheRise) {
  for (const bool curve : {true, false}) {
    PsychicGrenade* g = Grenade({8, 0, 12});
    // Without keys the rise has no position curve to follow. Both kinds of rise must show the beam
    // at the same moment.
    if (!curve) g->CurvePosition.keys.clear();
    g->Spawn({0, 2, 12});
    // `t` is the time left and counts down. Stopping 0.05 early keeps the loop clear of the step
    // that shows the beam; the 0.1 s that follows then crosses the threshold.
    while (g->t > PsychicGrenade::kArrivingTime + 0.05f) {
      EXPECT_FALSE(BeamShown(g)) << (curve ? "curve" : "plain");
      Step();
    }
    RunGameTime(0.1);
    EXPECT_TRUE(BeamShown(g)) << (curve ? "curve" : "plain");
  }
}

TEST_F(PsychicGrenadeTest, AShortRiseShowsItsBeamAtOnce) {
  // The start is only 0.02 units from the hover point, so the whole rise fits into the arriving
  // time.
  PsychicGrenade* g = Grenade({0, 2, 12.02f});
  g->Spawn({0, 2, 12});
  ASSERT_LE(g->t, PsychicGrenade::kArrivingTime);
  EXPECT_TRUE(BeamShown(g));
}

TEST_F(PsychicGrenadeTest, AGrenadeGivenUpBeforeArrivingNeverShowsItsBeam) {
  PsychicGrenade* g = Grenade({6, 0, 12});
  g->Spawn({0, 2, 12});
  // The mark is set while the grenade is still rising; the ten seconds after it would be enough
  // for a normal arrival.
  g->MarkedForDestruction = true;
  RunGameTime(10);
  EXPECT_FALSE(BeamShown(g));
}

struct TriggerCase {
  const char* name;
  float playerDistance;
  bool explodes;
};

std::ostream& operator<<(std::ostream& os, const TriggerCase& c) {
  return os << c.name;
}

class GrenadeTriggerTest : public PsychicGrenadeTest,
                           public ::testing::WithParamInterface<TriggerCase> {};

// The radius is compared with the squared distance: a radius of 4 reaches 2 units.
TEST_P(GrenadeTriggerTest, ARadiusOfFourReachesTwoUnits) {
  // The player stands at the origin, so z alone is the distance: 1.9 squared is 3.61, inside 4,
  // and 2.1 squared is 4.41, outside.
  PsychicGrenade* g = Grenade({0, 0, GetParam().playerDistance});
  g->ExplosionTriggerRadius = 4;
  g->Grenade->ActivationButDontExplode();
  g->StartExplosionChecking(player->transform());
  RunGameTime(0.25);
  EXPECT_EQ(g->Grenade->IsExploded(), GetParam().explodes);
}

INSTANTIATE_TEST_SUITE_P(Distances, GrenadeTriggerTest,
                         ::testing::Values(TriggerCase{"Within", 1.9f, true},
                                           TriggerCase{"Beyond", 2.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PsychicGrenadeTest, DestroyingTheGrenadeTakesItsBeamAlong) {
  PsychicGrenade* g = Grenade({0, 2, 12.02f});
  g->Spawn({0, 2, 12});
  // The beam is now a child of the connector, so it does not go with the grenade's own hierarchy.
  // The Ref turns false once the object is gone, where a raw pointer would dangle.
  engine::Ref<engine::GameObject> beam(g->Beam->gameObject());
  ASSERT_EQ(g->Beam->transform()->parent(), connector);
  engine::Destroy(g->gameObject());
  Step();
  EXPECT_FALSE(beam);
}

}  // namespace
