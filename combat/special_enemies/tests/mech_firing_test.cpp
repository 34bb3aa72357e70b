// The mech's bursts: 2 s of fire from 1 s after a burst is decided, a new one every 4 s; the
// side cannons take turns at most every 0.05 s (one shot a frame), the central cannon takes over
// every 0.1 s once both are gone, worn cannons misfire, destroyed ones droop, and nothing is
// fired before the mission lets it shoot.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/auto_destruction.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/tests/mech_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// One shot seen: the cannon ('L', 'R' or 'C') and the game time.
struct Shot {
  char cannon;
  float time;
};

class MechFiringTest : public coverline::testing::MechTest {
 protected:
  // A mech at the end of its walk, fighting the player.
  MechController* Fighter(const Vector3& at = Vector3(0, 0, 20)) {
    MechController* m = BuildMech(at);
    Step();
    m->isActivo = true;
    m->isPlayerDetected = true;
    m->isActivoToShooting = true;
    m->objetivoPlayer = player->transform();
    return m;
  }
  // Steps `seconds`, noting each shot by its bullet line (placed at the muzzle of the cannon
  // that fired: the central one sits above the side ones) and each attempt (a misfire is an attempt
  // without a bullet line).
  std::vector<Shot> Watch(MechController* m, double seconds, int* attempts = nullptr) {
    std::vector<Shot> shots;
    float lastNextFire = m->timeNextFire();
    const int frames = static_cast<int>(seconds / frameTime() + 0.5);
    for (int f = 0; f < frames; ++f) {
      Step();
      for (AutoDestruction* line : engine::FindObjectsOfType<AutoDestruction>()) {
        GameObject* go = line->gameObject();
        if (go->name() != "bulletline_mech(Clone)" ||
            Vector3::Distance(go->transform()->position(), m->body->position()) > 5)
          continue;  // another mech's
        go->setName("seen");
        const Vector3 at = m->body->InverseTransformPoint(go->transform()->position());
        shots.push_back({at.y > 0.5f ? 'C' : at.x < 0 ? 'L' : 'R', engine::Time::time()});
      }
      // An attempt moves the next shot a step on; deciding a burst moves it a second or more.
      if (attempts && m->timeNextFire() != lastNextFire &&
          std::abs(m->timeNextFire() - lastNextFire) < 0.5f)
        ++*attempts;
      lastNextFire = m->timeNextFire();
    }
    return shots;
  }
};

TEST_F(MechFiringTest, SideCannonsTakeTurnsInTwoSecondBursts) {
  MechController* m = Fighter();
  const float start = engine::Time::time();
  const std::vector<Shot> shots = Watch(m, 4.5);
  ASSERT_GT(shots.size(), 10u);
  EXPECT_LE(shots.size(), 40u);
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_EQ(shots[i].cannon, i % 2 == 0 ? 'L' : 'R') << i;
    EXPECT_GT(shots[i].time, start + 1);
    EXPECT_LT(shots[i].time, start + 3 + 0.02f);
    if (i > 0) EXPECT_GE(shots[i].time - shots[i - 1].time, 0.05f - 1e-4f);
  }
  // The burst over, the smoke of every barrel rises; the next burst was decided 4 s after.
  for (auto* smoke : {m->humo_canonLeft1.get(), m->humo_canonLeft2.get(), m->humo_canonRight1.get(),
                      m->humo_canonRight2.get()})
    EXPECT_TRUE(smoke->isPlaying());
  EXPECT_NEAR(m->timeNextRafaga(), start + 8, 0.05f);
  EXPECT_TRUE(m->isFiring);
}

struct CannonCase {
  std::string name;
  bool leftGone, rightGone;
  char cannon;
  float gap;  // least time between two shots
};

void PrintTo(const CannonCase& c, std::ostream* os) {
  *os << c.name;
}

const CannonCase kCannons[] = {
    {"OnlyLeft", false, true, 'L', 0.05f},
    {"OnlyRight", true, false, 'R', 0.05f},
    {"CentralWhenSidesAreGone", true, true, 'C', 0.1f},
};

class MechCannonTest : public MechFiringTest, public ::testing::WithParamInterface<CannonCase> {};

