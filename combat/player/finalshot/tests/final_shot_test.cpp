// The winning shot's bullet camera in the first campaign scene: launched by the player for the
// sniper rifle and for assault weapons where the mission allows it, flying for a time set by the
// distance, landing every record as the bullet reaches it, counting the kills of one bullet, and
// ending the mission won. Without a record or a usable template the shot plays as an ordinary
// one. Also the set-up alone (flight time, side of the final view), the instant kill's laser and
// the far-range camera.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/finalshot/disparo_final.h"
#include "combat/player/finalshot/instant_kill.h"
#include "combat/player/finalshot/second_camera_clip.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/tests/chapter_mission_test_support.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "combat/special_enemies/mutant_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "ui/canvas_ui_final.h"

namespace {

using engine::Vector3;
using Mode = MissionConfigData::list_modes_player;

// Runs the shot inside a real campaign scene but builds its records by hand, so a test decides who
// is struck and how far along the line. PlayFinalCutscene is then called directly, without firing
// a weapon.
class FinalShotTest : public coverline::testing::ChapterMissionTest {
 protected:
  void SetUp() override {
    ChapterMissionTest::SetUp();
    // At 50 frames a second one Step is 0.02 s, which the loops below rely on when they turn
    // seconds into frames.
    SetFrameRate(50);
    // The kill counters are static, so kills of an earlier test would otherwise add to the numbers
    // expected here.
    MissionTempData::resetValues();
  }

  // The shot's start and direction: from the player's camera along its view.
  Vector3 Start() const { return CameraPlayerLinks::_instance->CamaraPlayerLocal->position(); }
  Vector3 Forward() const { return CameraPlayerLinks::_instance->CamaraPlayerLocal->forward(); }

  // A record of a lethal hit on `enemy` struck `distance` ahead of `from`.
  static HitData SoldierHit(EnemyController* enemy, Vector3 from, Vector3 dir, float distance) {
    HitData h;
    h.Type = HitData::HitType::ENEMY;
    h.myenemycontrol = enemy;
    h.myenemybody = enemy->GetComponentInChildren<EnemyBodyParameter>(true);
    h.DamageToApply = enemy->damage_objetive * 2;
    h.hit.point = from + dir * distance;
    h.hit.transform = enemy->transform();
    h.delayToApply = distance * 0.1f;
    return h;
  }

  // The shot that kills every soldier of `victims`, the counters advanced by its kills.
  static WeaponShootResult Shot(const std::vector<HitData>& hits) {
    WeaponShootResult r;
    r.Hits = hits;
    // The totals start from the mission's current counters, and one kill is added per record that
    // has a soldier; a mutant's record adds none. Two records on one soldier would count him
    // twice, so the tests give each soldier a single record.
    r.Stats = MissionTempData::CopyData();
    for (const HitData& h : hits)
      if (EnemyController* e = h.myenemycontrol.get()) {
        r.Enemies.emplace_back(e);
        ++r.Stats.enemiesDied;
      }
    for (const HitData& h : hits) r.AllHits.push_back(h.hit);
    return r;
  }

  std::vector<EnemyController*> Soldiers() const {
    std::vector<EnemyController*> out;
    for (const auto& e : SceneController::_instance->map_enemies)
      if (e) out.push_back(e.get());
    return out;
  }

  // The launch point of the bullet camera.
  Vector3 LaunchPoint(const PlayerControl& p) const {
    const engine::Transform* body = p.transform();
    const engine::Transform* hand = p.weapon_spawn.get();
    // Without a weapon hand the body's position is used; the offsets follow the body's axes in
    // both cases.
    return (hand ? hand->position() : body->position()) + body->right() * 0.2f + body->up() * 0.75f;
  }

