// The mech's set-up, activation and movement: it wakes only once its animator is up, walks its
// initial path in path length / 4 seconds and then turns to fight, sets off along the second and
// third paths in turns, freezes while the mission is paused, shakes the player with its heavy
// steps, and stays where it was built when it has no path.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/player/player_control.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/tests/mech_test_support.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class MechMovementTest : public coverline::testing::MechTest {
 protected:
  Transform* Point(const Vector3& p) {
    GameObject* go = GameObject::Create("point");
    go->transform()->setPosition(p);
    return go->transform();
  }
  std::vector<engine::Ref<Transform>> Path(std::initializer_list<Vector3> points) {
    std::vector<engine::Ref<Transform>> out;
    for (const Vector3& p : points) out.emplace_back(Point(p));
    return out;
  }
  static engine::Animator* GiveAnimator(MechController* m) {
    return m->gameObject()->GetComponent<engine::Animator>();
  }
};

// The routine counts unpaused time only, then sets the animator's bool; the mech acts only once
// the animator has reached its locomotion state.
TEST_F(MechMovementTest, WakesOnceItsAnimatorIsUp) {
  MechController* m = BuildMech();
  m->InitialPath = Path({Vector3(0, 0, 30), Vector3(0, 0, 22)});
  engine::Animator* a = GiveAnimator(m);
  m->retardoStart = 0.5f;
  Step();
  controller->isPaused = true;
  m->StartRoutine(&MechController::Activar, 0.6f);
  RunFor(3);
  EXPECT_FALSE(a->GetBool("isActivo"));
  controller->isPaused = false;
  RunFor(0.9);
  EXPECT_FALSE(a->GetBool("isActivo"));  // 1.1 s of checks are needed
  RunFor(0.4);
  EXPECT_TRUE(a->GetBool("isActivo"));
  EXPECT_TRUE(m->isActivoToShooting);
  EXPECT_EQ(m->objetivoPlayer.get(), player->transform());
  RunFor(0.5);
  EXPECT_TRUE(m->isActivo);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash,
            static_cast<uint32_t>(engine::Animator::StringToHash("Base Layer.Locomotion")));

  // An animator held before its locomotion state keeps the mech asleep, bool or not: it
  // neither walks nor fights.
  MechController* held = BuildMech(Vector3(5, 0, 20));
  held->InitialPath = Path({Vector3(5, 0, 30), Vector3(5, 0, 22)});
  engine::Animator* b = GiveAnimator(held);
  Step();
  b->speed = 0;
  b->SetBool("isActivo", true);
  const Vector3 at = held->transform()->position();
  RunFor(1);
  EXPECT_FALSE(held->isActivo);
  EXPECT_EQ(held->transform()->position(), at);
}

// The walk takes the curve's length / 4 seconds; at its end the mech stops and fights.
TEST_F(MechMovementTest, WalksItsPathThenTurnsToFight) {
  MechController* m = BuildMech();
  m->InitialPath = Path({Vector3(0, 0, 30), Vector3(0, 0, 26), Vector3(4, 0, 22)});
  Step();
  EXPECT_EQ(m->transform()->position(), Vector3(0, 0, 30));
  ASSERT_FALSE(m->waypoints_bezier.empty());
  EXPECT_FLOAT_EQ(m->totaltime(), m->distanceBezier / MechController::kSpeed);
  EXPECT_GT(m->distanceBezier, 8);
  m->isActivo = true;
  m->objetivoPlayer = player->transform();
  int frames = 0;
  while (!m->waypoints_bezier.empty() && frames < 1000) {
    EXPECT_FALSE(m->isPlayerDetected);
    Step();
    ++frames;
  }
  EXPECT_TRUE(m->isPlayerDetected);
  const float walked = static_cast<float>(frames) * static_cast<float>(frameTime());
  EXPECT_GE(walked, m->totaltime() - 1e-3f);
  EXPECT_LT(walked, m->totaltime() + static_cast<float>(frameTime()) + 1e-3f);
  EXPECT_FLOAT_EQ(m->Targetspeed, 0);
  EXPECT_LT(Vector3::Distance(m->transform()->position(), Vector3(4, 0, 22)), 1.0f);
  Step();
  EXPECT_FALSE(m->isWalking);
}

// Initial path at start, then second, third, second, ...; a path of fewer than two points is
// skipped at its call.
TEST_F(MechMovementTest, TakesTheSecondAndThirdPathsInTurns) {
  MechController* m = BuildMech();
  m->SecondPath = Path({Vector3(3, 0, 25), Vector3(6, 0, 22)});
  m->ThirdPath = Path({Vector3(-3, 0, 25)});  // too short to walk
  Step();
  ASSERT_TRUE(m->waypoints_bezier.empty());  // no initial path
  std::vector<int> ids;
  std::vector<bool> walks;
  for (int i = 0; i < 5; ++i) {
    m->isPlayerDetected = true;
    m->waypoints_bezier.clear();
    m->updateNewPath();
    ids.push_back(m->idpath());
    walks.push_back(!m->waypoints_bezier.empty());
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 1, 2, 1}));
  EXPECT_EQ(walks, (std::vector<bool>{true, false, true, false, true}));
  EXPECT_FALSE(m->isPlayerDetected);  // a new walk ends the fight
  EXPECT_FLOAT_EQ(m->actualtime(), 0);

  m->isDamaged = true;  // a dead mech takes no more paths
  m->updateNewPath();
  EXPECT_EQ(m->idpath(), 1);
}

