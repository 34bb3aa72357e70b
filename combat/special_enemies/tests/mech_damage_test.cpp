// A mech is destroyed part by part: the side cannons first, then (both gone) the central cannon
// and the cabin, then (both side cannons and the cabin gone) the machine, which takes a hit on
// the open cabin twice. Also the pending-damage ledger the player's shots fill, the part a blast
// goes to, the target markers that guide the player, and the death: one report, the pilot's
// ragdoll, the explosion and the sinking wreck.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/tests/mech_test_support.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/marker_layer.h"
#include "ui/targetting_screen.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Part = MechController::Part;

// Which parts are already destroyed before a hit (their health is then 0).
struct Gone {
  bool left = false, right = false, central = false, cabin = false;
};

void Destroy(MechController* m, const Gone& g) {
  if (g.left) m->isLeftDamaged = true, m->damage_canonLeft = 0;
  if (g.right) m->isRightDamaged = true, m->damage_canonRight = 0;
  if (g.central) m->isCentralDamaged = true, m->damage_canonCentral = 0;
  if (g.cabin) m->isCabinaDamaged = true, m->damage_cabina = 0;
  m->CleanAccumulatedDamage();
}

constexpr Gone kSidesGone{true, true, false, false};
constexpr Gone kOpen{true, true, false, true};  // only the machine (and the central cannon) left

// Every part starts at 100; the healths after the hit.
struct Healths {
  float left = 100, right = 100, central = 100, cabin = 100, sensor = 100, body = 100;
};

struct PartHitCase {
  std::string name;
  Gone gone;
  int part;
  float damage;
  Healths after;
  bool hitUp = false;  // the pilot flinches
};

void PrintTo(const PartHitCase& c, std::ostream* os) {
  *os << c.name;
}

Healths With(Gone g, Healths h) {
  if (g.left) h.left = 0;
  if (g.right) h.right = 0;
  if (g.central) h.central = 0;
  if (g.cabin) h.cabin = 0;
  return h;
}

const PartHitCase kPartHits[] = {
    {"LeftCannon", {}, Part::kLeft, 30, {.left = 70}},
    {"RightCannon", {}, Part::kRight, 30, {.right = 70}},
    {"BodyShutWhileSideCannonsStand", {}, Part::kBody, 30, {}},
    {"CentralShutWhileSideCannonsStand", {}, Part::kCentral, 30, {}},
    {"CabinShutWhileSideCannonsStand", {}, Part::kCabin, 30, {}},
    {"CabinShutWhileOneSideCannonStands",
     {.left = true},
     Part::kCabin,
     30,
     With({.left = true}, {})},
    {"DestroyedLeftPassesToTheShutBody", {.left = true}, Part::kLeft, 30, With({.left = true}, {})},
    {"CentralOnceSidesAreGone", kSidesGone, Part::kCentral, 30, With(kSidesGone, {.central = 70})},
    {"CabinOnceSidesAreGone", kSidesGone, Part::kCabin, 30, With(kSidesGone, {.cabin = 70})},
    {"BodyShutWhileTheCabinStands", kSidesGone, Part::kBody, 10, With(kSidesGone, {})},
    {"BodyOpen", kOpen, Part::kBody, 10, With(kOpen, {.body = 90})},
    {"OpenCabinTakesTwice", kOpen, Part::kCabin, 10, With(kOpen, {.body = 80}), true},
    {"StandingCentralTakesItsOwn", kOpen, Part::kCentral, 10, With(kOpen, {.central = 90})},
    {"DestroyedCentralPassesToTheBody",
     {true, true, true, true},
     Part::kCentral,
     10,
     With({true, true, true, true}, {.body = 90})},
    {"DestroyedRightPassesToTheBody", kOpen, Part::kRight, 10, With(kOpen, {.body = 90})},
    {"SensorAlways", {}, Part::kSensor, 30, {.sensor = 70}},
    {"UnknownPartChangesNothing", kOpen, 7, 50, With(kOpen, {})},
    {"NegativePartChangesNothing", kOpen, -1, 50, With(kOpen, {})},
};

