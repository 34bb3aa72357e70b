// Cover moves: the four side moves as a table (body and camera paths, clocks, carrier hand-over,
// animator parameters, locks), the Front run's set-up on a copy of the level's control points,
// its camera ends at a cover that moves on by itself, a run without camera points, the deferred
// run, the front assault waiting out a reload, the pose reset and the cover bar.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/smart_object.h"
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"
#include "ui/in_game_hud.h"

// A smart object that records who arrives at it and leaves it, in one shared journal.
class JournalSmartObject : public SmartObject {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  engine::GameObject* Owner() const override { return owner_.get(); }
  void Arrive(engine::GameObject* owner) override {
    owner_ = owner;
    if (journal) journal->push_back("arrive " + gameObject()->name());
  }
  void Use() override {}
  void StopUse() override {}
  void Leave() override {
    owner_ = nullptr;
    if (journal) journal->push_back("leave " + gameObject()->name());
  }
  static void describe(engine::TypeBuilder<JournalSmartObject>&) {}

 private:
  engine::Ref<engine::GameObject> owner_;
};
ENGINE_TYPE(JournalSmartObject);

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

bool SmartObjectsBlackboardValue(const char* key) {
  auto* blackboard = engine::FindObjectOfType<SmartObjectsGlobalBlackboard>();
  return blackboard && blackboard->GetData<bool>(key);
}

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A player at cover C with the camera rig; covers and control points are made by the tests. The
// smoothness is 1, so a curve through three control points is sampled at 0, 0.5 and 1.
class CoverMoveTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    smooth_ = Centinelas::curver_smooth_factor;
    Centinelas::curver_smooth_factor = 1;
    MissionTempData::ChangedCover = false;
    body_ = engine::GameObject::Create("Body");
    anim_ = body_->AddComponent<engine::Animator>();
    anim_->controller = engine::AssetRef<engine::AnimatorController>(
        engine::Resources::Load<engine::AnimatorController>("Animators/PlayerSoldier"),
        "Animators/PlayerSoldier");
    aim_ = body_->AddComponent<AimIK>();
    p_ = body_->AddComponent<PlayerControl>();
    auto* rigObj = engine::GameObject::Create("Rig");
    rig_ = rigObj->AddComponent<CameraPlayerLinks>();
    pivot_ = engine::GameObject::Create("Root")->transform();
    rig_->CamaraPlayerRoot = pivot_;
    hud_ = engine::GameObject::Create("HUD")->AddComponent<InGameHUD>();
    bar_ = engine::GameObject::Create("CoverBar")->AddComponent<engine::Image>();
    hud_->cover_slider = bar_;
    C_ = Cover("C", {0, 0, 0});
    Step();
    p_->anim = anim_;
    p_->aimIK = aim_;
    p_->Hud = hud_;
    p_->tr = body_->transform();
    p_->myspawnplayer = C_;
    pivot_->setPosition({0, 1.5f, -1});
  }
  void TearDown() override {
    Centinelas::curver_smooth_factor = smooth_;
    MissionTempData::ChangedCover = false;
    EngineTest::TearDown();
  }
  SpawnPlayerValues* Cover(const std::string& name, Vector3 at, float yaw = 0) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    return go->AddComponent<SpawnPlayerValues>();
  }
  Transform* Point(const std::string& name, Vector3 at, float yaw = 0) {
    Transform* t = engine::GameObject::Create(name)->transform();
    t->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    return t;
  }

  float smooth_ = 10;
  engine::GameObject* body_ = nullptr;
  engine::Animator* anim_ = nullptr;
  AimIK* aim_ = nullptr;
  PlayerControl* p_ = nullptr;
  CameraPlayerLinks* rig_ = nullptr;
  Transform* pivot_ = nullptr;
  InGameHUD* hud_ = nullptr;
  engine::Image* bar_ = nullptr;
  SpawnPlayerValues* C_ = nullptr;
};

// --- side moves ---

enum class Dir { Left, Right, Fwd, Back };

struct SideCase {
  const char* name;
  Dir dir;
  bool changedCover;
  bool coverAxes;  // the camera offset in C's axes, else in the control point's
  float cameraFactor;
  bool carrier;
};

