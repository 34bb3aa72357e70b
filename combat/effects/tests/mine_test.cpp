// Mines: what activation shows, the fuse's blast on the player (straight while aiming, through
// cover otherwise, the team's shield, no distance), the disarmed mine (the count of grenades
// shot, sparks and smoke, its shakes, the knock away from the player and its rest), ended
// missions, the mission's active grenades after either ending, and the cover point's mine
// smart object (armed after the player's first shot and its delay; kept out of other missions).

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "combat/effects/mine_explosion.h"
#include "combat/effects/object_animation.h"
#include "combat/effects/tests/grenade_test_support.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scripting/mine_smart_object.h"

namespace {

using coverline::testing::GrenadeTest;
using engine::Vector3;

// Drives mines through activation, the fuse's blast and disarming, and checks what each ending
// does to the player, the cover, the camera's shock wave and the mission's list of active
// grenades. Mine() assembles the object, and the tests act on it through its GrenadeController:
// Activation first, which enters it in that list, then ExplosionNow for the fuse's blast or
// Explode(0, true) for a mine that is shot. The smart object tests put a cover point in front,
// which does the activating itself.
class MineTest : public GrenadeTest {
 protected:
  void SetUp() override {
    GrenadeTest::SetUp();
    // A mine takes 200, more than the base fixture's 100 life, so the player gets enough to
    // survive and show the whole loss.
    player->initial_life = player->actual_life = 1000;
  }

