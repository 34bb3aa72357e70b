// The mutant: throw intervals by its health share, the leap only below half health, hits that
// put off the next throw, its walk with a leading section, the death reported once with slow
// motion unless the final bullet flies, and the ragdoll put to sleep later.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/mutant_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"
#include "missions/runtime/timescaling.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// `share` is the health left as a fraction of the full health; `min` and `max` bound the delay in
// seconds that it should give.
struct ThrowCase {
  std::string name;
  float share;
  float min, max;
};
// Lets gtest print the case's name in its messages instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& o, const ThrowCase& c) {
  return o << c.name;
}

// A plain test with no engine fixture: NextThrowDelay is static and needs only the random
// generator.
class MutantThrowDelayTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(MutantThrowDelayTest, ShortensWithTheHealthShare) {
  const ThrowCase& c = GetParam();
  // A fixed seed gives the same 200 draws on every run, so the range checks below cannot pass one
  // time and fail the next.
  engine::Random::InitState(11);
  // lo starts above and hi below every expected delay, so the first draw replaces both.
  float lo = 100, hi = 0;
  for (int i = 0; i < 200; ++i) {
    const float d = MutantController::NextThrowDelay(c.share);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  // For "Hurt" (1 to 3 s) no draw may leave 1..3, the shortest must be under 1.2 and the longest
  // over 2.8. A constant delay of 2 would pass the first two checks and fail the others.
  EXPECT_GE(lo, c.min);
  EXPECT_LE(hi, c.max);
  EXPECT_LT(lo, c.min + 0.2f);  // the whole range is used
  EXPECT_GT(hi, c.max - 0.2f);
}

// Three bands: above half health 4 to 6 s, below that 1 to 3 s, and from a quarter down 1 to 2 s.
// The 0.51 row sits just above the upper limit; the 0.25 row shows that exactly a quarter already
// belongs to the lowest band.
INSTANTIATE_TEST_SUITE_P(Mutant, MutantThrowDelayTest,
                         ::testing::Values(ThrowCase{"Healthy", 0.6f, 4, 6},
                                           ThrowCase{"Hurt", 0.3f, 1, 3},
                                           ThrowCase{"Dying", 0.2f, 1, 2},
                                           ThrowCase{"HalfIsHealthy", 0.51f, 4, 6},
                                           ThrowCase{"QuarterIsDying", 0.25f, 1, 2}),
                         [](const auto& info) { return info.param.name; });

class MutantTest : public coverline::testing::ControllerTest {
 protected:
  Transform* Bone(const std::string& name, Transform* parent, const Vector3& local) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(local);
    return go->transform();
  }
  // An awake mutant walking a straight path of `points` points 10 apart, with its 11 bones.
  MutantController* Awake(int points = 3, int firstPath = 0, bool loop = false) {
    GameObject* root = GameObject::Create("mutant");
    auto* m = root->AddComponent<MutantController>();
    Transform* r = root->transform();
    // Each bone is placed relative to its parent, so parents come first. The heights add up: Hips
    // 1, Spine2 1.5, Head 2, and a lower leg at 1 - 0.1 - 0.45 = 0.45.
    m->Hips = Bone("Hips", r, Vector3(0, 1, 0));
    m->Spine2 = Bone("Spine2", m->Hips.get(), Vector3(0, 0.5f, 0));
    m->Head = Bone("Head", m->Spine2.get(), Vector3(0, 0.5f, 0));
    m->LeftArm = Bone("LeftArm", m->Spine2.get(), Vector3(-0.4f, 0.3f, 0));
    m->RightArm = Bone("RightArm", m->Spine2.get(), Vector3(0.4f, 0.3f, 0));
    m->LeftForeArm = Bone("LeftForeArm", m->LeftArm.get(), Vector3(-0.3f, 0, 0));
    m->RightForeArm = Bone("RightForeArm", m->RightArm.get(), Vector3(0.3f, 0, 0));
    m->LeftUpLeg = Bone("LeftUpLeg", m->Hips.get(), Vector3(-0.2f, -0.1f, 0));
    m->RightUpLeg = Bone("RightUpLeg", m->Hips.get(), Vector3(0.2f, -0.1f, 0));
    m->LeftLeg = Bone("LeftLeg", m->LeftUpLeg.get(), Vector3(0, -0.45f, 0));
    m->RightLeg = Bone("RightLeg", m->RightUpLeg.get(), Vector3(0, -0.45f, 0));
    for (int i = 0; i < points; ++i) {
      GameObject* p = GameObject::Create("p" + std::to_string(i));
      // The points run along +Z at x = 20: z is 20, 30, 40 for the default three.
      p->transform()->setPosition(Vector3(20, 0, 20 + 10.0f * static_cast<float>(i)));
      m->InitialPath.emplace_back(p->transform());
    }
    // How many stretches form the leading section that is walked only once; 0 means there is none.
    m->isloopingwayfirstPath = firstPath;
    m->isloopingway = loop;
    m->myscenecontroller = controller;
    controller->map_mutants.emplace_back(m);
    // Activation comes last because it uses the path and the references set above. With no delay,
    // two steps are enough for it to finish, so tests can act on the mutant at once.
    m->StartRoutine(&MutantController::Activar, 0.0f);
    Step(2);
    return m;
  }
};