class SideMoveTest : public CoverMoveTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideMoveTest, SetsUpTheRunAlongItsLink) {
  const SideCase& c = GetParam();
  // C faces +x; the control point faces -z; N faces +z. Both C and N ride carriers, and the
  // player arrived at C on its carrier.
  C_->transform()->setRotation(Quaternion::Euler(0, 90, 0));
  SpawnPlayerValues* N = Cover("N", {6, 0, 4});
  N->isCoverRight = true;  // low right: the pose reset takes "IsLoR"
  Transform* ip = Point("ip", {3, 0, 2}, 180);
  const Vector3 offset(1, 2, 3);
  const float t = 2;
  Transform* carrierC = Point("carrierC", {0, 0, 0});
  Transform* carrierN = Point("carrierN", {6, 0, 4});
  C_->ObjetoPadre = carrierC;
  N->ObjetoPadre = carrierN;
  C_->initialPosSpawn = {9, 9, 9};
  N->initialPosSpawn = {8, 8, 8};
  Transform* arrivedCarrier = C_->transform();
  p_->ObjetoPadre = arrivedCarrier;
  switch (c.dir) {
    case Dir::Left:
      C_->nextSpawnPlayerLeft = N;
      C_->nextSpawnPlayerLeft_interpoints = {ip};
      C_->LeftOffset = offset;
      C_->timeRunningCentinelaLeft = t;
      C_->PorcentajePararCentinelaLeft = 0.6f;
      break;
    case Dir::Right:
      C_->nextSpawnPlayerRight = N;
      C_->nextSpawnPlayerRight_interpoints = {ip};
      C_->RightOffset = offset;
      C_->timeRunningCentinelaRight = t;
      C_->PorcentajePararCentinelaRight = 0.6f;
      break;
    case Dir::Fwd:
      C_->nextSpawnPlayerFwd = N;
      C_->nextSpawnPlayerFwd_interpoints = {ip};
      C_->ForwardOffset = offset;
      C_->timeRunningCentinelaFwd = t;
      C_->PorcentajePararCentinelaFwd = 0.6f;
      break;
    case Dir::Back:
      C_->nextSpawnPlayerBack = N;
      C_->nextSpawnPlayerBack_interpoints = {ip};
      C_->BackOffset = offset;
      C_->timeRunningCentinelaBack = t;
      C_->PorcentajePararCentinelaBack = 0.6f;
      break;
  }
  // Every lock open, to see which ones the move closes (the moves themselves test none).
  p_->canMovingToNextSpawn = true;
  p_->CanMovingToLeftSpawn(true);
  p_->CanMovingToRightSpawn(true);
  p_->CanMovingToFwdSpawn(true);
  p_->CanMovingToBackSpawn(true);
  MissionTempData::ChangedCover = false;
  anim_->SetBool("IsStopRU", true);
  anim_->SetBool("IsStopLU", true);
  anim_->SetBool("IsShoot", true);
  anim_->SetBool("IsHiL", true);
  p_->isAiming = true;
  aim_->SetSolverEnabled(true);
  p_->franjas_activas = false;
  p_->isSlowMotion = false;
  p_->timeCameraCurve = engine::Curve::Linear(0, 0, 1, 1);
  const Vector3 start = body_->transform()->position();
  const Vector3 pivotAt = pivot_->position();

  switch (c.dir) {
    case Dir::Left:
      p_->nextSpawnLeft();
      break;
    case Dir::Right:
      p_->nextSpawnRight();
      break;
    case Dir::Fwd:
      p_->nextSpawnForward();
      break;
    case Dir::Back:
      p_->nextSpawnBack();
      break;
  }

