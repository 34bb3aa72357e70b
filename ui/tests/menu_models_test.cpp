// The menu character models: the set-up a model's animator gets, named poses with and without
// the weapon, the hand held on a weapon's grip, the victory dance, the drifting idle poses, and
// turning a model by touch (the left quarter of the screen) or by swipe (pitch within 80).

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"
#include "ui/menu_models/anim_character_menu.h"
#include "ui/menu_models/model_rotation.h"

namespace {

// Checks the menu characters, partly on models instantiated from the content templates and partly
// on bare objects that carry a single rotation component. MakeModel and MakeWeapon load a template
// and copy it; MakeModel also runs a frame, so its caller gets a model that has already started.
// Poses, gestures and dances end up as animator parameters, so the tests read those instead of the
// resulting animation. The rotation tests send touches a frame at a time, since the components
// react to the movement between frames.
class MenuModelTest : public coverline::testing::EngineTest {
 protected:
  // A content menu model, started.
  AnimCharacterMenu* MakeModel(const std::string& path = "Prefabs/Characters/SoldierMenu_1") {
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(tmpl);
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // above and null is returned for the caller to assert on.
    if (!tmpl) return nullptr;
    AnimCharacterMenu* model = engine::Instantiate(tmpl->root())->GetComponent<AnimCharacterMenu>();
    Step();
    return model;
  }
  // Unlike MakeModel this runs no frame; the grip is a child of the template and can be found at
  // once.
  engine::GameObject* MakeWeapon(const std::string& path = "Prefabs/Weapons/weaponMenu_1") {
    auto tmpl = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(tmpl);
    return tmpl ? engine::Instantiate(tmpl->root()) : nullptr;
  }
};

TEST_F(MenuModelTest, EveryCharacterHasAMenuModelWithAGripPosesAndAHandSolver) {
  ASSERT_TRUE(LoadCartas::LoadAllCards());
  // The templates are inspected without being instantiated, and the trace names the path, so a
  // character added to the cards with an incomplete model is reported by its own prefab.
  for (const DataCharacter& c : LoadCartas::mycharacters()->characterslist) {
    SCOPED_TRACE(c.formenus_prefab_delayed.path);
    auto tmpl = engine::Resources::Load<engine::Template>(c.formenus_prefab_delayed.path);
    ASSERT_TRUE(tmpl);
    const AnimCharacterMenu* model = tmpl->root()->GetComponent<AnimCharacterMenu>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->HandWeaponReference);
    EXPECT_TRUE(model->handIKSolver);
    ASSERT_TRUE(model->Poses.get());
    EXPECT_FALSE(model->Poses->PosesList.empty());
  }
  for (const DataWeapon& w : LoadCartas::myweapons()->weaponslist) {
    SCOPED_TRACE(w.formenus_prefab_delayed.path);
    auto tmpl = engine::Resources::Load<engine::Template>(w.formenus_prefab_delayed.path);
    ASSERT_TRUE(tmpl);
    // This is the child that the hand solver takes as its target when the weapon is given to a
    // model.
    EXPECT_TRUE(tmpl->root()->transform()->Find("handref"));
  }
}

TEST_F(MenuModelTest, AStartedModelSetsItsIdlePoseEquipGestureAndSpeed) {
  auto tmpl = engine::Resources::Load<engine::Template>("Prefabs/Characters/SoldierMenu_2");
  ASSERT_TRUE(tmpl);
  // MakeModel is not used here because it would run the first frame too early: the pose, the speed
  // and the rotation have to be set before the model starts.
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  AnimCharacterMenu* model = go->GetComponent<AnimCharacterMenu>();
  model->idleID = 3;
  model->SetSpeed(1);
  go->transform()->setEulerAngles({0, 40, 0});
  Step();
  engine::Animator* a = go->GetComponent<engine::Animator>();
  EXPECT_FLOAT_EQ(a->GetFloat("idlePose"), 3);
  EXPECT_TRUE(a->GetBool("Equip"));
  EXPECT_FLOAT_EQ(a->GetFloat("HSpeed"), 1);
  // The rotation at the start is kept as the one to return to, so it must be the 40 degrees set
  // before the first frame.
  EXPECT_NEAR(model->originalRot.eulerAngles().y, 40, 1e-3);
}