TEST_F(MutantTest, StartsAtItsFirstPointFacingAwayFromThePath) {
  MutantController* m = Awake();
  ASSERT_TRUE(m->isActivo);
  EXPECT_TRUE(m->isWalking);
  EXPECT_EQ(m->GetInitialHealth(), 100);
  // From point 1 at z = 30 back to point 0 at z = 20 gives (0, 0, -1) once normalized. A dot
  // product above 0.99 allows about 8 degrees of error.
  const Vector3 away = m->InitialPath[0]->position() - m->InitialPath[1]->position();
  EXPECT_GT(Vector3::Dot(m->transform()->forward(), away.normalized()), 0.99f);
}

TEST_F(MutantTest, ThrowsOnlyOnceItKnowsThePlayer) {
  MutantController* m = Awake();
  // Runs past the first throw attempt, due at 5 s, to show that it comes to nothing while the
  // player is unknown.
  RunFor(5.1);
  EXPECT_FALSE(m->isLaunching);
  m->isPlayerDetected = true;
  // Longer than the 6 s a healthy mutant waits at most between attempts, whatever delay was drawn.
  RunFor(6.3);
  EXPECT_TRUE(m->isLaunching);
}

// `healthLeft` is in points out of the 100 a mutant starts with, so 50 is exactly half and must
// not leap yet.
struct LeapCase {
  std::string name;
  float healthLeft;
  bool leaps;
};
std::ostream& operator<<(std::ostream& o, const LeapCase& c) {
  return o << c.name;
}

class MutantLeapTest : public MutantTest, public ::testing::WithParamInterface<LeapCase> {};

TEST_P(MutantLeapTest, LeapsAfterAThrowOnlyBelowHalfHealth) {
  const LeapCase& c = GetParam();
  MutantController* m = Awake();
  // Despite its name damage_global holds the health that remains: a hit of 10 on a new mutant
  // leaves it at 90.
  m->damage_global = c.healthLeft;
  // The throw is marked as under way by hand and ended directly, so the test does not have to wait
  // for a real one.
  m->isLaunching = true;
  m->EndLaunchObject();
  EXPECT_FALSE(m->isLaunching);
  EXPECT_EQ(m->isJumping, c.leaps);
  if (c.leaps) {
    // The landing lies 25 % to 60 % of the walk ahead.
    const float ahead = m->JumpTargetActualTime / m->totaltime;
    // Both values are times along the walk, so their ratio is a share of it: on a walk of 10 s the
    // target lies between 2.5 s and 6 s.
    EXPECT_GE(ahead, 0.25f);
    EXPECT_LE(ahead, 0.6f);
  }
}