TEST_P(MechCannonTest, TheStandingCannonFiresEveryShot) {
  const CannonCase& c = GetParam();
  MechController* m = BuildMech();
  if (c.leftGone) m->isInitialLeftDamaged = true;
  if (c.rightGone) m->isInitialRightDamaged = true;
  Step();
  m->isActivo = m->isPlayerDetected = m->isActivoToShooting = true;
  m->objetivoPlayer = player->transform();
  int attempts = 0;
  const std::vector<Shot> shots = Watch(m, 3.5, &attempts);
  ASSERT_GT(shots.size(), 5u);
  EXPECT_EQ(static_cast<int>(shots.size()), attempts);  // new cannons never misfire
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_EQ(shots[i].cannon, c.cannon) << i;
    if (i > 0) EXPECT_GE(shots[i].time - shots[i - 1].time, c.gap - 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cannons, MechCannonTest, ::testing::ValuesIn(kCannons),
                         [](const auto& info) { return info.param.name; });

// Worn to a quarter a cannon still never misfires; worn to 0.9 it misfires now and then.
TEST_F(MechFiringTest, WornCannonsMisfire) {
  MechController* m = Fighter();
  m->damage_canonLeft = 75;
  m->damage_canonRight = 0;
  m->isRightDamaged = true;
  int attempts = 0;
  EXPECT_EQ(static_cast<int>(Watch(m, 3.5, &attempts).size()), attempts);

  MechController* worn = Fighter(Vector3(15, 0, 20));
  worn->damage_canonLeft = 10;
  worn->damage_canonRight = 10;
  int wornAttempts = 0;
  const std::vector<Shot> shots = Watch(worn, 3.5, &wornAttempts);
  EXPECT_LT(static_cast<int>(shots.size()), wornAttempts);
  EXPECT_GT(shots.size(), 0u);
}

// With every cannon gone the mech still faces its target but fires nothing.
TEST_F(MechFiringTest, NoCannonNoFire) {
  MechController* m = Fighter();
  m->damage_canonLeft = m->damage_canonRight = m->damage_canonCentral = 0;
  m->body->setRotation(engine::Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Watch(m, 3.5).empty());
  EXPECT_FALSE(m->isFiring);
  const Vector3 toPlayer = player->transform()->position() - m->transform()->position();
  EXPECT_GT(Vector3::Dot(m->body->forward(), toPlayer.normalized()), 0.9f);
}

// Before the mission lets it shoot the mech fires nothing and asks again a second later.
TEST_F(MechFiringTest, WaitsUntilItMayShoot) {
  MechController* m = Fighter();
  m->isActivoToShooting = false;
  EXPECT_TRUE(Watch(m, 3.5).empty());
  EXPECT_TRUE(m->IsInvoking("Firing"));
  EXPECT_FALSE(m->isFiring);
}

// Destroyed cannons droop: down, towards the right cannon's side.
TEST_F(MechFiringTest, DestroyedCannonsDroop) {
  MechController* m = Fighter();
  m->damage_canonRight = m->damage_canonCentral = 0;
  Watch(m, 3);
  EXPECT_LT(m->canonRight->forward().y, -0.8f);
  EXPECT_GT(m->canonRight->forward().x, 0);
  EXPECT_LT(m->canonCentral->forward().y, -0.8f);
  EXPECT_GT(m->canonCentral->forward().x, 0);
  // The live one aims at the player.
  const Vector3 toPlayer = player->transform()->position() - m->canonLeft->position();
  EXPECT_GT(Vector3::Dot(m->canonLeft->forward(), toPlayer.normalized()), 0.95f);
}

struct ChanceCase {
  std::string name;
  int part;
  float probability, wear, chance;
};

void PrintTo(const ChanceCase& c, std::ostream* os) {
  *os << c.name;
}

class MechHitChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(MechHitChanceTest, LeftFallsWithWearOthersAreEven) {
  const ChanceCase& c = GetParam();
  EXPECT_FLOAT_EQ(MechController::HitChance(c.part, c.probability, c.wear), c.chance);
}

INSTANTIATE_TEST_SUITE_P(
    Chances, MechHitChanceTest,
    ::testing::Values(ChanceCase{"LeftNew", MechController::kLeft, 0.6f, 0, 0.6f},
                      ChanceCase{"LeftWorn", MechController::kLeft, 0.6f, 0.4f, 0.5f},
                      ChanceCase{"RightIgnoresTheSetting", MechController::kRight, 0.9f, 0.4f,
                                 0.5f},
                      ChanceCase{"Central", MechController::kCentral, 0.1f, 0.8f, 0.5f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