  // Runs frames until the result screen is up; true when it shows a completed mission.
  bool RunToResult(double seconds) {
    for (int i = 0; i < seconds * 50; ++i) {
      Step();
      if (CanvasUIFinal* screen = engine::FindObjectOfType<CanvasUIFinal>(true))
        return screen->iscompleted;
    }
    ADD_FAILURE() << "no result screen";
    return false;
  }
};

TEST_F(FinalShotTest, TheWinningSniperShotFliesThreeSecondsToATargetTenAwayAndWins) {
  PlayerControl* p = StartMission();
  ASSERT_NE(p, nullptr);
  std::vector<EnemyController*> soldiers = Soldiers();
  ASSERT_GE(soldiers.size(), 2u);
  EnemyController* last = soldiers.back();
  for (EnemyController* e : soldiers)
    if (e != last) e->KillEnemy();
  RunFor(1.0);
  ASSERT_FALSE(last->isDead);

  // A mutant on the line of fire before the soldier, whose ledger the shot booked.
  engine::GameObject* mutantObject = engine::GameObject::Create("mutant");
  auto* mutant = mutantObject->AddComponent<MutantController>();
  mutant->isActivo = true;
  mutant->damage_global = 100;
  // The ledger is filled before the bullet flies: 1,000,000 against a damage_global of 100 books
  // the mutant as dead. When its record lands the booked damage goes back to 0, which is why the
  // mutant counts as alive again at the end.
  mutant->AccumulateDamage(1e6f);
  ASSERT_FALSE(mutant->GetCurrentAccumulatedDamage().IsAlive);
  Step();

  const Vector3 from = LaunchPoint(*p);
  const Vector3 dir = Forward();
  HitData mutantHit;
  mutantHit.Type = HitData::HitType::MUTANT;
  mutantHit.mymutantcontrol = mutant;
  mutantHit.hit.point = from + dir * 5;
  mutantHit.hit.transform = mutantObject->transform();
  const WeaponShootResult result = Shot({mutantHit, SoldierHit(last, from, dir, 10)});
  ASSERT_TRUE(SceneController::_instance->IsMainObjetiveAccomplishedAfterShooting(result));

  p->PlayFinalCutscene(Start(), dir, result);
  auto* clip = engine::FindObjectOfType<DisparoFinal>();
  ASSERT_NE(clip, nullptr) << "the bullet camera was launched";
  // No frame has run since the call, so the scene state, the player's flags and the camera switch
  // must already be in place when PlayFinalCutscene returns.
  EXPECT_EQ(SceneController::_instance->estadoescena, SceneController::EstadosEscena::prefinal);
  EXPECT_TRUE(p->lanzarbalafinal);
  EXPECT_FALSE(p->isShowingCanvasPlayer);
  ASSERT_NE(clip->MainCam.get(), nullptr);
  EXPECT_TRUE(clip->MainCam->enabled());
  if (engine::Camera* cam = p->CamaraPlayerCam.get()) EXPECT_FALSE(cam->enabled());

  Step();  // the set-up
  // A distance of about 10 at 0.1 s per unit gives 1 s, which the lower limit raises to 3 s.
  EXPECT_NEAR(clip->duracionRecorrido, 3, 1e-3f);
  // Two records, but one enemy: the mutant is left out of this counter.
  EXPECT_EQ(clip->CounterEnemigos, 1);
  ASSERT_NE(last->anim.get(), nullptr);
  // The hit point was fixed when the record was made, so a victim still moving during the flight
  // might no longer be where the bullet arrives.
  EXPECT_FLOAT_EQ(last->anim->speed, 0.01f) << "the victim freezes";

  // The flight waits for an event of the weapon animation, so its first frame is not fixed; the
  // limit of 100 frames, 2 s, keeps a missing event from hanging the test.
  for (int i = 0; i < 100 && !clip->isActionBala; ++i) Step();
  ASSERT_TRUE(clip->isActionBala) << "the weapon animation's event starts the flight";
  // The flight is measured in game time and not in frames, because slowed time can stretch it over
  // more frames than the 150 that 3 s take at full speed. The tolerance of 0.05 s is two and a
  // half frames.
  const float left = engine::Time::time();
  for (int i = 0; i < 500 && !clip->isInTarget; ++i) Step();
  ASSERT_TRUE(clip->isInTarget);
  EXPECT_NEAR(engine::Time::time() - left, 3, 0.05f);

  EXPECT_TRUE(last->isDead);
  EXPECT_EQ(clip->CounterEnemigosDied, 1);
  EXPECT_TRUE(mutant->GetCurrentAccumulatedDamage().IsAlive) << "the mutant's record landed";
  EXPECT_EQ(mutant->GetCurrentAccumulatedDamage().AccumulatedDamage, 0);
  for (const HitData& h : clip->myhitsCollector) EXPECT_TRUE(h.isDamagedApplied);
  EXPECT_TRUE(RunToResult(30)) << "the mission ends won";
}

TEST_F(FinalShotTest, OneBulletThroughThreeSoldiersCountsTwoDoublesATripleAndThree) {
  PlayerControl* p = StartMission();
  ASSERT_NE(p, nullptr);
  std::vector<EnemyController*> soldiers = Soldiers();
  // The counts below hold for exactly three soldiers, so a scene with another number stops the
  // test here.
  ASSERT_EQ(soldiers.size(), 3u);
  const Vector3 from = LaunchPoint(*p);
  const Vector3 dir = Forward();
  std::vector<HitData> hits;
  for (size_t i = 0; i < soldiers.size(); ++i)
    hits.push_back(SoldierHit(soldiers[i], from, dir, 4.0f + 3.0f * static_cast<float>(i)));
  const WeaponShootResult result = Shot(hits);
  ASSERT_TRUE(SceneController::_instance->IsMainObjetiveAccomplishedAfterShooting(result));

  p->PlayFinalCutscene(Start(), dir, result);
  auto* clip = engine::FindObjectOfType<DisparoFinal>();
  ASSERT_NE(clip, nullptr);
  // The limit is 2000 frames, 40 s, far more than in the single-soldier test, because here time
  // already slows at the first soldier, 4 units into a path of 10.
  for (int i = 0; i < 50 * 40 && !clip->isInTarget; ++i) Step();
  ASSERT_TRUE(clip->isInTarget);
  EXPECT_TRUE(clip->primerImpactoEnemy) << "the first soldier struck slows the flight";
  for (EnemyController* e : soldiers) EXPECT_TRUE(e->isDead) << e->name();
  EXPECT_EQ(clip->CounterEnemigosUnicosDied, 3);
  // One bullet with three kills counts as two doubles and one triple, not as a triple alone, and
  // its best count is 3.
  EXPECT_EQ(MissionTempData::num_dosmuertosUnaBala, 2);
  EXPECT_EQ(MissionTempData::num_tresmuertosUnaBala, 1);
  EXPECT_EQ(MissionTempData::num_maxmuertosUnaBala, 3);
  EXPECT_EQ(MissionTempData::num_muertos_por_cargador, 3);
  EXPECT_TRUE(RunToResult(30));
}

// --- when the bullet camera is not launched ---

struct LaunchCase {
  const char* name;
  // Sniper mode needs no permission from the mission; the submachine gun needs assaultAllowed,
  // which becomes hasDisparoFinalAssault.
  Mode mode;
  bool assaultAllowed;
  bool noRecords;
  bool templateWithoutClip;
  const char* launched;  // the template flown, or null for an ordinary shot
};
void PrintTo(const LaunchCase& c, std::ostream* os) {
  *os << c.name;
}

class FinalShotLaunchTest : public FinalShotTest,
                            public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(FinalShotLaunchTest, TheModeTheMissionAndTheShotDecideTheBulletCamera) {
  const LaunchCase& c = GetParam();
  if (c.templateWithoutClip) {
    // A content root searched first whose bullet-camera templates carry no bullet camera.
    const std::filesystem::path root = dataDir() / "content";
    std::filesystem::create_directories(root / "CentinelasPrefabs");
    for (const char* name : {"DisparoFinal", "DisparoFinalSCARL"})
      std::ofstream(root / "CentinelasPrefabs" / (std::string(name) + ".tmpl.json"))
          << R"({"format": "template/1", "root": {"name": "Broken"}})";
    // The new root goes in front and the others stay behind it, so the two broken templates hide
    // the real ones while the mission can still find everything else.
    std::vector<std::filesystem::path> roots = engine::Resources::Roots();
    roots.insert(roots.begin(), root);
    engine::Resources::SetRoots(roots);
  }
  // The lambda captures nothing and reads the case through these statics. They are assigned
  // separately because the initialiser of a static local runs only once, which would leave the
  // first case's values for later ones, and they must be set before StartMission gets the lambda.
  static Mode mode;
  static bool assault;
  mode = c.mode;
  assault = c.assaultAllowed;
  PlayerControl* p = StartMission([](MissionConfigData& m) {
    m.mode_player = mode;
    m.hasDisparoFinalAssault = assault;
  });
  ASSERT_NE(p, nullptr);
  EnemyController* soldier = Soldiers().front();
  const WeaponShootResult result =
      c.noRecords ? Shot({}) : Shot({SoldierHit(soldier, LaunchPoint(*p), Forward(), 10)});
  p->PlayFinalCutscene(Start(), Forward(), result);
  Step();
  const DisparoFinal* clip = engine::FindObjectOfType<DisparoFinal>();
  EXPECT_EQ(engine::GameObject::Find("Broken"), nullptr) << "a template without a clip is removed";
  if (c.launched) {
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->gameObject()->name(), std::string(c.launched) + "(Clone)");
    EXPECT_EQ(SceneController::_instance->estadoescena, SceneController::EstadosEscena::prefinal);
    return;
  }
  EXPECT_EQ(clip, nullptr);
  EXPECT_FALSE(p->lanzarbalafinal);
  EXPECT_NE(SceneController::_instance->estadoescena, SceneController::EstadosEscena::prefinal);
  EXPECT_TRUE(p->isShowingCanvasPlayer);
  // The record's delay is 1 s for a distance of 10, so 1.5 s is enough for it to land.
  RunFor(1.5);
  // The ordinary shot lands its record.
  if (!c.noRecords) EXPECT_TRUE(soldier->isDead);
}