INSTANTIATE_TEST_SUITE_P(Mutant, MutantLeapTest,
                         ::testing::Values(LeapCase{"Healthy", 60, false},
                                           LeapCase{"Half", 50, false}, LeapCase{"Hurt", 40, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MutantTest, AHitStopsTheWalkDetectsThePlayerAndPutsOffTheThrow) {
  MutantController* m = Awake();
  RunFor(4.0);  // the first throw attempt is due at 5 s
  // Lands one second before the throw is due. A null bone is accepted for a hit that does not
  // kill.
  m->ApplyDamage(10, 1, Vector3(0, 0, 1), nullptr, Vector3(0, 0, 0));
  EXPECT_TRUE(m->isPlayerDetected);
  EXPECT_FALSE(m->isWalking);
  EXPECT_EQ(m->damage_global, 90);
  // Now at 7 s, two seconds after the attempt was first due: without the delay from the hit it
  // could already be throwing.
  RunFor(3.0);
  EXPECT_FALSE(m->isLaunching);
  RunFor(0.4);
  // The attempt falls between 7 and 7.4 s and may come out as a throw or as a roar, so either one
  // counts.
  EXPECT_TRUE(m->isLaunching || m->isRoaring);
}

TEST_F(MutantTest, HitsBeforeActivationAreIgnored) {
  GameObject* root = GameObject::Create("idle");
  auto* m = root->AddComponent<MutantController>();
  // Activar was never started here. 500 is five times the full health, so any part of it getting
  // through would show in the checks below.
  m->ApplyDamage(500, 1, Vector3(0, 0, 1), nullptr, Vector3(0, 0, 0));
  EXPECT_EQ(m->damage_global, 100);
  EXPECT_FALSE(m->isDead);
  // The accumulated-damage ledger must refuse the hit as well, or the mutant would be reported as
  // dead while its health is still full.
  m->AccumulateDamage(500);
  EXPECT_TRUE(m->GetCurrentAccumulatedDamage().IsAlive);
}

TEST_F(MutantTest, LeadingSectionIsWalkedOnceThenTheRestLoops) {
  // Five points with a leading section of two stretches: the first walk covers points 0 to 2 and
  // its curve ends on point 2, which the distance check confirms.
  MutantController* m = Awake(5, 2, true);
  ASSERT_FALSE(m->waypoints_bezier.empty());
  EXPECT_LT(Vector3::Distance(m->waypoints_bezier.back(), m->InitialPath[2]->position()), 0.01f);
  // Empties the log so that "firstloop" can only come from the run that follows.
  ClearLog();
  // Always longer than totaltime, so the leading section has ended by then: for a walk of 10 s
  // this waits about 14.1 s.
  RunFor(m->totaltime / 0.9 + 3);
  EXPECT_TRUE(LogContains("firstloop"));
  // Points 0 and 1 are dropped and 5 - 2 = 3 remain. Point 2 is kept, as the loop starts where the
  // first walk ended.
  EXPECT_EQ(m->InitialPath.size(), 3u);
  EXPECT_EQ(m->isloopingwayfirstPath, 0);
  EXPECT_FALSE(m->waypoints_bezier.empty());
}

struct DeathCase {
  std::string name;
  bool finalBullet;
  bool slowMotion;
};
std::ostream& operator<<(std::ostream& o, const DeathCase& c) {
  return o << c.name;
}

class MutantDeathTest : public MutantTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(MutantDeathTest, DiesOnceWithSlowMotionUnlessTheFinalBulletFlies) {
  const DeathCase& c = GetParam();
  auto* scaler = GameObject::Create("time")->AddComponent<TIMESCALING>();
  // The scaler has to be on the controller before the killing hit, because the death is what
  // programs the slow motion.
  controller->mytimescaling = scaler;
  MutantController* m = Awake();
  // Awake does not give the mutant a player, so it is set here; its lanzarbalafinal flag is what
  // separates the two cases.
  m->myplayercontrol = player;
  player->lanzarbalafinal = c.finalBullet;
  Step();
  m->ApplyDamage(150, 1, Vector3(0, 0, 1), m->Spine2.get(), m->Spine2->position());
  EXPECT_TRUE(m->isDead);
  EXPECT_TRUE(m->ragdollMade());
  EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, 1);
  EXPECT_EQ(scaler->TimeProgramado, c.slowMotion);
  // A hit on the dead mutant must not count again: the mission's death counter stays at 1.
  m->ApplyDamage(50, 1, Vector3(0, 0, 1), nullptr, Vector3(0, 0, 0));
  EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, 1);
  // Both the root and the bones have to change layer, so the test looks at the root and at one
  // bone.
  EXPECT_EQ(m->gameObject()->layer(), MutantController::kDeadLayer);
  EXPECT_EQ(m->Head->gameObject()->layer(), MutantController::kDeadLayer);
  // Clearing the ledger resets the pending damage but must not bring a dead mutant back to life.
  m->CleanAccumulatedDamage();
  EXPECT_FALSE(m->GetCurrentAccumulatedDamage().IsAlive);
}