  EXPECT_EQ(p_->myspawnplayer.get(), N);
  EXPECT_EQ(p_->actualtarget.get(), N->transform());
  EXPECT_EQ(MissionTempData::ChangedCover, c.changedCover);
  // Body path from the body through the control point to N.
  ASSERT_EQ(p_->waypoints.size(), 3u);
  ExpectNear(p_->waypoints.front(), start);
  ExpectNear(p_->waypoints[1],
             start * 0.25f + ip->position() * 0.5f + N->transform()->position() * 0.25f);
  ExpectNear(p_->waypoints.back(), N->transform()->position());
  // Camera path through the control point's offset, in the axes of the table.
  Transform* axes = c.coverAxes ? C_->transform() : ip;
  const Vector3 camPoint = ip->position() + axes->right() * offset.x + axes->up() * offset.y +
                           axes->forward() * offset.z;
  ASSERT_EQ(p_->waypointsCam.size(), 3u);
  ExpectNear(p_->waypointsCam.front(), pivotAt);
  ExpectNear(p_->waypointsCam[1],
             pivotAt * 0.25f + camPoint * 0.5f + N->transform()->position() * 0.25f);
  ExpectNear(p_->waypointsCam.back(), N->transform()->position());
  ASSERT_EQ(p_->waypointsTargetCam.size(), 2u);
  ExpectNear(p_->waypointsTargetCam.front(), pivotAt + pivot_->forward() * 20.0f);
  ExpectNear(p_->waypointsTargetCam.back(), N->transform()->position() + Vector3(0, 0, 20));
  // Clocks.
  EXPECT_EQ(p_->timeRunningCentinela, t);
  EXPECT_FLOAT_EQ(p_->timeCamera, c.cameraFactor * t);
  EXPECT_FLOAT_EQ(p_->timeTargetCamera, c.cameraFactor * t);
  EXPECT_FLOAT_EQ(p_->PorcentajePararCentinela, 0.6f);
  EXPECT_EQ(p_->timeCameraCurve.length(), 0u);
  EXPECT_EQ(p_->PlayerMoveCurve.length(), 0u);
  EXPECT_TRUE(p_->isMovingBetweenSpawns);
  EXPECT_EQ(p_->TargetSpeed, 2);
  // Carrier: only Left hands it over.
  if (c.carrier) {
    EXPECT_EQ(p_->ObjetoPadreBefore.get(), arrivedCarrier);
    ExpectNear(p_->initialPosObjetoPadreBefore, C_->transform()->position());
    EXPECT_EQ(p_->ObjetoPadre.get(), N->transform());
    EXPECT_EQ(body_->transform()->parent(), N->transform());
  } else {
    EXPECT_EQ(p_->ObjetoPadreBefore.get(), nullptr);
    EXPECT_EQ(p_->ObjetoPadre.get(), arrivedCarrier);
    EXPECT_EQ(body_->transform()->parent(), nullptr);
  }
  // Aiming ends; animator parameters; the side moves leave the cinema bars and slow motion.
  EXPECT_FALSE(p_->isAiming);
  EXPECT_FALSE(aim_->SolverEnabled());
  EXPECT_TRUE(anim_->GetTrigger("RunOutTrigger"));
  EXPECT_FALSE(anim_->GetBool("IsStopRU"));
  EXPECT_FALSE(anim_->GetBool("IsStopLU"));
  EXPECT_FALSE(anim_->GetBool("IsShoot"));
  EXPECT_FALSE(p_->franjas_activas);
  EXPECT_FALSE(p_->isSlowMotion);
  // The move closes the Front, Left and Right locks and leaves Fwd and Back.
  EXPECT_FALSE(p_->canMovingToNextSpawn);
  EXPECT_FALSE(p_->CanMovingToLeftSpawn());
  EXPECT_FALSE(p_->CanMovingToRightSpawn());
  EXPECT_TRUE(p_->CanMovingToFwdSpawn());
  EXPECT_TRUE(p_->CanMovingToBackSpawn());
  // The pose resets 0.1 s later, to N's low right pose.
  EXPECT_TRUE(anim_->GetBool("IsHiL"));
  RunFor(0.15);
  EXPECT_FALSE(anim_->GetBool("IsHiL"));
  EXPECT_TRUE(anim_->GetBool("IsLoR"));
}

