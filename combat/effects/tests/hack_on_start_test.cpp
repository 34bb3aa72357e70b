// Cutting a body where it was hit: the nearest severable bone within 10 decides the joints cut
// (legs together, an arm with the head, a forearm or hand with the upper spine), after the cut
// the viscera land at the first hit point and the component stops; a second hit before then
// chooses again; the ragdoll without a cut; and the models' events, which name the bone struck.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/hack_on_start.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "platform/dismember/dismember.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Builds a small skeleton in code, hits it at chosen points and checks which joints come off,
// when, and what is left behind. The fixture hangs the kRig bones under one body; the tests then
// drive HackOnStart by direct calls or by message and let game time pass. Results are read back
// from the SeverableCharacter's pieces, the BONE lines in the log and the spawned viscera, so a
// test must run the delayed steps before looking for them.
struct Bone {
  const char* name;
  // Null hangs the bone from the body itself; any other name must belong to an earlier row.
  const char* parent;
  // World position, not an offset from the parent.
  Vector3 at;
};
// A standing rig at the origin, the rig's standard names.
const std::vector<Bone> kRig = {
    {"mixamorig:Hips", nullptr, {0, 1, 0}},
    {"mixamorig:Spine", "mixamorig:Hips", {0, 1.1f, 0}},
    {"mixamorig:Spine1", "mixamorig:Spine", {0, 1.25f, 0}},
    {"mixamorig:Spine2", "mixamorig:Spine1", {0, 1.4f, 0}},
    {"mixamorig:Neck", "mixamorig:Spine2", {0, 1.55f, 0}},
    {"mixamorig:Head", "mixamorig:Neck", {0, 1.7f, 0}},
    {"mixamorig:LeftArm", "mixamorig:Spine2", {-0.2f, 1.5f, 0}},
    {"mixamorig:LeftForeArm", "mixamorig:LeftArm", {-0.45f, 1.5f, 0}},
    {"mixamorig:LeftHand", "mixamorig:LeftForeArm", {-0.7f, 1.5f, 0}},
    {"mixamorig:RightArm", "mixamorig:Spine2", {0.2f, 1.5f, 0}},
    {"mixamorig:RightForeArm", "mixamorig:RightArm", {0.45f, 1.5f, 0}},
    {"mixamorig:RightHand", "mixamorig:RightForeArm", {0.7f, 1.5f, 0}},
    {"mixamorig:LeftUpLeg", "mixamorig:Hips", {-0.1f, 0.95f, 0}},
    {"mixamorig:LeftLeg", "mixamorig:LeftUpLeg", {-0.1f, 0.5f, 0}},
    {"mixamorig:LeftFoot", "mixamorig:LeftLeg", {-0.1f, 0.08f, 0}},
    {"mixamorig:RightUpLeg", "mixamorig:Hips", {0.1f, 0.95f, 0}},
    {"mixamorig:RightLeg", "mixamorig:RightUpLeg", {0.1f, 0.5f, 0}},
    {"mixamorig:RightFoot", "mixamorig:RightLeg", {0.1f, 0.08f, 0}},
};

class HackOnStartTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    body = GameObject::Create("corpse");
    // Parents must come before children in the table, because Find only sees bones already hung
    // under the body and gives null for one not made yet.
    for (const Bone& b : kRig) {
      Transform* t = GameObject::Create(b.name)->transform();
      t->SetParent(b.parent ? Find(b.parent) : body->transform(), false);
      // Set after parenting and in world space, so offsets do not add up: the left hand ends at x
      // -0.7, not at -0.2 - 0.45 - 0.7.
      t->setPosition(b.at);
    }
    shadow = GameObject::Create("shadow");
    shadow->transform()->SetParent(body->transform(), false);
    hack = body->AddComponent<HackOnStart>();
    hack->shadowrenderer = shadow;
    // Three bones, the count the ragdoll test expects to find in RagdollSwitch.
    hack->Ragbones = {Find("mixamorig:Hips"), Find("mixamorig:Spine2"), Find("mixamorig:Head")};
    Step();
  }
  Transform* Find(const char* name) const {
    for (Transform* t : Dismemberment::ListBones(body))
      if (t->gameObject()->name() == name) return t;
    return nullptr;
  }
  // Empty both when the body was never prepared and when it is prepared but uncut; a test that
  // needs the difference looks at SeverableCharacter itself. Order is kept, since the tests
  // compare whole lists.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    if (auto* mark = body->GetComponent<SeverableCharacter>())
      for (const auto& p : mark->pieces) out.push_back(p ? p->name() : "(gone)");
    return out;
  }
  // Holds one entry at most, because Find returns a single object: size 1 means that viscera
  // exist.
  std::vector<GameObject*> Visceras() const {
    std::vector<GameObject*> out;
    GameObject* v = GameObject::Find("bloodvisceras(Clone)");
    if (v) out.push_back(v);
    return out;
  }

  GameObject* body = nullptr;
  GameObject* shadow = nullptr;
  HackOnStart* hack = nullptr;
};