INSTANTIATE_TEST_SUITE_P(Mutant, MutantDeathTest,
                         ::testing::Values(DeathCase{"Shot", false, true},
                                           DeathCase{"FinalBullet", true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MutantTest, KillingHitPushesTheBoneItHitAndTheRagdollSleepsNineteenSecondsLater) {
  MutantController* m = Awake();
  m->ApplyDamage(150, 1, Vector3(0, 0, 1), m->Spine2.get(), m->Spine2->position());
  // Collected after the killing hit, since Awake puts no rigidbody on the bones and the ragdoll is
  // made at death.
  std::vector<engine::Rigidbody*> bodies;
  for (Transform* bone :
       {m->Hips.get(), m->Spine2.get(), m->Head.get(), m->LeftArm.get(), m->RightArm.get(),
        m->LeftForeArm.get(), m->RightForeArm.get(), m->LeftUpLeg.get(), m->RightUpLeg.get(),
        m->LeftLeg.get(), m->RightLeg.get()}) {
    auto* rb = bone->gameObject()->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr) << bone->gameObject()->name();
    bodies.push_back(rb);
  }
  // One step lets the physics turn the push into velocity; it points along +Z like the direction
  // of the hit.
  Step();
  EXPECT_GT(m->Spine2->gameObject()->GetComponent<engine::Rigidbody>()->velocity().z, 0);
  // Just short of 19 s after the death the bodies must still move freely; the 0.4 s below carries
  // the clock past that mark, to about 19.2 s.
  RunFor(18.8);
  for (engine::Rigidbody* rb : bodies) EXPECT_FALSE(rb->isKinematic);
  RunFor(0.4);
  for (engine::Rigidbody* rb : bodies) {
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0));
  }
}

TEST_F(MutantTest, TheBruteTemplateLeapsToItsLandingPoint) {
  auto brute = engine::Resources::Load<engine::Template>("CentinelasPrefabs/Mutants/MutantBrute");
  ASSERT_TRUE(brute && brute->root());
  GameObject* go =
      engine::Instantiate(brute->root(), Vector3(0, 0, 20), engine::Quaternion::identity());
  auto* m = go->GetComponent<MutantController>();
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 3; ++i) {
    GameObject* p = GameObject::Create("p" + std::to_string(i));
    p->transform()->setPosition(Vector3(0, 0, 20 + 10.0f * static_cast<float>(i)));
    m->InitialPath.emplace_back(p->transform());
  }
  m->myscenecontroller = controller;
  m->StartRoutine(&MutantController::Activar, 0.0f);
  Step(2);
  ASSERT_TRUE(m->isActivo);
  // Below half of 100, so ending a throw leads to a leap.
  m->damage_global = 40;
  m->EndLaunchObject();
  ASSERT_TRUE(m->isJumping);
  // Copied at take-off, so the final position is compared with the point chosen then, even if the
  // field changes later.
  const Vector3 landing = m->Jump_finalpoint;
  RunFor(1.5);
  EXPECT_FALSE(m->isJumping);
  EXPECT_LT(Vector3::Distance(m->transform()->position(), landing), 0.1f);
}

TEST_F(MutantTest, AlarmWithinItsRadiusDetectsThePlayerAfterTheDelay) {
  MutantController* m = Awake();
  m->isActivoToShooting = true;
  const Vector3 me = m->transform()->position();
  // Neither of these alarms may count: the first comes from almost the mutant's own position, the
  // second from 30 away. Half a second is longer than their 0.3 s delay, so a detection would have
  // shown.
  m->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0.05f, 0, 0), 0.3f);
  m->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(30, 0, 0), 0.3f);
  RunFor(0.5);
  EXPECT_FALSE(m->isPlayerDetected);
  ClearLog();
  m->checkAvisoPlayerDetectedOtherEnemy(me + Vector3(0.5f, 0, 0), 0.3f);
  // Its trace says "Drone" as the drone's does, its distance line plainly.
  EXPECT_TRUE(LogContains("checkAvisoPlayerDetectedOtherEnemy Drone:mutant"));
  EXPECT_TRUE(LogContains("   enemy Drone:mutant  su radio es:"));
  EXPECT_FALSE(LogContains("radio Alerta Drone:", engine::LogLevel::Warning));
  EXPECT_TRUE(LogContains("PlayerDetected by mutant", engine::LogLevel::Warning));
  // At 0.2 s the 0.3 s delay is still running; the next 0.2 s takes it to 0.4 s and past the end.
  RunFor(0.2);
  EXPECT_FALSE(m->isPlayerDetected);
  RunFor(0.2);
  EXPECT_TRUE(m->isPlayerDetected);
}

}  // namespace
