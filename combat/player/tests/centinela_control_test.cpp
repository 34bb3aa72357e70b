// The self-running sentry soldier: its scripted start, the weapon raised and flashed (a second
// call only flashing again), slides admitted by the length of the run, the ground ray ignoring
// hits right under it, and the runs to its cover point's neighbours.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/legacy/centinela_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// Drives a CentinelaControl through simulated frames at 50 per second and checks its animator
// flags, IK solvers, flash object and position. The fixture builds the sentry inactive, so
// controller, IK components and cover point are all wired before Start() activates it and steps
// the first frame. Tests that need a neighbour or a floor also set it up before calling Start().
// Time then moves only through Step and Seconds, so delays are measured in frames of 0.02 s.
class CentinelaControlTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(50);
    engine::GameObject* go = engine::GameObject::Create("sentry");
    go->SetActive(false);
    anim = go->AddComponent<engine::Animator>();
    anim->controller = engine::AssetRef<engine::AnimatorController>(
        engine::Resources::Load<engine::AnimatorController>("Animators/CentinelaSoldier"),
        "Animators/CentinelaSoldier");
    sentry = go->AddComponent<CentinelaControl>();
    sentry->aimIK = go->AddComponent<AimIK>();
    sentry->lookAtIK = go->AddComponent<LookAtIK>();
    flash = engine::GameObject::Create("flash");
    flash->SetActive(false);
    sentry->muzzleflash = flash;
    here = Cover("here", {0, 0, 0});
    sentry->ActualSpawnPlayer = here;
  }
  SpawnPlayerValues* Cover(const char* name, Vector3 at) {
    auto* c = engine::GameObject::Create(name)->AddComponent<SpawnPlayerValues>();
    c->transform()->setPosition(at);
    return c;
  }
  void Start() {
    sentry->gameObject()->SetActive(true);
    Step();
  }
  // Rounds to the nearest whole frame: 0.9 s is 45 frames, and 0.25 s is 12.5, which becomes 13.
  void Seconds(double s) { Step(static_cast<int>(s * 50 + 0.5)); }

  engine::Animator* anim = nullptr;
  CentinelaControl* sentry = nullptr;
  engine::GameObject* flash = nullptr;
  SpawnPlayerValues* here = nullptr;
};

// Start() already spends one frame, so the checks fall at about 0.92, 1.12, 3.12 and 3.38 s. They
// bracket the run at 1 s, and the third catches the flash while it is still lit.
TEST_F(CentinelaControlTest, ScriptedStartRunsAtOneSecondAndRaisesTheWeaponAtThree) {
  Start();
  EXPECT_FALSE(sentry->aimIK->SolverEnabled());
  Seconds(0.9);
  EXPECT_FALSE(anim->GetBool("correr"));
  Seconds(0.2);
  EXPECT_TRUE(anim->GetBool("correr"));  // with no goal of its own it stops where it stands
  EXPECT_FALSE(anim->GetBool("shooting_up"));
  Seconds(2);
  EXPECT_TRUE(anim->GetBool("shooting_up"));
  EXPECT_TRUE(sentry->aimIK->SolverEnabled());
  EXPECT_EQ(anim->GetFloat("Aim Forward"), 1);
  EXPECT_TRUE(flash->activeSelf());
  Seconds(0.25);
  EXPECT_FALSE(flash->activeSelf());  // the flash lasts 0.2 s
}

// The whole test ends its waits near 1.3 s, before the scripted raise at 3 s, so the raised weapon
// seen here comes from the direct calls alone.
TEST_F(CentinelaControlTest, FiringAgainOnlyFlashesAndCancelsThePendingLowering) {
  Start();
  sentry->disparar();
  sentry->Invoke("end_disparar", 0.5f);
  Seconds(0.3);
  // By 0.3 s the first 0.2 s flash is over, so a lit flash proves that this call started another.
  // It also comes before the lowering due at 0.5 s, which the following second would otherwise
  // reveal.
  sentry->disparar();
  EXPECT_TRUE(flash->activeSelf());
  Seconds(1);
  EXPECT_TRUE(anim->GetBool("shooting_up"));  // the lowering never came
  sentry->end_disparar();
  EXPECT_FALSE(anim->GetBool("shooting_up"));
  EXPECT_FALSE(sentry->aimIK->SolverEnabled());
  EXPECT_FALSE(sentry->lookAtIK->SolverEnabled());
  EXPECT_EQ(anim->GetFloat("Aim Forward"), 0);
}