TEST_F(MenuModelTest, APoseShowsTheWeaponAndTheHandSolverOnlyWhenItHoldsTheWeapon) {
  AnimCharacterMenu* model = MakeModel();
  ASSERT_TRUE(model);
  const auto& poses = model->Poses->PosesList;
  int with = -1, without = -1;
  // Keeps the last pose of either kind; an index still at -1 means that the content has none of
  // that kind, and the assertions below then stop the test.
  for (int i = 0; i < static_cast<int>(poses.size()); ++i)
    (poses[static_cast<size_t>(i)].HasWeapon ? with : without) = i;
  ASSERT_GE(with, 0);
  ASSERT_GE(without, 0);
  engine::Animator* a = model->GetComponent<engine::Animator>();
  // The pose without a weapon goes first, so the second call has to bring back both the weapon and
  // the solver.
  model->SetPose(without);
  EXPECT_FALSE(model->HandWeaponReference->gameObject()->activeSelf());
  EXPECT_FALSE(model->handIKSolver->SolverEnabled());
  EXPECT_FLOAT_EQ(a->GetFloat("idlePose"), poses[static_cast<size_t>(without)].Value);
  model->SetPose(with);
  EXPECT_TRUE(model->HandWeaponReference->gameObject()->activeSelf());
  EXPECT_TRUE(model->handIKSolver->SolverEnabled());
  EXPECT_FLOAT_EQ(a->GetFloat("idlePose"), poses[static_cast<size_t>(with)].Value);
  // The size of the list is the first index past its end.
  model->SetPose(static_cast<int>(poses.size()));  // no such pose: nothing changes
  EXPECT_FLOAT_EQ(a->GetFloat("idlePose"), poses[static_cast<size_t>(with)].Value);
}

TEST_F(MenuModelTest, TheHandHoldsTheWeaponsGripAndAWeaponWithoutOneLeavesTheSolver) {
  AnimCharacterMenu* model = MakeModel();
  ASSERT_TRUE(model);
  HandIK* solver = model->handIKSolver.get();
  engine::GameObject* bare = engine::GameObject::Create("bare weapon");
  // With no "handref" child to hold, the solver loses its target and goes inactive; giving it a
  // real weapon afterwards must bring both back.
  model->UpdateWeaponHandReference(bare);
  EXPECT_FALSE(solver->Target());
  EXPECT_FALSE(solver->isActive);
  engine::GameObject* weapon = MakeWeapon();
  model->UpdateWeaponHandReference(weapon);
  EXPECT_EQ(solver->Target(), weapon->transform()->Find("handref"));
  EXPECT_TRUE(solver->isActive);
  EXPECT_TRUE(solver->SolverEnabled());
}

TEST_F(MenuModelTest, AVictoryDancesForFourSecondsAndTurnsTheModelBack) {
  AnimCharacterMenu* model = MakeModel();
  ASSERT_TRUE(model);
  engine::Animator* a = model->GetComponent<engine::Animator>();
  // Turned away on purpose: without this the model would already face its starting direction, and
  // the check for the turn back would prove nothing.
  model->transform()->setEulerAngles({0, 90, 0});
  model->Victory();
  EXPECT_TRUE(a->GetBool("isDancing"));
  const float dance = a->GetFloat("idDance");
  EXPECT_GE(dance, 0);
  EXPECT_LE(dance, 5);
  // The animator parameter is a float, but it selects a dance by number, so the random value has
  // to be whole, from 0 to 5.
  EXPECT_EQ(dance, std::floor(dance));
  // No frame has run since the call, so the turn back is immediate and not eased.
  EXPECT_NEAR(model->transform()->eulerAngles().y, 0, 1e-3);
  RunFor(3.9);
  EXPECT_TRUE(a->GetBool("isDancing"));
  // Together with the 3.9 s above this makes 4.1 s, so the two checks enclose the end at four
  // seconds.
  RunFor(0.2);
  EXPECT_FALSE(a->GetBool("isDancing"));
}