INSTANTIATE_TEST_SUITE_P(Directions, SideMoveTest,
                         ::testing::Values(SideCase{"Left", Dir::Left, true, true, 1, true},
                                           SideCase{"Right", Dir::Right, true, true, 1, false},
                                           SideCase{"Fwd", Dir::Fwd, false, false, 1.5f, false},
                                           SideCase{"Back", Dir::Back, false, false, 1, false}),
                         [](const ::testing::TestParamInfo<SideCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(CoverMoveTest, ASideMoveWithoutControlPointsFliesTheCameraButLeavesTheBodyStill) {
  SpawnPlayerValues* N = Cover("N", {4, 0, 0});
  p_->nextSpawnLeft();  // no Left link: nothing
  EXPECT_EQ(p_->myspawnplayer.get(), C_);
  EXPECT_FALSE(p_->isMovingBetweenSpawns);
  C_->nextSpawnPlayerLeft = N;
  p_->waypoints = {{1, 1, 1}};
  p_->nextSpawnLeft();
  EXPECT_EQ(p_->myspawnplayer.get(), N);
  EXPECT_TRUE(p_->waypoints.empty());
  EXPECT_EQ(p_->waypointsCam.size(), 2u);
  EXPECT_TRUE(p_->isMovingBetweenSpawns);
}

// --- Front run ---

class FrontRunTest : public CoverMoveTest {
 protected:
  void SetUp() override {
    CoverMoveTest::SetUp();
    N_ = Cover("N", {0, 0, 10});
    C_->nextSpawnPlayerFront = N_;
    ip_ = Point("ip", {1, 0, 5});
    C_->nextSpawnPlayerFront_interpoints = {ip_};
    C_->nextSpawnPlayerFront_CameraPoints = {Point("cam", {2, 2, 5})};
    C_->nextSpawnPlayerFront_CameraTargetPoints = {Point("look", {0, 1, 20})};
    C_->TimeCamera = 4;
    C_->timeRunningCentinela = 2.5f;
    N_->defaultOffsetCameraRoot = {1, 2, 3};
    N_->FoV = 33;
    N_->defaultOffsetPlayer = {0, 3, 0};
  }
  SpawnPlayerValues* N_ = nullptr;
  Transform* ip_ = nullptr;
};

TEST_F(FrontRunTest, RunsOnACopyOfTheLevelsControlPoints) {
  for (int run = 0; run < 2; ++run) {
    p_->myspawnplayer = C_;
    p_->nextSpawnFront();
    ASSERT_EQ(p_->pre_waypoints.size(), 3u) << "run " << run;
    EXPECT_EQ(p_->pre_waypoints[0].get(), C_->transform());
    EXPECT_EQ(p_->pre_waypoints[1].get(), ip_);
    EXPECT_EQ(p_->pre_waypoints[2].get(), N_->transform());
    ASSERT_EQ(C_->nextSpawnPlayerFront_interpoints.size(), 1u);
    EXPECT_EQ(C_->nextSpawnPlayerFront_interpoints[0].get(), ip_);
    p_->pre_waypoints.clear();  // what the arrival does
  }
  EXPECT_EQ(p_->myspawnplayer.get(), N_);
  EXPECT_TRUE(p_->franjas_activas);
  EXPECT_TRUE(p_->isMovingBetweenSpawns);
  EXPECT_EQ(p_->timeCamera, 4);
  EXPECT_EQ(p_->timeRunningCentinela, 2.5f);
  // The camera path ends at N's pivot offset in N's axes; N's offsets and field of view apply
  // where it sets them.
  ExpectNear(p_->waypointsCam.back(), Vector3(1, 2, 13));
  EXPECT_EQ(p_->defaultOffsetPlayerY, 3);
  EXPECT_EQ(p_->defaultOffsetPlayerX, 1);
  EXPECT_EQ(p_->defaultOffsetPlayerZ, -10);
  EXPECT_EQ(p_->ZoomCam, 33);
}

TEST_F(FrontRunTest, ACoverThatMovesOnByItselfEndsBothPathsAtItsFirstCameraPoint) {
  N_->AutoNextSpawn = true;
  Transform* nCam = Point("ncam", {5, 3, 12});
  N_->nextSpawnPlayerFront_CameraPoints = {nCam};
  C_->DoInitialTransitionPlayerToCamera = false;
  p_->nextSpawnFront();
  ASSERT_FALSE(p_->waypointsCam.empty());
  ExpectNear(p_->waypointsCam.front(), Vector3(2, 2, 5));
  ExpectNear(p_->waypointsCam.back(), nCam->position());
  ASSERT_FALSE(p_->waypointsTargetCam.empty());
  ExpectNear(p_->waypointsTargetCam.front(), Vector3(0, 1, 20) * 0.3f + Vector3(2, 2, 5) * 0.7f);
  ExpectNear(p_->waypointsTargetCam.back(), nCam->position());
}

TEST_F(FrontRunTest, WithoutCameraPointsTheBodyRunsWithoutAFlight) {
  C_->nextSpawnPlayerFront_CameraPoints.clear();
  C_->nextSpawnPlayerFront_SecondCameraPoints = {Point("a", {0, 0, 1}), Point("b", {0, 0, 2})};
  p_->isMovingBetweenSpawns = false;
  p_->nextSpawnFront();
  EXPECT_EQ(p_->myspawnplayer.get(), N_);
  EXPECT_EQ(p_->pre_waypoints.size(), 3u);
  EXPECT_FALSE(p_->isMovingBetweenSpawns);
  EXPECT_TRUE(p_->waypointsCam.empty());
  EXPECT_EQ(p_->timeRunningCentinela, 2.5f);
  EXPECT_FALSE(p_->waypointsCamSecond.empty());
  // The next run, from a cover without a second view, leaves none.
  N_->nextSpawnPlayerFront = C_;
  p_->nextSpawnFront();
  EXPECT_TRUE(p_->waypointsCamSecond.empty());
}

TEST_F(FrontRunTest, TheDeferredRunStartsAfterItsDelay) {
  p_->AutomaticNextSpawnFront();
  RunFor(0.9);
  EXPECT_EQ(p_->myspawnplayer.get(), C_);
  RunFor(0.2);
  EXPECT_EQ(p_->myspawnplayer.get(), N_);
}

TEST_F(FrontRunTest, TheFrontAssaultWaitsOutAReload) {
  C_->canShootOnTransition = true;
  N_->timeRunningCentinela = 1.5f;
  p_->is_reloading = true;
  p_->nextSpawnFront();
  RunFor(0.5);
  EXPECT_FALSE(p_->isFrontAssault);
  p_->is_reloading = false;
  RunFor(0.25);
  EXPECT_TRUE(p_->isFrontAssault);
  EXPECT_TRUE(anim_->GetBool("IsAim"));
  // The message lasts 2 t + 0.5 s with t the run time of the cover just switched to.
  EXPECT_TRUE(LogContains("FRONTAL ASSAULT: 3"));
}

// --- cover bar ---

TEST_F(CoverMoveTest, TheCoverBarFollowsThePiecesAsTheyAreDestroyed) {
  std::vector<DestructionSimple*> pieces;
  for (float full : {100.0f, 50.0f, 50.0f}) {
    auto* d = engine::GameObject::Create("piece")->AddComponent<DestructionSimple>();
    d->initialDamage = d->actualDamage = full;
    pieces.push_back(d);
    C_->objs_destruibles.push_back(d);
  }
  struct Stage {
    size_t destroyed;  // pieces at 0 health so far
    float health;
  };
  for (Stage s : {Stage{0, 100}, Stage{1, 50}, Stage{2, 25}, Stage{3, 0}}) {
    for (size_t i = 0; i < s.destroyed; ++i) pieces[i]->actualDamage = 0;
    p_->updateSliderCover();
    EXPECT_FLOAT_EQ(MissionTempData::CoverHealth, s.health) << s.destroyed << " destroyed";
    EXPECT_FLOAT_EQ(bar_->fillAmount(), s.health / 100) << s.destroyed << " destroyed";
  }
  // A piece healthier than full still shows a full bar.
  pieces[0]->actualDamage = 400;
  p_->updateSliderCover();
  EXPECT_FLOAT_EQ(MissionTempData::CoverHealth, 100);
}

TEST_F(CoverMoveTest, ACoverWithoutPiecesShowsAnEmptyBarAndKeepsTheHealth) {
  MissionTempData::CoverHealth = 70;
  p_->updateSliderCover();
  EXPECT_EQ(MissionTempData::CoverHealth, 70);
  EXPECT_EQ(bar_->fillAmount(), 0);
  p_->updateSliderCover(1.7f);
  EXPECT_EQ(MissionTempData::CoverHealth, 100);
  EXPECT_EQ(bar_->fillAmount(), 1);
  p_->updateSliderCover(-0.5f);
  EXPECT_EQ(MissionTempData::CoverHealth, 0);
  MissionTempData::CoverHealth = 100;
}

// --- a Front run in the first campaign scene, through the player's own frames ---

class CoverRunChapterTest : public coverline::testing::ChapterMissionTest {
 protected:
  void TearDown() override {
    JournalSmartObject::journal = nullptr;
    ChapterMissionTest::TearDown();
  }
  SpawnPlayerValues* Named(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(std::string("SpawnsPlayer/") + name);
    return go ? go->GetComponent<SpawnPlayerValues>() : nullptr;
  }
  // Runs frames until the run has arrived and the flight has ended; records H every frame.
  void RunToTheEnd(PlayerControl* p, std::vector<float>& H) {
    for (int i = 0; i < 60 * 10 && (p->isMovingBetweenSpawns || !p->pre_waypoints.empty() ||
                                    !p->waypoints.empty());
         ++i) {
      Step();
      H.push_back(p->timeRunningCentinela > 0 ? p->runningTimeCentinela / p->timeRunningCentinela
                                              : 1);
    }
  }
};

TEST_F(CoverRunChapterTest, TheFrontRunSwitchesCoverAtOnceAndArrivesWithTheCameraAtItsOffsets) {
  std::vector<std::string> journal;
  JournalSmartObject::journal = &journal;
  PlayerControl* p = StartMission();
  ASSERT_NE(p, nullptr);
  SpawnPlayerValues* start = Named("cover_start");
  SpawnPlayerValues* market = Named("cover_market");
  ASSERT_EQ(p->myspawnplayer.get(), start);
  ASSERT_EQ(start->nextSpawnPlayerFront.get(), market);
  for (SpawnPlayerValues* cover : {start, market}) {
    auto* so = engine::GameObject::Create(std::string("so_") + cover->name())
                   ->AddComponent<JournalSmartObject>();
    so->ownerType = OwnerType::PLAYER;
    cover->SmartObjects.push_back(so);
  }
  // The player holds the start cover's journal object, as its arrival there would have made it.
  start->SmartObjects.back()->Arrive(p->gameObject());
  journal.clear();
  const std::vector<Transform*> levelList = [&] {
    std::vector<Transform*> out;
    for (const auto& t : start->nextSpawnPlayerFront_interpoints) out.push_back(t.get());
    return out;
  }();
  ASSERT_FALSE(levelList.empty());

  p->nextSpawnFront();
  EXPECT_EQ(p->myspawnplayer.get(), market);  // switched before the first frame of the run
  EXPECT_EQ(journal, std::vector<std::string>{"leave so_cover_start"});
  Step();
  EXPECT_EQ(p->myspawnplayer.get(), market);
  EXPECT_FALSE(SmartObjectsBlackboardValue("reached_cover_market"));
  std::vector<float> H;
  RunToTheEnd(p, H);
  ASSERT_GT(H.size(), 10u);
  EXPECT_LT(H.front(), 0.05f);
  EXPECT_GE(H.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(H.begin(), H.end()));
  EXPECT_EQ(journal, (std::vector<std::string>{"leave so_cover_start", "arrive so_cover_market"}));
  EXPECT_TRUE(SmartObjectsBlackboardValue("reached_cover_market"));
  EXPECT_FALSE(p->isMovingBetweenSpawns);
  ExpectNear(p->transform()->position(), market->transform()->position(), 1e-3f);
  // The camera settles at the new cover's offsets: the pivot at the cover's camera root, the
  // camera at the player's local offset from it.
  RunFor(5.0);
  CameraPlayerLinks* rig = CameraPlayerLinks::_instance;
  Transform* mt = market->transform();
  ExpectNear(rig->CamaraPlayerRoot->position(),
             mt->position() + mt->TransformDirection(market->defaultOffsetCameraRoot), 0.1f);
  ExpectNear(rig->CamaraPlayerLocal->localPosition(),
             Vector3(p->defaultOffsetPlayerX, p->defaultOffsetPlayerY, p->defaultOffsetPlayerZ),
             0.05f);

  // Back along the side link, then the Front run again: the level's list is what it was.
  p->nextSpawnBack();
  EXPECT_EQ(p->myspawnplayer.get(), start);
  H.clear();
  RunToTheEnd(p, H);
  EXPECT_GE(H.back(), 1.0f);
  RunFor(2.0);  // the body settles into its place
  ExpectNear(p->transform()->position(), start->transform()->position(), 5e-2f);
  p->nextSpawnFront();
  ASSERT_EQ(p->pre_waypoints.size(), levelList.size() + 2);
  for (size_t i = 0; i < levelList.size(); ++i) {
    EXPECT_EQ(p->pre_waypoints[i + 1].get(), levelList[i]);
    EXPECT_EQ(start->nextSpawnPlayerFront_interpoints[i].get(), levelList[i]);
  }
  EXPECT_EQ(start->nextSpawnPlayerFront_interpoints.size(), levelList.size());
  H.clear();
  RunToTheEnd(p, H);
  EXPECT_EQ(p->myspawnplayer.get(), market);
  EXPECT_EQ(start->nextSpawnPlayerFront_interpoints.size(), levelList.size());
}

}  // namespace