// `link` picks both the neighbour field that gets filled and the method that starts the run, so
// the two must stay matched in the test body.
struct RunCase {
  const char* name;
  int link;  // 0 Front, 1 Left, 2 Right
  float distance;
  bool admitsSlide;
};

class CentinelaRunTest : public CentinelaControlTest,
                         public ::testing::WithParamInterface<RunCase> {};

TEST_P(CentinelaRunTest, LongRunsAdmitASlideAndArriveAtTheNeighbour) {
  const RunCase& c = GetParam();
  SpawnPlayerValues* next = Cover("next", {c.distance, 0, 0});
  if (c.link == 0) here->nextSpawnPlayerFront = next;
  if (c.link == 1) here->nextSpawnPlayerLeft = next;
  if (c.link == 2) here->nextSpawnPlayerRight = next;
  Start();
  if (c.link == 0) sentry->avanzaPosicion();
  if (c.link == 1) sentry->avanzaPosicionLeft();
  if (c.link == 2) sentry->avanzaPosicionRight();
  bool slid = false;
  for (int i = 0; i < 50 * 5; ++i) {
    Step();
    // Latched over all 250 frames, because the slide may be over long before the sentry arrives
    // and the flag is read.
    slid = slid || sentry->is_sliding;
  }
  EXPECT_EQ(sentry->ActualSpawnPlayer.get(), next);
  EXPECT_EQ(slid, c.admitsSlide);
  EXPECT_NEAR(sentry->transform()->position().x, c.distance, 0.25f);
  EXPECT_EQ(sentry->actualspeed, 0);
}

// The limits differ by direction: 7 for Front, 5 for the sides. A Front run of exactly 7.0 must
// not slide, so that comparison is strict.
INSTANTIATE_TEST_SUITE_P(
    Links, CentinelaRunTest,
    ::testing::Values(RunCase{"FrontBeyondSevenSlides", 0, 7.2f, true},
                      RunCase{"FrontWithinSevenDoesNot", 0, 7.0f, false},
                      RunCase{"LeftBeyondFiveSlides", 1, 5.2f, true},
                      RunCase{"RightWithinFiveDoesNot", 2, 4.9f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The ray starts 1 above the sentry, as the distances show: a box 1 high centred at 0.4 has its
// top at 0.9, which is 0.1 below the origin. That hit is ignored and posY keeps its last value,
// -2. Centred at 0.2 the top is 0.7, far enough below to be accepted.
TEST_F(CentinelaControlTest, GroundRayIgnoresHitsRightUnderItsOrigin) {
  auto* floor = engine::GameObject::Create("floor")->AddComponent<engine::BoxCollider>();
  floor->setSize({20, 1, 20});
  floor->transform()->setPosition({0, -2.5f, 0});  // top at -2
  // Without vertical speed the ray's origin stays put while the floor moves, which the distances
  // below depend on.
  sentry->rapidezYaxis = 0;  // the sentry stays at height 0
  sentry->onlyRaycast = engine::LayerMask::Everything();
  Start();
  Seconds(0.15);
  EXPECT_FLOAT_EQ(sentry->posY, -2);
  floor->transform()->setPosition({0, 0.4f, 0});  // top 0.1 under the ray's origin
  Seconds(0.3);
  EXPECT_FLOAT_EQ(sentry->posY, -2);
  floor->transform()->setPosition({0, 0.2f, 0});  // top 0.3 under it
  Seconds(0.3);
  EXPECT_FLOAT_EQ(sentry->posY, 0.7f);
}

}  // namespace