  // A hovering mine at `at`: controller, mine blast, kinematic body, and its hidden trail,
  // halo, sparks and smoke.
  MineExplosion* Mine(Vector3 at = {0, 1, 3}) {
    engine::GameObject* go = engine::GameObject::Create("mine");
    // Kept inactive until every field and child is in place, so the components awake with the mine
    // complete.
    go->SetActive(false);
    go->transform()->setPosition(at);
    auto* g = go->AddComponent<GrenadeController>();
    auto* m = go->AddComponent<MineExplosion>();
    m->controller = g;
    auto part = [go](const char* name, bool active) {
      engine::GameObject* p = engine::GameObject::Create(name);
      p->transform()->SetParent(go->transform(), false);
      p->SetActive(active);
      return p;
    };
    // The only child that starts active; disarming is expected to switch its renderer off.
    g->grenadeAdd_renderer = part("light", true)->AddComponent<engine::MeshRenderer>();
    m->trailObject = part("trail", false);
    m->minehaloline = part("halo", false);
    m->minehaloline_animation = part("halo_animation", false);
    m->sparksEffect = part("sparks", false);
    m->smokeEffect = part("smoke", false);
    go->AddComponent<engine::SphereCollider>()->setRadius(0.2f);
    // Kinematic, so physics leaves it hovering. The disarm test takes the moment this flag clears
    // as the knock, and its return as the rest.
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    go->SetActive(true);
    return m;
  }
  // Use this rather than the base fixture's LifeLost, which counts from 100 and would give -700
  // after a hit of 200.
  float Lost() const { return 1000 - player->actual_life; }
};

TEST_F(MineTest, ActivationShowsTrailAndHaloAndArmsTheFuse) {
  MineExplosion* m = Mine();
  GrenadeController* g = m->controller.get();
  // Only the blast was given its controller above; the controller finds the blast by itself.
  EXPECT_EQ(g->ControlledExplosion(), static_cast<Explosion*>(m));
  g->Activation();
  EXPECT_TRUE(m->trailObject->activeSelf());
  EXPECT_TRUE(m->minehaloline->activeSelf());
  EXPECT_TRUE(m->minehaloline_animation->activeSelf());
  EXPECT_TRUE(g->IsActive());
  EXPECT_EQ(mission->grenadesActivas.size(), 1u);
  RunGameTime(10.05);
  EXPECT_TRUE(m->isExploded) << "the 10 s fuse";
  EXPECT_FALSE(m->minehaloline->activeSelf());
}

struct FuseCase {
  const char* name;
  bool aim;
  // The shield divides the player's damage and the perk multiplies it: 200 / 2 and 200 * 0.5 both
  // leave 100.
  float shield, perk;
  Vector3 at;
  // What the player loses, and what the piece of cover loses instead.
  float lost, pieceTaken;
};

class MineFuseTest : public MineTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(MineFuseTest, HurtsThePlayerWhereverThePlayerIs) {
  const FuseCase& c = GetParam();
  // Both factors are static; the base TearDown sets them back to 1, so one case does not leak into
  // the next.
  TeamFactor::TeamFactorMineShield = c.shield;
  PerkFactor::PerkFactorDamageFromGrenades = c.perk;
  // Health far above 200, so the piece survives and its loss can be read in full.
  DestructionSimple* piece = Piece(1000, {0, 0.5f, 1});
  Aim(c.aim);
  MineExplosion* m = Mine(c.at);
  GrenadeController* g = m->controller.get();
  g->Activation();
  // Goes off within the call, with no need to wait out the 10 s fuse.
  g->ExplosionNow();
  EXPECT_FLOAT_EQ(Lost(), c.lost);
  EXPECT_FLOAT_EQ(1000 - piece->actualDamage, c.pieceTaken);
  EXPECT_TRUE(Waving());
  EXPECT_FLOAT_EQ(WaveTime(), 5);
  EXPECT_NEAR(filter->maxRadiusWave, 5, 0.2f);
  EXPECT_TRUE(NearWave()) << "always near";
  EXPECT_TRUE(mission->grenadesActivas.empty());
  // A mine that goes off by itself is not counted as a grenade shot.
  EXPECT_EQ(MissionTempData::num_granadas_enemigas_acertadas, 0);
  // The object outlives its blast briefly: still active after about 0.05 s, gone by about 0.1 s.
  RunGameTime(0.05);
  EXPECT_TRUE(g->gameObject()->activeSelf());
  RunGameTime(0.05);
  EXPECT_FALSE(g->gameObject()->activeSelf());
}

// The blast is worth 200 and goes wholly to one side: to the player when aiming, to the cover when
// hiding. The last case puts the mine 60 away instead of 3 and expects the same 200, so distance
// must not weaken it.
const FuseCase kFuseCases[] = {
    {"AimingTakesItStraight", true, 1, 1, {0, 1, 3}, 200, 0},
    {"HidingTheCoverTakesIt", false, 1, 1, {0, 1, 3}, 0, 200},
    {"TheTeamsShieldHalvesIt", true, 2, 1, {0, 1, 3}, 100, 0},
    {"ThePerkFactorScalesIt", true, 1, 0.5f, {0, 1, 3}, 100, 0},
    {"FarAwayItStillHurtsInFull", true, 1, 1, {0, 1, 60}, 200, 0},
};
INSTANTIATE_TEST_SUITE_P(Mine, MineFuseTest, ::testing::ValuesIn(kFuseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MineTest, ADisarmedMineShakesIsKnockedAwayAndRestsHurtingNobody) {
  std::set<int> shakeCounts;
  // The number of shakes varies from mine to mine, so several rounds are needed to see at least
  // two different counts.
  for (int round = 0; round < 8; ++round) {
    // Disarmed mines stay in the scene, so each round sets its own 3 further out, from z 3 to z
    // 24.
    MineExplosion* m = Mine({0, 1, 3 + 3.0f * static_cast<float>(round)});
    GrenadeController* g = m->controller.get();
    engine::Transform* t = g->transform();
    auto* body = g->GetComponent<engine::Rigidbody>();
    g->Activation();
    g->Explode(0, true);
    // The count is reset only in SetUp, so it grows by one each round.
    EXPECT_EQ(MissionTempData::num_granadas_enemigas_acertadas, round + 1);
    EXPECT_TRUE(m->sparksEffect->activeSelf());
    EXPECT_TRUE(m->smokeEffect->activeSelf());
    EXPECT_FALSE(g->grenadeAdd_renderer->enabled());
    EXPECT_TRUE(mission->grenadesActivas.empty());
    // Tilts 0.1 s apart, alternating in sign, until the knock.
    int shakes = 1;  // the first tilt came with the explosion
    engine::Quaternion last = t->rotation();
    double lastAt = engine::Time::time();
    // The body turning non-kinematic is the knock, which ends the shaking.
    while (body->isKinematic && shakes < 20) {
      Step();
      // The second kinematic check leaves out a turn made in the same frame as the knock, which is
      // not a shake.
      if (t->rotation() != last && body->isKinematic) {
        // A tilt lands on a whole frame, so it may come up to one frame off 0.1 s; the extra
        // hundredth absorbs rounding.
        EXPECT_NEAR(engine::Time::time() - lastAt, 0.1, 1.01 * frameTime());
        last = t->rotation();
        lastAt = engine::Time::time();
        ++shakes;
      }
    }
    shakeCounts.insert(shakes);
    EXPECT_GE(shakes, 3);
    EXPECT_LE(shakes, 5);
    // The sparks stop with the knock while the smoke goes on.
    EXPECT_FALSE(m->sparksEffect->activeSelf());
    EXPECT_TRUE(m->smokeEffect->activeSelf());
    RunGameTime(0.5);
    // Measured from this round's own start. The player stands at the origin and the mines lie
    // along +z, so away from the player means a positive z.
    const Vector3 moved = t->position() - Vector3(0, 1, 3 + 3.0f * static_cast<float>(round));
    EXPECT_GT(moved.z, 0) << "away from the player";
    EXPECT_FALSE(body->isKinematic);
    // With the 0.5 s above this makes 3.1 s since the knock, just past the 3.01 s at which the
    // mine comes to rest.
    RunGameTime(2.6);
    EXPECT_TRUE(body->isKinematic) << "at rest 3.01 s after the knock";
    EXPECT_TRUE(g->gameObject()->activeSelf()) << "left inert in the scene";
  }
  EXPECT_EQ(Lost(), 0);
  EXPECT_FALSE(Waving());
  EXPECT_GE(shakeCounts.size(), 2u);
}

TEST_F(MineTest, AMineThatWentOffShowsNothingWhenActivatedAgain) {
  MineExplosion* m = Mine();
  GrenadeController* g = m->controller.get();
  g->Activation();
  g->Explode(0, true);
  // Hidden by hand, so that a second activation showing it again would be noticed.
  m->trailObject->SetActive(false);
  g->Activation();
  EXPECT_FALSE(m->trailObject->activeSelf());
}

TEST_F(MineTest, InAnEndedMissionAMineDoesNothingButLeaveTheActiveGrenades) {
  mission->estadoescena = SceneController::EstadosEscena::finalmision;
  // Aiming would send a blast straight to the player, so an unhurt player means that there was
  // none, not that the cover took it.
  Aim(true);
  MineExplosion* m = Mine();
  GrenadeController* g = m->controller.get();
  g->Activation();
  g->ExplosionNow();
  RunGameTime(0.5);
  EXPECT_EQ(Lost(), 0);
  EXPECT_FALSE(m->isExploded);
  EXPECT_TRUE(g->gameObject()->activeSelf());
  EXPECT_TRUE(mission->grenadesActivas.empty());
}

// --- the cover point's mine ---

class MineSmartObjectTest : public MineTest {
 protected:
  // Takes the tag as it stands at the call, so set it before making each point.
  MineSmartObject* CoverMine(MineExplosion* m, float delay) {
    engine::GameObject* point = engine::GameObject::Create("cover_mine");
    auto* values = point->AddComponent<SpawnPlayerValues>();
    values->TagToShowOnScene = tag;
    auto* so = point->AddComponent<MineSmartObject>();
    so->ownerType = OwnerType::PLAYER;
    so->type = SmartObjectType::OTHER;
    so->Mine = m->controller;
    so->ActivationDelay = delay;
    return so;
  }
  std::string tag;
};

TEST_F(MineSmartObjectTest, TheMineArmsAfterThePlayersFirstShotAndTheDelay) {
  MineExplosion* m = Mine({0, -1, 3});
  GrenadeController* g = m->controller.get();
  // The target is an offset from the start: from y -1 a rise of 2 ends at y 1, the height checked
  // below.
  auto* rise = g->gameObject()->AddComponent<ObjectAnimation>();
  rise->isActive = false;  // as the mine's template: it rises only once armed
  rise->target_Position = {0, 2, 0};
  rise->TimeAniPosition = 0.5f;
  MineSmartObject* so = CoverMine(m, 1);
  Step();
  so->Arrive(player->gameObject());
  // Twice the delay, to show that the delay does not start on arrival.
  RunGameTime(2);
  EXPECT_FALSE(g->IsActive()) << "not before the player fires";
  // Set by hand, since the fixture has switched off the player's own frame step.
  player->isfiring = true;
  // This wait and the next end 0.9 and 1.1 s after the shot, on either side of the 1 s delay.
  RunGameTime(0.9);
  EXPECT_FALSE(g->IsActive());
  RunGameTime(0.2);
  EXPECT_TRUE(g->IsActive());
  EXPECT_EQ(mission->grenadesActivas.size(), 1u);
  EXPECT_TRUE(m->trailObject->activeSelf());
  EXPECT_FALSE(so->IsAvailable());
  // Armed about 1 s after the shot, the mine needs 0.5 s to rise; by now about 1.7 s have passed.
  RunGameTime(0.6);
  EXPECT_LT(Vector3::Distance(g->transform()->position(), {0, 1, 3}), 1e-3f) << "it rose";
  so->Arrive(player->gameObject());  // unavailable: nothing again
}

TEST_F(MineSmartObjectTest, AtACoverPointOfAnotherMissionTheMineStaysHidden) {
  auto config = std::make_shared<MissionConfigData>();
  config->missionstring = "mission_2";
  MLoadMission::missionconfigData = config;
  tag = "mission_3";
  // A parent for the mine, because the whole holder is expected to be hidden and not just the
  // mine.
  engine::GameObject* holder = engine::GameObject::Create("mines");
  MineExplosion* m = Mine();
  m->controller->transform()->SetParent(holder->transform(), true);
  MineSmartObject* so = CoverMine(m, 0);
  // A second point tagged for the mission being played, to show that only the other mission's
  // point is withdrawn.
  tag = "mission_2";
  MineSmartObject* here = CoverMine(Mine(), 0);
  Step(3);
  EXPECT_TRUE(so->IsAvailable()) << "not before the mission is played";
  // The tags are acted on only once play has begun; the three frames before this changed nothing.
  mission->isplayingmision = true;
  Step(2);
  EXPECT_FALSE(so->IsAvailable());
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(here->IsAvailable());
  // Held by a static member, so it is dropped here to keep this test's mission out of later ones.
  MLoadMission::missionconfigData.reset();
}

}  // namespace