class MechPartHitTest : public coverline::testing::MechTest,
                        public ::testing::WithParamInterface<PartHitCase> {};

TEST_P(MechPartHitTest, LowersOnlyWhatIsOpen) {
  const PartHitCase& c = GetParam();
  MechController* m = BuildMech();
  Step();
  ASSERT_NE(m->pilot(), nullptr);
  Destroy(m, c.gone);
  m->ApplyDamage(c.damage, c.part, Vector3(0, 0, 0), Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(m->damage_canonLeft, c.after.left);
  EXPECT_FLOAT_EQ(m->damage_canonRight, c.after.right);
  EXPECT_FLOAT_EQ(m->damage_canonCentral, c.after.central);
  EXPECT_FLOAT_EQ(m->damage_cabina, c.after.cabin);
  EXPECT_FLOAT_EQ(m->damage_sensor, c.after.sensor);
  EXPECT_FLOAT_EQ(m->damage_global, c.after.body);
  auto* pilotAnim = m->pilot()->GetComponent<engine::Animator>();
  ASSERT_NE(pilotAnim, nullptr);
  EXPECT_EQ(pilotAnim->GetTrigger("HitUp"), c.hitUp);
  EXPECT_FALSE(m->isDamaged);
}

INSTANTIATE_TEST_SUITE_P(Parts, MechPartHitTest, ::testing::ValuesIn(kPartHits),
                         [](const auto& info) { return info.param.name; });

class MechDamageTest : public coverline::testing::MechTest {};

// A part destroyed is 0, flagged, and flashes no more; the central cannon's and the cabin's
// flags follow their health whenever it is gone, and a lost cabin makes the body twitch.
TEST_F(MechDamageTest, DestroyedPartsAreFlaggedAtZero) {
  MechController* m = BuildMech();
  Step();
  m->ApplyDamage(130, Part::kLeft, Vector3(), Vector3());
  EXPECT_TRUE(m->isLeftDamaged);
  EXPECT_EQ(m->damage_canonLeft, 0);
  EXPECT_FLOAT_EQ(m->flashLevel(Part::kLeft), 1);
  m->ApplyDamage(100, Part::kRight, Vector3(), Vector3());
  m->ApplyDamage(100, Part::kCabin, Vector3(), Vector3());
  EXPECT_TRUE(m->isCabinaDamaged);
  EXPECT_TRUE(m->randomRotation);
  EXPECT_FALSE(m->isCentralDamaged);
  m->ApplyDamage(150, Part::kCentral, Vector3(), Vector3());
  EXPECT_TRUE(m->isCentralDamaged);
  EXPECT_EQ(m->damage_canonCentral, 0);
  EXPECT_FALSE(m->isDamaged);
}

// The set-up applies the initially destroyed parts; the left cannon droops at once.
TEST_F(MechDamageTest, InitiallyDestroyedPartsAreAppliedAtSetUp) {
  MechController* m = BuildMech();
  m->isInitialLeftDamaged = true;
  m->isInitialSensorDamaged = true;
  m->damage_sensor = 40;
  Step();
  EXPECT_TRUE(m->isLeftDamaged);
  EXPECT_TRUE(m->isSensorDamaged);
  EXPECT_FALSE(m->isRightDamaged);
  EXPECT_FLOAT_EQ(m->damage_global_inicial, 440);  // the full healths, before the damage
  EXPECT_FLOAT_EQ(m->GetInitialHealth(), 440);
  // Looking at its drooping point, below it and a little to the left.
  const Vector3 f = m->canonLeft->forward();
  EXPECT_LT(f.y, -0.9f);
  EXPECT_LT(f.x, 0);
}

// Several killing hits in one frame report one death; the report sees the mech's healths at 0.
TEST_F(MechDamageTest, DiesOnceWithThePilotThrownOutAndTheWreckSinking) {
  MechController* m = BuildMech();
  Step();
  Destroy(m, kOpen);
  MissionTempData::puntosEnemigosEliminados = 0;
  const int before = controller->EnemiesDiedCounter_enMisionActual;
  m->ApplyDamage(150, Part::kBody, Vector3(), Vector3());
  m->ApplyDamage(150, Part::kCabin, Vector3(), Vector3());
  EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, before + 1);
  EXPECT_EQ(MissionTempData::puntosEnemigosEliminados, 50 * Centinelas::levelenemy(0));
  EXPECT_TRUE(m->isDamaged);
  for (float h : {m->damage_global, m->damage_canonLeft, m->damage_canonRight,
                  m->damage_canonCentral, m->damage_cabina, m->damage_sensor})
    EXPECT_LE(h, 0);
  EXPECT_TRUE(m->gameObject()->GetComponent<engine::Animator>()->GetBool("isDeath"));

  // The pilot: a body on each of its eleven bones, ten joints, a heavy head, its animator off.
  GameObject* pilot = m->pilot();
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(pilot->GetComponentsInChildren<engine::Rigidbody>().size(), 11u);
  EXPECT_EQ(pilot->GetComponentsInChildren<engine::CharacterJoint>().size(), 10u);
  EXPECT_FALSE(pilot->GetComponent<engine::Animator>()->enabled());
  const engine::Transform* head = pilot->transform()->Find("Hips/Spine2/Head");
  ASSERT_NE(head, nullptr);
  EXPECT_FLOAT_EQ(head->gameObject()->GetComponent<engine::Rigidbody>()->mass, 10);
  EXPECT_NE(GameObject::Find("explosionFX(Clone)"), nullptr);

  // The wreck waits 2 s, then sinks 6.1 units in 0.1 s steps and is switched off.
  const float y = m->transform()->position().y;
  RunFor(1.9);
  EXPECT_FLOAT_EQ(m->transform()->position().y, y);
  RunFor(6.0);
  EXPECT_TRUE(m->gameObject()->activeSelf());
  RunFor(0.5);
  EXPECT_FALSE(m->gameObject()->activeSelf());
  EXPECT_NEAR(m->transform()->position().y, y - 6.1f, 1e-3f);
  EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, before + 1);
}