// While the mission is paused the animator stands still and so does the mech; afterwards the
// speed it had comes back.
TEST_F(MechMovementTest, FreezesWhileTheMissionIsPaused) {
  MechController* m = BuildMech();
  m->InitialPath = Path({Vector3(0, 0, 30), Vector3(0, 0, 10)});
  engine::Animator* a = GiveAnimator(m);
  Step();
  m->isActivo = true;
  a->speed = 1.5f;
  RunFor(0.5);
  controller->isPaused = true;
  Step();
  const Vector3 at = m->transform()->position();
  RunFor(1);
  EXPECT_EQ(m->transform()->position(), at);
  EXPECT_EQ(a->speed, 0);
  controller->isPaused = false;
  Step();
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  RunFor(0.2);
  EXPECT_NE(m->transform()->position(), at);
}

struct StepCase {
  std::string name;
  float actualspeed;
  int lado;
  bool affectpisadas;
  bool leftDust, rightDust;
  float shake;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

const StepCase kSteps[] = {
    {"TooSlow", 0.3f, 1, true, false, false, 0},
    {"LeftFoot", 0.8f, 1, true, true, false, 1.5f * 0.7f},
    {"RightFoot", 0.8f, 2, true, false, true, 1.5f * 0.7f},
    {"PlayerRidingItsOwnMech", 0.8f, 1, false, true, false, 0},
};

class MechFootstepTest : public MechMovementTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MechFootstepTest, RaisesDustAndShakesThePlayer) {
  const StepCase& c = GetParam();
  MechController* m = BuildMech();
  m->multiplier_Shake = 1.5f;
  Step();
  player->affectpisadas = c.affectpisadas;
  player->externalShakeEffectValue = 0;
  m->actualspeed = c.actualspeed;
  m->pisada(c.lado);
  EXPECT_EQ(m->humo_pisadaLeft->isPlaying(), c.leftDust);
  EXPECT_EQ(m->humo_pisadaRight->isPlaying(), c.rightDust);
  EXPECT_FLOAT_EQ(player->externalShakeEffectValue, c.shake);
}

INSTANTIATE_TEST_SUITE_P(Steps, MechFootstepTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return info.param.name; });

// A mech built with no path stays where it was put, says so, does not walk, and still fights
// and dies.
TEST_F(MechMovementTest, WithoutAPathItStaysAndStillFightsAndDies) {
  MechController* m = BuildMech(Vector3(2, 0, 18));
  Step();
  EXPECT_TRUE(LogContains("NO HAY PUNTOS PARA ANDARmech"));
  EXPECT_EQ(m->transform()->position(), Vector3(2, 0, 18));
  m->isActivo = true;
  m->isPlayerDetected = true;
  m->isActivoToShooting = true;
  m->objetivoPlayer = player->transform();
  RunFor(2);
  EXPECT_EQ(m->transform()->position(), Vector3(2, 0, 18));
  EXPECT_TRUE(m->isFiring);
  for (int part : {MechController::kLeft, MechController::kRight, MechController::kCabin,
                   MechController::kBody})
    m->ApplyDamage(500, part, Vector3(), Vector3());
  EXPECT_TRUE(m->isDamaged);
}

// The look-around: the main panel shows, and the mech stands looking about for 1 to 3 s.
TEST_F(MechMovementTest, LooksAroundForAWhile) {
  MechController* m = BuildMech();
  Step();
  m->isActivo = true;
  m->Searching();
  EXPECT_TRUE(m->isSearching);
  RunFor(0.9);
  EXPECT_TRUE(m->isSearching);
  RunFor(2.2);
  EXPECT_FALSE(m->isSearching);
}

// The difficulty scales the cannons and the cabin, not the sensor or the machine itself.
TEST_F(MechMovementTest, DifficultyScalesTheArmouredParts) {
  MechController* m = BuildMech();
  m->damage_sensor = 40;
  m->damage_global = 300;
  m->ApplyDifficultyFactorToHealth(2);
  EXPECT_FLOAT_EQ(m->damage_canonLeft, 200);
  EXPECT_FLOAT_EQ(m->damage_canonRight, 200);
  EXPECT_FLOAT_EQ(m->damage_canonCentral, 200);
  EXPECT_FLOAT_EQ(m->damage_cabina, 200);
  EXPECT_FLOAT_EQ(m->damage_sensor, 40);
  EXPECT_FLOAT_EQ(m->damage_global, 300);
  m->SetCurrentHealth(5);
  m->SetInitialHealth(5);
  EXPECT_FLOAT_EQ(m->GetCurrentHealth(), 300);
}

}  // namespace