// The two cases without a record show that an empty shot is refused even where the weapon and the
// mission would allow the camera.
INSTANTIATE_TEST_SUITE_P(
    Shots, FinalShotLaunchTest,
    ::testing::Values(
        LaunchCase{"SniperFliesTheRifleCamera", Mode::sniper, false, false, false, "DisparoFinal"},
        LaunchCase{"AssaultAllowedFliesTheAssaultCamera", Mode::submachinegun, true, false, false,
                   "DisparoFinalSCARL"},
        LaunchCase{"AssaultNotAllowedPlaysOrdinarily", Mode::submachinegun, false, false, false,
                   nullptr},
        LaunchCase{"NoRecordPlaysOrdinarily", Mode::sniper, false, true, false, nullptr},
        LaunchCase{"NoRecordAssaultPlaysOrdinarily", Mode::submachinegun, true, true, false,
                   nullptr},
        LaunchCase{"TemplateWithoutClipPlaysOrdinarily", Mode::sniper, false, false, true,
                   nullptr}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

// --- the set-up on its own ---

struct FlightCase {
  const char* name;
  float distance;
  float wallRight;  // a wall this far to the right of the first hit; 0 for none
  float wallLeft;
  float duration;
  float finalSide;  // the sign of the final offset's x
};
void PrintTo(const FlightCase& c, std::ostream* os) {
  *os << c.name;
}

// The set-up needs no mission, so these tests do without one. The base without a parameter serves
// the plain TEST_F further down.
class FinalShotSetUpTestBase : public coverline::testing::EngineTest {};
class FinalShotSetUpTest : public FinalShotSetUpTestBase,
                           public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FinalShotSetUpTest, TheDistanceSetsTheFlightAndTheRoomBesideTheHitTheSide) {
  const FlightCase& c = GetParam();
  // A wall reaches from -1 to 3 in height and 2 either way in depth, so a sideways ray from the
  // hit at the origin meets it. Its near face is 0.1 closer than the given distance.
  auto wall = [](float x) {
    engine::GameObject* w = engine::GameObject::Create("wall");
    w->transform()->setPosition({x, 1, 0});
    w->AddComponent<engine::BoxCollider>()->setSize({0.2f, 4, 4});
  };
  if (c.wallRight > 0) wall(c.wallRight);
  if (c.wallLeft > 0) wall(-c.wallLeft);
  engine::GameObject* o = engine::GameObject::Create("clip");
  o->transform()->setPosition({0, 0, -c.distance});
  auto* clip = o->AddComponent<DisparoFinal>();
  clip->hitCam = engine::LayerMask::Everything();
  HitData h;
  h.Type = HitData::HitType::NONE;
  h.hit.point = {0, 0, 0};
  clip->myhitsCollector = {h};
  Step();
  // At 0.1 s per unit, 45 gives 4.5 s unchanged, 100 gives 10 s and is cut to 6, and 2 gives 0.2 s
  // and is raised to 3.
  EXPECT_NEAR(clip->duracionRecorrido, c.duration, 1e-4f);
  EXPECT_NEAR(clip->myhitsCollector[0].DistanceLeftToImpact, c.distance, 1e-4f);
  EXPECT_EQ(clip->OffsetFollow, Vector3(1, 0.25f, 1));
  // Only the sign of x follows the chosen side. A wall 3 to the right leaves 2.9 there against
  // 1000 on the open left, so x becomes -2; with equal room on both sides, as with no wall or two
  // like walls, the view stays on the right at 2.
  EXPECT_EQ(clip->OffsetFinal, Vector3(2 * c.finalSide, 0.2f, -5));
}

INSTANTIATE_TEST_SUITE_P(Distances, FinalShotSetUpTest,
                         ::testing::Values(FlightCase{"Ten_NothingBeside", 10, 0, 0, 3, 1},
                                           FlightCase{"FortyFive_WallRight", 45, 3, 0, 4.5f, -1},
                                           FlightCase{"Hundred_WallLeft", 100, 0, 3, 6, 1},
                                           FlightCase{"Two_EqualWalls", 2, 3, 3, 3, 1}),
                         [](const ::testing::TestParamInfo<FlightCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FinalShotSetUpTestBase, AnExtraBulletWobblesUntilTheCameraStopsThenLeavesOneHoleAtAWall) {
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->setTag("metal");
  wall->transform()->setPosition({0, 0, 3});
  wall->AddComponent<engine::BoxCollider>()->setSize({4, 4, 0.2f});
  engine::GameObject* o = engine::GameObject::Create("clip");
  auto* clip = o->AddComponent<DisparoFinal>();
  clip->hitCam = engine::LayerMask::Everything();
  engine::GameObject* extra = engine::GameObject::Create("extra");
  extra->transform()->SetParent(o->transform(), false);
  clip->morebalas = {extra->transform()};
  HitData h;
  h.Type = HitData::HitType::NONE;
  // The record lies at 10, behind the wall at 3, so what stops the extra bullet is the wall and
  // not the last hit.
  h.hit.point = {0, 0, 10};
  clip->myhitsCollector = {h};
  Step(3);
  EXPECT_EQ(extra->transform()->parent(), o->transform()) << "held while the camera follows";
  EXPECT_NEAR(extra->transform()->position().x, 0, 1e-4f);
  // Set by hand, so the test need not play the whole flight; the 60 frames after it are 1.2 s,
  // enough to reach the wall.
  clip->pararCamara = true;  // the camera stops following: the extra bullet flies on its own
  Step(60);
  EXPECT_EQ(extra->transform()->parent(), nullptr);
  // The bullet is switched off and not destroyed, so its position can still be read below.
  EXPECT_FALSE(extra->activeSelf()) << "it stops at the wall";
  EXPECT_LT(extra->transform()->position().z, 3);
  int holes = 0;
  // A hole is recognised as a template clone without a parent, so its own children are not
  // counted. A hole attached to the wall would be missed by this count.
  for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
    if (t->gameObject()->name().find("(Clone)") != std::string::npos && !t->parent()) ++holes;
  EXPECT_EQ(holes, 1);
}

// --- the instant kill and the far-range camera ---

TEST_F(FinalShotTest, TheInstantKillLaserSitsBesideTheCameraOnTheCoverSideAndKillsLater) {
  PlayerControl* p = StartMission();
  ASSERT_NE(p, nullptr);
  EnemyController* soldier = Soldiers().front();
  engine::Transform* cam = CameraPlayerLinks::_instance->CamaraPlayerLocal.get();
  // The right side comes first and its laser is destroyed before its time; the left one is kept
  // and makes the kill.
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right cover" : "left cover");
    p->myspawnplayer->isCoverRight = right;
    engine::GameObject* o = engine::GameObject::Create("Instantkill");
    engine::GameObject* laser = engine::GameObject::Create("laser");
    laser->transform()->SetParent(o->transform(), false);
    auto* kill = o->AddComponent<InstantKill>();
    kill->target = soldier;
    kill->playercam = cam;
    kill->myplayer = p;
    kill->laser_line_obj = laser;
    kill->timetoAction = 2.5f;
    Step(2);
    const Vector3 side = right ? cam->right() : -cam->right();
    EXPECT_LT(
        Vector3::Distance(o->transform()->position(), cam->position() + side + cam->up() * 0.5f),
        1e-3f);
    if (!right) break;
    // The soldier is spared on the first pass.
    engine::Destroy(o);
    Step();
  }
  EXPECT_FALSE(soldier->isDead);
  // With the two frames already run this makes 2.04 s, short of the 2.5 s set; the 0.6 s after it
  // bring the total to 2.64 s.
  RunFor(2.0);
  EXPECT_FALSE(soldier->isDead) << "not before its time";
  RunFor(0.6);
  EXPECT_TRUE(soldier->isDead);
  EXPECT_EQ(engine::FindObjectOfType<InstantKill>(), nullptr) << "it removes itself";
}

TEST_F(FinalShotTest, TheFarCameraStartsWhereTheFirstEndsAndSwitchesOffWithoutOne) {
  PlayerControl* p = StartMission();
  ASSERT_NE(p, nullptr);
  engine::Camera* first = CameraPlayerLinks::_instance->CamaraPlayerLocal_cam.get();
  ASSERT_NE(first, nullptr);
  // 35 is written to the cover point alone, so finding it in both cameras shows that the value
  // passes from the cover to the first camera and on to the far one.
  p->myspawnplayer->SecondCamera_ClipNear = 35;

  engine::GameObject* lone = engine::GameObject::Create("lone");
  lone->AddComponent<engine::Camera>();
  auto* loneClip = lone->AddComponent<SecondCameraClip>();
  engine::GameObject* far = engine::GameObject::Create("far");
  auto* farCam = far->AddComponent<engine::Camera>();
  auto* clip = far->AddComponent<SecondCameraClip>();
  clip->firstCamera = first;
  Step(2);
  EXPECT_FALSE(lone->activeSelf());
  EXPECT_FALSE(loneClip->enabled());
  EXPECT_EQ(first->clearFlags, engine::CameraClearFlags::Depth);
  EXPECT_FLOAT_EQ(first->farClipPlane, 35);
  EXPECT_FLOAT_EQ(farCam->nearClipPlane, 35);
  EXPECT_FLOAT_EQ(farCam->farClipPlane, 3000);
  EXPECT_FLOAT_EQ(farCam->fieldOfView, first->fieldOfView);
}

}  // namespace