// The markers guide the player: side cannons at activation (not here), the central cannon on the
// hit that destroys the second side cannon, the cabin on the first hit after the central cannon
// went; each is taken away when its part is destroyed.
TEST_F(MechDamageTest, TargetMarkersFollowTheOrderOfVulnerability) {
  TargettingScreen* screen = coverline::testing::MakeMarkerLayer("Targetting");
  MechController* m = BuildMech();
  Step();
  ASSERT_EQ(TargettingScreen::_instance, screen);
  const auto shown = [&](const engine::Ref<GameObject>& anchor) {
    return screen->IsMarked(anchor.get());
  };
  screen->CreateTargetting(m->canonLeft_TargettingRef.get());
  screen->CreateTargetting(m->canonRight_TargettingRef.get());

  m->ApplyDamage(100, Part::kLeft, Vector3(), Vector3());
  EXPECT_FALSE(shown(m->canonLeft_TargettingRef));
  EXPECT_FALSE(shown(m->canonCentral_TargettingRef));
  m->ApplyDamage(100, Part::kRight, Vector3(), Vector3());
  EXPECT_FALSE(shown(m->canonRight_TargettingRef));
  EXPECT_TRUE(shown(m->canonCentral_TargettingRef));
  EXPECT_FALSE(shown(m->Cabina_TargettingRef));

  m->ApplyDamage(100, Part::kCentral, Vector3(), Vector3());
  EXPECT_FALSE(shown(m->canonCentral_TargettingRef));
  EXPECT_FALSE(shown(m->Cabina_TargettingRef));  // not on the destroying hit itself
  m->ApplyDamage(10, Part::kCabin, Vector3(), Vector3());
  EXPECT_TRUE(shown(m->Cabina_TargettingRef));
  m->ApplyDamage(90, Part::kCabin, Vector3(), Vector3());
  EXPECT_FALSE(shown(m->Cabina_TargettingRef));
}