struct HitCase {
  const char* name;
  Vector3 hit;
  const char* bone;  // "" when none is within 10
  // In the order they are cut: the struck bone's piece first, then the one that goes with it, if
  // any.
  std::vector<std::string> pieces;
};
// gtest prints the parameter through this, so a failure shows the case's name instead of the
// struct's bytes.
std::ostream& operator<<(std::ostream& os, const HitCase& c) {
  return os << c.name;
}
class HackOnStartHitTest : public HackOnStartTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HackOnStartHitTest, CutsTheJointsOfTheNearestBoneAndLeavesVisceraAtTheHit) {
  const HitCase& c = GetParam();
  hack->manual_cutter(c.hit, Vector3::up(), 0);
  // The choice is made inside the call, before any frame runs; only the cut waits.
  EXPECT_EQ(hack->chosenBone(), c.bone);
  // Twelve of the rig's eighteen bones can be severed.
  EXPECT_EQ(hack->severableBones().size(), 12u);
  // The three waits end at about 0.08, 0.13 and 0.25 s after the hit: before the cut, between cut
  // and viscera, and after the viscera.
  RunFor(0.08);
  EXPECT_TRUE(body->GetComponent<SeverableCharacter>()->prepared());
  EXPECT_TRUE(Pieces().empty()) << "the cut comes 0.1 s after the hit";
  RunFor(0.05);
  // Also holds when no bone was near: the cut step still runs and logs its line, with nothing
  // after the prefix.
  EXPECT_EQ(CountLog(std::string("BONE: ") + c.bone), 1u);
  EXPECT_EQ(Pieces(), c.pieces);
  EXPECT_TRUE(Visceras().empty());
  RunFor(0.12);
  ASSERT_EQ(Visceras().size(), 1u);
  EXPECT_EQ(Visceras()[0]->transform()->position(), c.hit);
  EXPECT_FALSE(hack->enabled());
}