TEST_F(MenuModelTest, TheDriftingModelBlendsTowardsItsTargetPose) {
  AnimCharacterMenu* model = MakeModel();
  ASSERT_TRUE(model);
  // Both components write idlePose, so the model's own one is switched off to leave the value to
  // the drift.
  model->setEnabled(false);
  personajeMenu* drift = model->gameObject()->AddComponent<personajeMenu>();
  drift->initialpose = 0;
  drift->targetRandomPose = {0, 4};
  Step();
  // Set by hand because the component picks its targets at random, which would leave no fixed
  // value to expect.
  drift->targetPose = 4;
  Step();
  engine::Animator* a = model->GetComponent<engine::Animator>();
  // A frame covers half its own duration as a fraction of the way, at most the whole way: from 0
  // to 4 with a frame of 0.02 s that is 4 * 0.01 = 0.04.
  const float first = 4 * std::min(1.0f, static_cast<float>(frameTime()) * 0.5f);
  EXPECT_NEAR(a->GetFloat("idlePose"), first, 1e-4);
  RunFor(30);
  // After half a minute the target may have been picked again, so the test asks only that it comes
  // from the list.
  EXPECT_TRUE(drift->targetPose == 0 || drift->targetPose == 4);
}

struct TouchTurnCase {
  const char* name;
  float x;  // where the finger moves
  bool fullscreen;
  bool turns;
};

class RotateOnTouchTest : public MenuModelTest,
                          public ::testing::WithParamInterface<TouchTurnCase> {};

TEST_P(RotateOnTouchTest, OnlyADragInTheLeftQuarterTurnsTheModelUnlessItIsFullScreen) {
  const TouchTurnCase& c = GetParam();
  engine::GameObject* go = engine::GameObject::Create("model");
  RotateOnTouch* rot = go->AddComponent<RotateOnTouch>();
  rot->isfullscreen = c.fullscreen;
  Step();
  TouchBegin(0, c.x, 300);
  Step();
  TouchMove(0, c.x + 40, 300);
  Step();
  const float turned = go->transform()->eulerAngles().y;
  // Comparing with exactly zero is sound here because an object that was never turned keeps its
  // initial rotation unchanged.
  EXPECT_EQ(turned != 0, c.turns) << turned;
  if (!c.turns) return;
  // The turn goes on after the finger stops, slowing down.
  TouchEnd(0);
  Step();
  // Taken after the finger has been lifted, so what is left is the movement the component keeps
  // going by itself.
  const float impulse = std::abs(rot->touchDeltaPosition.x);
  Step(10);
  EXPECT_GT(impulse, 0);
  EXPECT_LT(std::abs(rot->touchDeltaPosition.x), impulse);
  // Ten frames later the movement must be weaker but not gone, which tells a gradual slowdown from
  // a stop.
  EXPECT_GT(std::abs(rot->touchDeltaPosition.x), 0);
}

// The case names become test names, which may not contain spaces, so they are written as one word.
INSTANTIATE_TEST_SUITE_P(Cases, RotateOnTouchTest,
                         ::testing::Values(TouchTurnCase{"LeftQuarter", 100, false, true},
                                           TouchTurnCase{"RightThreeQuarters", 700, false, false},
                                           TouchTurnCase{"RightButFullScreen", 700, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuModelTest, ASwipeNeverPitchesTheModelPastEightyDegrees) {
  engine::GameObject* target = engine::GameObject::Create("player");
  engine::GameObject* go = engine::GameObject::Create("swipe");
  SwipeRotationPlayer* swipe = go->AddComponent<SwipeRotationPlayer>();
  swipe->player = target->transform();
  Step();
  // Each swipe moves 20 steps of 200 pixels, far more than the limit allows, and the second has to
  // carry the pitch from one limit across to the other.
  for (float dy : {-4000.0f, 4000.0f}) {
    TouchBegin(0, 600, 300);
    Step();
    for (int i = 0; i < 20; ++i) {
      TouchMove(0, 600, 300 + dy * static_cast<float>(i + 1) / 20);
      Step();
      // Checked on each step, so the pitch may not pass the limit even for a frame.
      EXPECT_LE(std::abs(swipe->pitch), SwipeRotationPlayer::kPitchLimit);
    }
    EXPECT_FLOAT_EQ(std::abs(swipe->pitch), SwipeRotationPlayer::kPitchLimit);
    // The finger is lifted before the other direction, so the jump back to the starting point is
    // not taken as part of a swipe.
    TouchEnd(0);
    Step();
  }
}

}  // namespace