// No marker screen outside a mission and no markers for a mech without them: nothing breaks.
TEST_F(MechDamageTest, WithoutAMarkerScreenPartsStillFall) {
  MechController* m = BuildMech();
  m->hasTargetMark = true;
  Step();
  ASSERT_EQ(TargettingScreen::_instance, nullptr);
  for (int part : {Part::kLeft, Part::kRight, Part::kCentral, Part::kCabin, Part::kBody})
    m->ApplyDamage(200, part, Vector3(), Vector3());
  EXPECT_TRUE(m->isDamaged);
}

// --- the ledger ---

struct Booked {
  float body = 0, left = 0, right = 0, central = 0, cabin = 0, sensor = 0;
};

struct LedgerCase {
  std::string name;
  Gone gone;
  int part;
  float damage;
  Booked booked;
};

void PrintTo(const LedgerCase& c, std::ostream* os) {
  *os << c.name;
}

const LedgerCase kLedgerCases[] = {
    {"Left", {}, Part::kLeft, 40, {.left = 40}},
    {"Right", {}, Part::kRight, 40, {.right = 40}},
    {"BodyShut", {}, Part::kBody, 40, {}},
    {"CentralShareWhileASideCannonStands", {.left = true}, Part::kCentral, 100, {.central = 10}},
    {"CabinShareWhileASideCannonStands", {}, Part::kCabin, 100, {.body = 5}},
    {"CentralOnceSidesAreGone", kSidesGone, Part::kCentral, 40, {.central = 40}},
    {"CabinOnceSidesAreGone", kSidesGone, Part::kCabin, 40, {.cabin = 40}},
    {"BodyWhileTheCabinStands", kSidesGone, Part::kBody, 40, {}},
    {"OpenBody", kOpen, Part::kBody, 40, {.body = 40}},
    {"OpenCabinTwice", kOpen, Part::kCabin, 40, {.body = 80}},
    {"DestroyedLeftToTheOpenBody", kOpen, Part::kLeft, 40, {.body = 40}},
    {"Sensor", {}, Part::kSensor, 40, {.sensor = 40}},
    {"UnknownPart", kOpen, 9, 40, {}},
};

class MechLedgerTest : public coverline::testing::MechTest,
                       public ::testing::WithParamInterface<LedgerCase> {};

TEST_P(MechLedgerTest, BooksTheShareTheHitWillDo) {
  const LedgerCase& c = GetParam();
  MechController* m = BuildMech();
  Step();
  m->isActivo = true;
  Destroy(m, c.gone);
  const MechDamageState& l = m->AccumulateDamage(c.damage, c.part);
  EXPECT_FLOAT_EQ(l.AccumulatedDamage, c.booked.body);
  EXPECT_FLOAT_EQ(l.LeftAccumulated, c.booked.left);
  EXPECT_FLOAT_EQ(l.RightAccumulated, c.booked.right);
  EXPECT_FLOAT_EQ(l.CentralAccumulated, c.booked.central);
  EXPECT_FLOAT_EQ(l.CabinaAccumulated, c.booked.cabin);
  EXPECT_FLOAT_EQ(l.SensorAccumulated, c.booked.sensor);
  EXPECT_TRUE(l.IsAlive);
}

INSTANTIATE_TEST_SUITE_P(Parts, MechLedgerTest, ::testing::ValuesIn(kLedgerCases),
                         [](const auto& info) { return info.param.name; });