// The hand case hits 0.02 from RightHand, yet the forearm, 0.27 away, is chosen because only
// severable bones compete. The last case lies 11.5 away along z, past the limit of 10, and still
// gets viscera and a disabled component. Case names become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Hits, HackOnStartHitTest,
    ::testing::Values(
        HitCase{"ALegCutsBothLegs",
                {-0.1f, 0.9f, 0.05f},
                "mixamorig:LeftUpLeg",
                {"mixamorig:LeftUpLeg_piece", "mixamorig:RightUpLeg_piece"}},
        HitCase{"AnArmCutsTheArmAndTheHead",
                {0.22f, 1.52f, 0},
                "mixamorig:RightArm",
                {"mixamorig:RightArm_piece", "mixamorig:Head_piece"}},
        HitCase{"AForearmCutsItAndTheUpperSpine",
                {-0.47f, 1.5f, 0.05f},
                "mixamorig:LeftForeArm",
                {"mixamorig:LeftForeArm_piece", "mixamorig:Spine1_piece"}},
        HitCase{"AHandIsNotSeverableItsForearmIs",
                {0.72f, 1.5f, 0},
                "mixamorig:RightForeArm",
                {"mixamorig:RightForeArm_piece", "mixamorig:Spine1_piece"}},
        HitCase{"TheNeckAlone", {0, 1.56f, 0.02f}, "mixamorig:Neck", {"mixamorig:Neck_piece"}},
        HitCase{"AFootAlone",
                {0.1f, 0.05f, 0.1f},
                "mixamorig:RightFoot",
                {"mixamorig:RightFoot_piece"}},
        HitCase{"NothingWithinTenCutsNothing", {0, 1, 11.5f}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HackOnStartTest, PreparingDeletesTheShadowAndMarksTheTwelveBones) {
  hack->activecutter();
  Step();
  // Asks the component's own reference, which turns false once its object is destroyed; the
  // fixture's raw shadow pointer could not tell.
  EXPECT_FALSE(static_cast<bool>(hack->shadowrenderer));
  auto* mark = body->GetComponent<SeverableCharacter>();
  ASSERT_NE(mark, nullptr);
  std::vector<std::string> names;
  for (const auto& b : mark->severableBones) names.push_back(b->gameObject()->name());
  // In the rig's order, not the list's.
  EXPECT_EQ(names.front(), "mixamorig:Spine");
  EXPECT_EQ(names.back(), "mixamorig:RightFoot");
  for (const std::string& n : HackOnStart::SeverableBoneNames())
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST_F(HackOnStartTest, ASecondHitBeforeTheVisceraChoosesAgainButTheBloodStaysAtTheFirst) {
  const Vector3 first(-0.1f, 0.9f, 0.05f);
  hack->manual_cutter(first, Vector3::up(), 0);
  // Shorter than the 0.1 s delay, so the first cut is still pending when the second hit changes
  // the choice.
  RunFor(0.04);
  hack->manual_cutter({0.22f, 1.52f, 0}, Vector3::up(), 0);
  EXPECT_EQ(hack->chosenBone(), "mixamorig:RightArm");
  RunFor(0.5);
  // Both cuts read the last choice; the second finds the arm already gone.
  EXPECT_EQ(CountLog("BONE: mixamorig:RightArm"), 2u);
  // The left leg of the first hit stays on, and the second cut adds no piece.
  EXPECT_EQ(Pieces(),
            (std::vector<std::string>{"mixamorig:RightArm_piece", "mixamorig:Head_piece"}));
  ASSERT_EQ(Visceras().size(), 1u);
  EXPECT_EQ(Visceras()[0]->transform()->position(), first);

  // Disabled now: a later hit cuts nothing more.
  ClearLog();
  // Aimed at the left forearm, which is still attached, so a cut here would add to the pieces.
  hack->manual_cutter({-0.47f, 1.5f, 0}, Vector3::up(), 0);
  RunFor(0.5);
  EXPECT_EQ(CountLog("BONE: "), 0u);
  EXPECT_EQ(Pieces().size(), 2u);
}

TEST_F(HackOnStartTest, WithoutACutTheBodyIsARagdollAndLaterHitsDoNothing) {
  hack->cutter();
  // The switch is there straight after cutter(), with no frame in between.
  auto* ragdoll = body->GetComponent<RagdollSwitch>();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_TRUE(ragdoll->isRagdoll);
  EXPECT_EQ(ragdoll->bones.size(), 3u);
  EXPECT_FALSE(hack->enabled());
  hack->manual_cutter({0.22f, 1.52f, 0}, Vector3::up(), 0);
  RunFor(0.5);
  // Not even prepared: a hit that counts would have added this component before its cut.
  EXPECT_EQ(body->GetComponent<SeverableCharacter>(), nullptr);
  EXPECT_EQ(CountLog("BONE: "), 0u);
  EXPECT_TRUE(Visceras().empty());
}

TEST_F(HackOnStartTest, TheModelsEventNamesTheBoneStruck) {
  body->SendMessage("manual_cutter", std::string("mixamorig:LeftArm"));
  EXPECT_EQ(hack->chosenBone(), "mixamorig:LeftArm");
  // An event carries no hit point, so the blood goes to the struck bone's own position.
  EXPECT_EQ(hack->bloodPosition(), Vector3(-0.2f, 1.5f, 0));
  RunFor(0.3);
  EXPECT_EQ(Pieces(),
            (std::vector<std::string>{"mixamorig:LeftArm_piece", "mixamorig:Head_piece"}));

  ClearLog();
  // A bare object with no rig, so the name cannot be found: it warns and prepares nothing.
  auto* other = GameObject::Create("other")->AddComponent<HackOnStart>();
  other->SendMessage("manual_cutter", std::string("mixamorig:Tail"));
  EXPECT_TRUE(LogContains("no bone mixamorig:Tail", engine::LogLevel::Warning));
  EXPECT_EQ(other->gameObject()->GetComponent<SeverableCharacter>(), nullptr);
}

}  // namespace
