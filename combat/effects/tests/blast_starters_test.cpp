// Blasts in a mission without a camera effect: every kind of blast the content starts (a
// soldier's grenade, a cover point's mine, a bazooka soldier's missile, the player's bazooka
// missile, the launcher shell) still lands its damage, and nothing reaches an effect the mission
// does not hold. The camera-shake blast and the destructible's explosion have theirs in their own
// tests, the drone's and the spider's blasts in missions whose controller found no effect.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/grenade_projectile.h"
#include "combat/effects/tests/grenade_test_support.h"
#include "engine/physics/physics.h"
#include "engine/scene/project.h"
#include "engine/scene/template_asset.h"

namespace {

using coverline::testing::GrenadeTest;
using engine::Vector3;

class BlastStarterTest;

struct StarterCase {
  const char* name;
  const char* templatePath;
  Vector3 at;    // where the blast goes off; the player stands at the origin
  Vector3 from;  // where the copy is placed
  void (*start)(engine::GameObject& copy, const Vector3& at);
  double seconds;       // until the blast has landed
  bool hurtsThePlayer;  // else it hurts a destructible crate standing where it goes off
};

class BlastStarterTest : public GrenadeTest, public ::testing::WithParamInterface<StarterCase> {
 protected:
  void SetUp() override {
    GrenadeTest::SetUp();
    mission->mymegafilter = nullptr;  // the scene's effect is not the mission's
    Aim(true);                        // in the open: the player takes the blasts in full
  }
};

TEST_P(BlastStarterTest, WithoutTheCameraEffectTheBlastStillLands) {
  const StarterCase& c = GetParam();
  DestructionSimple* crate = nullptr;
  if (!c.hurtsThePlayer) {
    engine::GameObject* go = coverline::testing::Box(c.at, {0.5f, 0.5f, 0.5f});
    go->setLayer(engine::Project::NameToLayer("Destructible"));
    crate = go->AddComponent<DestructionSimple>();
    crate->actualDamage = 1000;
  }
  const auto t = engine::Resources::Load<engine::Template>(c.templatePath);
  ASSERT_TRUE(t && t->root());
  engine::GameObject* copy = engine::Instantiate(t->root(), c.from, engine::Quaternion::identity());
  Step();  // started
  c.start(*copy, c.at);
  RunGameTime(c.seconds);
  if (c.hurtsThePlayer)
    EXPECT_GT(LifeLost(), 0);
  else
    EXPECT_LT(crate->actualDamage, 1000);
  EXPECT_FALSE(Waving()) << "the effect the mission does not hold";
}

const StarterCase kStarters[] = {
    {"SoldiersGrenade",
     "Prefabs/Grenade",
     {0, 0.2f, 1},
     {0, 0.2f, 1},
     [](engine::GameObject& g, const Vector3&) {
       auto* grenade = g.GetComponent<GrenadeController>();
       grenade->Activation();
       grenade->Explode(0, false);
     },
     0.5,
     true},
    {"CoverPointsMine",
     "Prefabs/HoverMine",
     {0, 1, 3},
     {0, 1, 3},
     [](engine::GameObject& g, const Vector3&) {
       auto* mine = g.GetComponent<GrenadeController>();
       mine->Activation();
       mine->ExplosionNow();
     },
     0.5,
     true},
    {"BazookaSoldiersMissile",
     "Prefabs/bulletlineMisilEnemy",
     {0, 0.5f, 1},
     {0, 0.5f, 11},
     [](engine::GameObject& g, const Vector3& at) {
       g.GetComponent<bulletTrailMisil>()->StartMissile(at);
     },
     1.5,
     true},
    {"PlayersBazookaMissile",
     "Prefabs/bulletlineMisil",
     {0, 0.25f, 6},
     {0, 0.25f, 3},
     [](engine::GameObject& g, const Vector3& at) {
       g.GetComponent<bulletTrailMisil>()->StartMissile(at);
     },
     1,
     false},
    {"LauncherShell",
     "Prefabs/Projectiles/shell_launcher",
     {0, 0.25f, 6},
     {0, 0.25f, 5},
     [](engine::GameObject& g, const Vector3&) {
       // Launched without a push and without gravity: it goes off where it was fired, when its
       // fuse has burnt down.
       engine::Physics::setGravity(Vector3::zero());
       auto* shell = g.GetComponent<GrenadeProjectile>();
       shell->ForceMagnitude = 0;
       shell->Shoot(Vector3(0, 0, 1));
     },
     3.5,
     false},
};
INSTANTIATE_TEST_SUITE_P(Content, BlastStarterTest, ::testing::ValuesIn(kStarters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