// The ledger opens parts as the booked damage destroys them, so a shot's later records take the
// share they will really do; the mech counts as killed once the machine's booking reaches its
// health; cleaning goes back to the real state.
TEST_F(MechDamageTest, LedgerOpensPartsAsBookedDamageDestroysThem) {
  MechController* m = BuildMech();
  Step();
  m->isActivo = true;
  m->AccumulateDamage(100, Part::kLeft);
  const MechDamageState& l = m->AccumulateDamage(100, Part::kRight);
  EXPECT_TRUE(l.isLeftDamaged && l.isRightDamaged);
  m->AccumulateDamage(30, Part::kCentral);
  EXPECT_FLOAT_EQ(l.CentralAccumulated, 30);
  m->AccumulateDamage(100, Part::kCabin);
  EXPECT_TRUE(l.isCabinaDamaged);
  m->AccumulateDamage(40, Part::kCabin);
  EXPECT_FLOAT_EQ(l.AccumulatedDamage, 80);
  EXPECT_TRUE(l.IsAlive);
  m->AccumulateDamage(20, Part::kBody);
  EXPECT_FALSE(l.IsAlive);
  m->AccumulateDamage(20, Part::kBody);  // a dead ledger books nothing more
  EXPECT_FLOAT_EQ(l.AccumulatedDamage, 100);

  m->CleanAccumulatedDamage();
  EXPECT_TRUE(l.IsAlive);
  EXPECT_FALSE(l.isLeftDamaged || l.isRightDamaged || l.isCabinaDamaged);
  EXPECT_EQ(l.AccumulatedDamage + l.LeftAccumulated + l.RightAccumulated + l.CentralAccumulated +
                l.CabinaAccumulated,
            0);

  m->isActivo = false;
  m->AccumulateDamage(100, Part::kLeft);
  EXPECT_EQ(l.LeftAccumulated, 0);
}

// The hit that kills the mech lands on a ledger cleaned just before it: the wreck still stands
// (and still counts as active) while it falls, and a shot at it foresaw a second kill, which took
// the mission's winning shot while enemies were left.
TEST_F(MechDamageTest, AShotAtTheWreckForeseesNoKill) {
  MechController* m = BuildMech();
  Step();
  m->isActivo = true;
  m->isLeftDamaged = m->isRightDamaged = m->isCabinaDamaged = true;
  m->CleanAccumulatedDamage();
  m->ApplyDamage(m->damage_global + 1, Part::kBody, Vector3(), Vector3());
  ASSERT_TRUE(m->isDamaged);
  ASSERT_TRUE(m->isActivo);
  EXPECT_FALSE(m->GetCurrentAccumulatedDamage().IsAlive);
  m->AccumulateDamage(1000, Part::kBody);
  EXPECT_FALSE(m->GetCurrentAccumulatedDamage().IsAlive);
  m->CleanAccumulatedDamage();
  EXPECT_FALSE(m->GetCurrentAccumulatedDamage().IsAlive);
}

// --- blasts ---

struct BlastCase {
  std::string name;
  Gone gone;
  Vector3 at;  // the blast's centre; the mech stands at (0, 0, 20), its cannons at x = -1.8, 1.8
  int part;
};

void PrintTo(const BlastCase& c, std::ostream* os) {
  *os << c.name;
}

const BlastCase kBlasts[] = {
    {"NearLeft", {}, Vector3(-6, 3, 20), Part::kLeft},
    {"NearRight", {}, Vector3(6, 3, 20), Part::kRight},
    {"EvenWithBothStanding", {}, Vector3(0, 3, 30), Part::kBody},
    {"NearADestroyedLeft", {.left = true}, Vector3(-6, 3, 20), Part::kRight},
    {"NearADestroyedRight", {.right = true}, Vector3(6, 3, 20), Part::kLeft},
    {"EvenWithTheRightGone", {.right = true}, Vector3(0, 3, 30), Part::kLeft},
    {"SidesGone", kSidesGone, Vector3(-6, 3, 20), Part::kCentral},
    {"CentralGoneToo", {true, true, true, false}, Vector3(6, 3, 20), Part::kCabin},
    {"AllGone", {true, true, true, true}, Vector3(6, 3, 20), Part::kBody},
};

class MechBlastTest : public coverline::testing::MechTest,
                      public ::testing::WithParamInterface<BlastCase> {};

TEST_P(MechBlastTest, GoesToTheNextPartInTheOrder) {
  MechController* m = BuildMech();
  Step();
  Destroy(m, GetParam().gone);
  EXPECT_EQ(m->ChooseNextPartDamage(GetParam().at), GetParam().part);
}

INSTANTIATE_TEST_SUITE_P(Blasts, MechBlastTest, ::testing::ValuesIn(kBlasts),
                         [](const auto& info) { return info.param.name; });

}  // namespace
