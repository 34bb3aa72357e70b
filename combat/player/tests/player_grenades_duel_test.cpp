// The player's grenade (taken, aimed, thrown through its animation's events) and the quick-time
// fight against a zombie, played in the first campaign mission.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "combat/effects/grenade_controller.h"
#include "combat/effects/grenade_explosion.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "platform/ik/ik_solver.h"

namespace {

using coverline::testing::ChapterMissionTest;
using engine::Vector3;

class PlayerGrenadeTest : public ChapterMissionTest {
 protected:
  void SetUp() override {
    ChapterMissionTest::SetUp();
    player = StartMission();
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests
    // dereference player without checking it again.
    ASSERT_TRUE(player);
  }
  // Looks the layer up by name on each call; the test first asserts that the index is not
  // negative, because a weight read through a missing layer would prove nothing.
  float GrenadeLayer() const {
    engine::Animator* a = player->anim.get();
    return a->GetLayerWeight(a->GetLayerIndex("Grenade"));
  }
  // A wall across the camera's line of sight, `distance` ahead, on a layer the aim rays hit.
  engine::GameObject* WallAhead(float distance) {
    const engine::Transform* cam = player->CamaraPlayerCam->transform();
    // Takes the lowest layer in the player's HitLayers mask. The search stops at 31, the last
    // layer, even if none below it matches.
    int layer = 0;
    while (layer < 31 && !player->HitLayers.Contains(layer)) ++layer;
    engine::GameObject* w = engine::GameObject::Create("grenade_wall");
    w->setLayer(layer);
    w->transform()->setPosition(cam->position() + cam->forward() * distance);
    // Turned with the camera, the box shows its 20 x 20 face to the view and its 0.2 depth lies
    // along it. The near face is thus only 0.1 in front of the centre, which lets the test compare
    // the aimed point with the wall's position within 0.3.
    w->transform()->setRotation(cam->rotation());
    w->AddComponent<engine::BoxCollider>()->setSize({20, 20, 0.2f});
    return w;
  }
  PlayerControl* player = nullptr;
};

TEST_F(PlayerGrenadeTest, ThePreviewAimsEveryFifteenHundredthsAndTheThrowFollowsTheEvents) {
  ASSERT_GE(player->anim->GetLayerIndex("Grenade"), 0);
  player->Action_Grenade();
  GrenadeController* g = player->mygrenadecontroller.get();
  ASSERT_TRUE(g);
  EXPECT_TRUE(player->grenade_isready);
  EXPECT_FLOAT_EQ(GrenadeLayer(), 1);
  EXPECT_TRUE(g->IsActive());
  EXPECT_TRUE(g->transform()->IsChildOf(player->LeftArm.get()));
  EXPECT_LT(Vector3::Distance(g->transform()->localPosition(), {0.01f, 0.15f, 0.05f}), 1e-4f);
  EXPECT_FLOAT_EQ(g->transform()->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(g->DamageExplosion, 80);
  // The controller and the blast component on the same object each have a DamageExplosion, and the
  // two hold different numbers: 80 and 90.
  const auto* blast = g->gameObject()->GetComponent<GrenadeExplosion>();
  ASSERT_TRUE(blast) << "the template's blast";
  EXPECT_FLOAT_EQ(blast->DamageExplosion, 90);
  EXPECT_FLOAT_EQ(blast->radioExpansion, 5);
  player->StartGrenade();  // no target yet: nothing
  RunFor(0.05);
  EXPECT_TRUE(player->grenade_isready) << "not thrown before the preview has a target";
  ASSERT_TRUE(player->grenade_istargetok);

  // The first ray ran at 0.01 s; a wall put up now is met by the next one, 0.15 s later.
  const Vector3 before = player->grenadetargetpoint;
  engine::GameObject* wall = WallAhead(6);
  const Vector3 onWall = wall->transform()->position();
  // Time since the grenade was taken is now 0.05 + 0.07 = 0.12 s, short of the second ray at about
  // 0.16 s, so the old target must stand. The next 0.06 s reach 0.18 s and pass it.
  RunFor(0.07);
  EXPECT_LT(Vector3::Distance(player->grenadetargetpoint, before), 1e-4f);
  RunFor(0.06);
  EXPECT_LT(Vector3::Distance(player->grenadetargetpoint, onWall), 0.3f) << "the wall is aimed at";
  EXPECT_FALSE(g->trajectory_points.empty()) << "the arc is predicted to the target";
  engine::Destroy(wall);
  // Long enough for at least one more ray, due at about 0.31 s, to run with the wall gone.
  RunFor(0.2);
  EXPECT_LT(Vector3::Distance(player->grenadetargetpoint, onWall), 0.3f)
      << "a ray that misses keeps the target it had";

  player->Action_Grenade();
  EXPECT_EQ(player->mygrenadecontroller.get(), g) << "one grenade at a time";

  // The throw animation's events reach the player by name.
  player->gameObject()->SendMessage("GetGrenade");
  EXPECT_FALSE(player->handIKSolver->SolverEnabled());
  // Saved before the throw, to be compared later with the end of the arc the grenade really
  // follows.
  const Vector3 aimed = player->grenadetargetpoint;
  player->StartGrenade();
  EXPECT_FALSE(player->grenade_isready);
  // Two waits of 0.2 s straddle the release at 0.35 s: at 0.2 s the hand still holds the grenade,
  // at 0.4 s it has let go.
  RunFor(0.2);
  EXPECT_TRUE(player->mygrenadecontroller) << "the grenade leaves the hand 0.35 s after the throw";
  EXPECT_FALSE(g->isLaunching);
  RunFor(0.2);
  EXPECT_FALSE(player->mygrenadecontroller);
  EXPECT_FALSE(player->grenade_istargetok);
  EXPECT_TRUE(g->isLaunching);
  EXPECT_FALSE(g->transform()->IsChildOf(player->transform()));
  EXPECT_FLOAT_EQ(g->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(g->tiempoToExplode, 3);
  ASSERT_FALSE(g->trajectory_points.empty());
  EXPECT_LT(Vector3::Distance(g->trajectory_points.back(), aimed), 1.5f);
  // The timed release has already cleared mygrenadecontroller, so these events arrive with an
  // empty hand. After both, the hand solver is back on and the layer weight is back to 0.
  player->gameObject()->SendMessage("SoltarGrenade");
  player->gameObject()->SendMessage("FinishLaunchGrenade");
  EXPECT_TRUE(player->handIKSolver->SolverEnabled());
  EXPECT_FLOAT_EQ(GrenadeLayer(), 0);

  player->Action_Grenade();
  EXPECT_TRUE(player->mygrenadecontroller) << "a second grenade once the first is thrown";
  EXPECT_NE(player->mygrenadecontroller.get(), g);
}

// --- the quick-time fight ---

struct DuelCase {
  const char* name;
  float threshold;  // the zombie's decision point
  // Steps are counted by changes of the gauge, not by frames: 10 means one tap about every half
  // second.
  int tapEvery;     // a tap every n steps of 0.05 s; 0: none
  bool won;
  // Bounds on the loss, inclusive. A minimum of -1 in a won case sets no real lower limit.
  float lifeLostMin, lifeLostMax;  // shares of the initial life
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const DuelCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayerDuelTest : public ChapterMissionTest, public ::testing::WithParamInterface<DuelCase> {};

TEST_P(PlayerDuelTest, SixSecondsOfTapsDecideTheFight) {
  const DuelCase& c = GetParam();
  PlayerControl* player = StartMission();
  ASSERT_TRUE(player);
  SceneController* scene = SceneController::_instance;
  // Gathered before the zombie is created, so that it holds just the mission's own wave. It must
  // not be empty, or the loops checking the pause would pass without testing anything.
  std::vector<EnemyController*> others;
  for (const auto& ref : scene->map_enemies_OleadaActual)
    if (ref) others.push_back(ref.get());
  ASSERT_FALSE(others.empty());
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/SoldierZombie");
  ASSERT_TRUE(tmpl);
  EnemyController* zombie = engine::Instantiate(tmpl->root())->GetComponent<EnemyController>();
  ASSERT_TRUE(zombie);
  zombie->transform()->setPosition(player->transform()->position() + Vector3(0, 0, 1));
  zombie->isZombieActionDecisionFloat = c.threshold;
  const float life = player->actual_life;

  player->show_quickAction(zombie);
  ASSERT_TRUE(player->isQuickAction);
  // Set after show_quickAction so that the fight starts from a known gauge, on which the expected
  // losses depend.
  player->QuickAction_value = 0.8f;
  GameControlsUI* ui = player->ControlsUI.get();
  ASSERT_TRUE(ui && ui->quickaction);
  EXPECT_TRUE(ui->quickaction->activeSelf());
  EXPECT_FALSE(player->isShowingCanvasPlayer);
  EXPECT_FLOAT_EQ(player->ZoomCam, 43);
  for (EnemyController* e : others) EXPECT_TRUE(e->quickAction_pause) << e->gameObject()->name();
  player->show_quickAction(zombie);  // a second zombie while fighting: ignored

  double t = 0;
  float lastValue = player->QuickAction_value;
  int steps = 0;
  // The 8 s limit ends the loop if the fight never does; the check of the duration then fails
  // instead of the test hanging.
  while (player->isQuickAction && t < 8) {
    Step();
    t += engine::Time::deltaTime();
    if (player->QuickAction_value != lastValue) {
      ++steps;
      EXPECT_LE(player->QuickAction_value, 1.0f) << "a step keeps the gauge at most full";
      // tapEvery is tested first because a remainder by 0 is undefined.
      if (c.tapEvery && steps % c.tapEvery == 0) player->Press_QuickAction();
      // Read again after the tap, so that a change made by the tap itself is not counted as
      // another step.
      lastValue = player->QuickAction_value;
    }
  }
  EXPECT_NEAR(t, 6, 0.15) << "the fight lasts six seconds";
  EXPECT_TRUE(player->isQuickActionResult);
  RunFor(0.1);  // the outcome comes with the step that ended the fight
  EXPECT_EQ(player->anim->GetInteger("z_quickAction_result"), c.won ? 1 : 2);
  EXPECT_TRUE(LogContains(c.won ? "Quick Action success!" : "Quick Action failed!"));
  EXPECT_EQ(LogContains("ActionZombieMordisco! "), !c.won) << "the zombie bites only a loser";
  EXPECT_FALSE(ui->quickaction->activeSelf());
  // The loss is a share of initial_life, not of the life at the start of the fight. Without taps
  // the gauge ends at 0.125, and 1 - 0.125 / 0.5 = 0.75 falls within 0.72 to 0.78.
  const float lost = (life - player->actual_life) / player->initial_life;
  EXPECT_GE(lost, c.lifeLostMin);
  EXPECT_LE(lost, c.lifeLostMax);
  // A threshold of 0 is replaced by 0.5 with a warning, hence the same loss range as the TimeOut
  // case.
  if (c.threshold <= 0) EXPECT_TRUE(LogContains("taken as 0.5", engine::LogLevel::Warning));

  // With the 0.1 s already run this makes 2.4 s, just before the outcome's end at 2.5 s; the 0.2 s
  // below reach 2.6 s. The rest of the wave stays paused until then, not merely until the fight is
  // decided.
  RunFor(2.3);
  EXPECT_TRUE(player->isQuickActionResult) << "the outcome plays 2.5 s";
  for (EnemyController* e : others) EXPECT_TRUE(e->quickAction_pause);
  RunFor(0.2);
  EXPECT_FALSE(player->isQuickActionResult);
  EXPECT_TRUE(player->isShowingCanvasPlayer);
  // The zoom returns from the fight's 43 to the field of view of the player's current cover.
  EXPECT_FLOAT_EQ(player->ZoomCam, player->myspawnplayer->FoV);
  for (EnemyController* e : others) EXPECT_FALSE(e->quickAction_pause);
}

// Without taps the gauge falls from 0.8 to 0.3 in 2.5 s and to 0.125 by the end: against 0.5
// the player loses 75 % of the initial life.
INSTANTIATE_TEST_SUITE_P(Duel, PlayerDuelTest,
                         ::testing::Values(DuelCase{"TapsEnough", 0.65f, 1, true, -1, 0.01f},
                                           DuelCase{"TooFewTaps", 0.5f, 10, false, 0.3f, 0.7f},
                                           DuelCase{"TimeOut", 0.5f, 0, false, 0.72f, 0.78f},
                                           DuelCase{"ThresholdZero", 0, 0, false, 0.72f, 0.78f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
