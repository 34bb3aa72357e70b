// The third-person camera: the drag turned into yaw and pitch over weapon, scope, zoom step, view
// and sensitivity, the view limits of a cover point, the pull in front of a wall, the hit,
// external and firing shakes with the tints they drive, the quick-time duel's framing, the
// camera rail sampling, and the intro flight of the first campaign scene with its events through
// the frames.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/player/waypoint_camara.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// A player in cover at a cover point facing +z, with the rig's pivot and camera.
class CameraTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    p_ = engine::GameObject::Create("Body")->AddComponent<PlayerControl>();
    rig_ = engine::GameObject::Create("Rig")->AddComponent<CameraPlayerLinks>();
    pivot_ = engine::GameObject::Create("Root")->transform();
    Transform* local = engine::GameObject::Create("Local")->transform();
    local->SetParent(pivot_, false);
    cam_ = local->gameObject()->AddComponent<engine::Camera>();
    rig_->CamaraPlayerRoot = pivot_;
    rig_->CamaraPlayerLocal = local;
    cover_ = engine::GameObject::Create("Cover")->AddComponent<SpawnPlayerValues>();
    cover_->yaw_min = -60;
    cover_->yaw_max = 60;
    cover_->pitch_min = -30;
    cover_->pitch_max = 30;
    Step();
    p_->myspawnplayer = cover_;
    p_->CamaraPlayerCam = cam_;
    p_->multiplicadorScreen_X = p_->multiplicadorScreen_Y = 1;
    sensitivity_ = Centinelas::factor_sensibilidad_touch();
  }
  void TearDown() override {
    Centinelas::setfactor_sensibilidad_touch(sensitivity_);
    Centinelas::setInvertYAxis(false);
    EngineTest::TearDown();
  }
  PlayerControl* p_ = nullptr;
  CameraPlayerLinks* rig_ = nullptr;
  Transform* pivot_ = nullptr;
  engine::Camera* cam_ = nullptr;
  SpawnPlayerValues* cover_ = nullptr;
  float sensitivity_ = 1;
};

// A drag of 100 px right and 10 px down with the game's touch factor 7 and the player's
// sensitivity 2 turns a rifle's view by 14 degrees of yaw and -0.7 of pitch.
struct DragCase {
  const char* name;
  bool sniper;
  bool scope;
  float zoomStep;  // ZoomToggleMultiplier
  float fov;
  float sensitivity;
  float mission;  // multiplierDesplzamientoMission
  bool invertY;
  float dx, dy;
  float yaw, pitch;
};

class DragTest : public CameraTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TurnsTheViewWithinTheCoversLimits) {
  const DragCase& c = GetParam();
  p_->hasfrancotirador = c.sniper;
  if (c.scope) p_->ActivarScope();
  ASSERT_EQ(p_->Scope_activated(), c.scope);
  p_->ZoomToggleMultiplier = c.zoomStep;
  cam_->fieldOfView = c.fov;
  Centinelas::setfactor_sensibilidad_touch(c.sensitivity);
  p_->multiplierDesplzamientoMission = c.mission;
  Centinelas::setInvertYAxis(c.invertY);
  p_->posX = c.dx;
  p_->posY = c.dy;
  p_->moveCam();
  EXPECT_NEAR(p_->yaw, c.yaw, 1e-3f);
  EXPECT_NEAR(p_->pitch, c.pitch, 1e-3f);
  EXPECT_NEAR(pivot_->localEulerAngles().y, std::fmod(c.yaw + 360, 360), 1e-2f);
  EXPECT_EQ(p_->posX, 0);  // the drag is used up
  EXPECT_EQ(p_->posY, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drag, DragTest,
    ::testing::Values(
        DragCase{"Rifle", false, false, 1, 40, 1, 1, false, 100, 10, 14, -0.7f},
        DragCase{"RifleLeftAndUp", false, false, 1, 40, 1, 1, false, -100, -10, -14, 0.7f},
        DragCase{"SniperScopeOff", true, false, 1, 40, 1, 1, false, 100, 10, 9.8f, -0.49f},
        DragCase{"SniperScopeOnNarrowView", true, true, 1, 5, 1, 1, false, 100, 10, 1.68f, -0.084f},
        DragCase{"SniperScopeOnViewAt10", true, true, 1, 10, 1, 1, false, 100, 10, 2.52f, -0.126f},
        DragCase{"SniperScopeOnWideView", true, true, 1, 40, 1, 1, false, 100, 10, 3.36f, -0.168f},
        DragCase{"SniperZoomStepUp", true, true, 2, 5, 1, 1, false, 100, 10, 1.092f, -0.0546f},
        DragCase{"SniperZoomStepDown", true, true, 0.5f, 5, 1, 1, false, 100, 10, 0.84f, -0.042f},
        DragCase{"DoubleSensitivity", false, false, 1, 40, 2, 1, false, 100, 10, 28, -1.4f},
        DragCase{"HalfMissionFactor", false, false, 1, 40, 1, 0.5f, false, 100, 10, 7, -0.35f},
        DragCase{"InvertedY", false, false, 1, 40, 1, 1, true, 100, 10, 14, 0.7f},
        DragCase{"ClampedAtYawMax", false, false, 1, 40, 1, 1, false, 1000, 0, 60, 0},
        DragCase{"ClampedAtYawMin", false, false, 1, 40, 1, 1, false, -1000, 0, -60, 0},
        DragCase{"ClampedAtPitchMin", false, false, 1, 40, 1, 1, false, 0, 1000, 0, -30},
        DragCase{"ClampedAtPitchMax", false, false, 1, 40, 1, 1, false, 0, -1000, 0, 30}),
    [](const ::testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

TEST_F(CameraTest, TheLimitsFollowTheCoversFacing) {
  struct Case {
    float coverYaw, yaw, wanted;
  };
  cover_->yaw_min = -30;
  cover_->yaw_max = 30;
  for (Case c : {Case{270, 200, 240}, Case{270, 250, 250}, Case{270, 330, 300}, Case{90, 100, 100},
                 Case{90, 150, 120}, Case{0, 350, -10}, Case{0, 300, -30}}) {
    cover_->transform()->setRotation(Quaternion::Euler(0, c.coverYaw, 0));
    p_->yaw = c.yaw;
    p_->pitch = 0;
    p_->moveCam();
    EXPECT_NEAR(p_->yaw, c.wanted, 1e-3f) << "cover " << c.coverYaw << ", yaw " << c.yaw;
  }
  // With the cover upright, a pitch of 350 is -10 before it is clamped.
  cover_->transform()->setRotation(Quaternion::identity());
  cover_->pitch_min = -20;
  cover_->pitch_max = 20;
  p_->pitch = 350;
  p_->moveCam();
  EXPECT_NEAR(p_->pitch, -10, 1e-3f);
  // Only angles above 320 are taken as negative: 300 stays above the upper limit.
  p_->pitch = 300;
  p_->moveCam();
  EXPECT_NEAR(p_->pitch, 20, 1e-3f);
}

TEST_F(CameraTest, WithoutACoverPointNothingIsPlacedAndTheDragWaits) {
  p_->myspawnplayer = nullptr;
  pivot_->setPosition({1, 2, 3});
  p_->posX = 50;
  p_->moveCam();
  EXPECT_EQ(p_->posX, 50);
  EXPECT_EQ(pivot_->position(), Vector3(1, 2, 3));
  // A camera the player may not move does nothing at all.
  p_->MoveScreenByPlayer = false;
  p_->myspawnplayer = cover_;
  const float yaw = p_->yaw;
  p_->moveCam();
  EXPECT_EQ(p_->posX, 50);
  EXPECT_EQ(p_->yaw, yaw);
  EXPECT_EQ(pivot_->position(), Vector3(1, 2, 3));
}

// Slow motion during a flight: 0.3 from its start fraction (only before half way) until its end
// fraction, where the global scale returns unless the cover just reached keeps slow motion.
TEST_F(CameraTest, SlowMotionHoldsBetweenTheFlightsFractions) {
  struct Case {
    float t;
    bool coverKeeps;
    float scale;
  };
  const float global = Centinelas::TIMESCALE_GLOBAL;
  for (Case c : {Case{0.05f, false, 1}, Case{0.2f, false, 0.3f}, Case{0.55f, false, 0.3f},
                 Case{0.65f, false, global}, Case{0.65f, true, 0.3f}}) {
    engine::Time::setTimeScale(c.t > 0.5f ? 0.3f : 1.0f);  // as the frames before left it
    cover_->isSlowMotion = c.coverKeeps;
    p_->isMovingBetweenSpawns = true;
    p_->waypointsCam = {{0, 0, 0}, {0, 0, 10}};
    p_->timeCamera = 1;
    p_->runningTimeCam = c.t;
    p_->isSlowMotion = true;
    p_->PercentageInSlowMotion = 0.1f;
    p_->PercentageOutSlowMotion = 0.6f;
    p_->moveCam();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale)
        << "t " << c.t << (c.coverKeeps ? ", cover keeps slow motion" : "");
  }
  engine::Time::setTimeScale(1);
}

// The death camera looks at the hips (no ally here) until its clock, which runs twice per frame,
// passes 1.5 s, then turns toward the chosen enemy and ends looking 20 % past it.
TEST_F(CameraTest, TheDeathCameraTurnsFromTheHipsToTheEnemy) {
  Transform* hips = engine::GameObject::Create("Hips")->transform();
  hips->setPosition({0, 1, 0});
  auto* enemy = engine::GameObject::Create("Enemy");
  enemy->transform()->setPosition({10, 1, 10});
  p_->Hips = hips;
  p_->last_enemy_alive = enemy;
  p_->isDead = true;
  Transform* cam = rig_->CamaraPlayerLocal.get();
  auto looksAt = [&](const Vector3& point) {
    return Vector3::Dot(cam->forward(), (point - cam->position()).normalized());
  };
  int frames = 0;
  while (p_->counterPostDead <= 1.5f) {
    Step();
    p_->moveCam();
    ++frames;
    if (p_->counterPostDead <= 1.5f) EXPECT_NEAR(looksAt(hips->position()), 1, 1e-4f);
  }
  const float dt = engine::Time::deltaTime();
  EXPECT_NEAR(frames * dt, 0.75f, 2 * dt);
  EXPECT_NEAR(p_->counterPostDead, 2 * frames * dt, 1e-3f);
  while (p_->counterPostDead < 3) {
    Step();
    p_->moveCam();
  }
  const Vector3 past = enemy->transform()->position() * 1.2f + hips->position() * -0.2f;
  EXPECT_NEAR(looksAt(past), 1, 1e-4f);
  EXPECT_EQ(p_->OffsetBetweenCamandPlayer, Vector3(0, 1, -3));
}

// The pivot at the origin facing +z, the camera 10 behind it, a wall 2.8 behind the pivot: the
// camera is more than 5 behind the wall and is pulled to 5 units past it, from the pivot's eye.
TEST_F(CameraTest, ACameraFarBehindAWallIsPulledIn) {
  auto* wall = engine::GameObject::Create("Wall");
  wall->setLayer(9);
  wall->transform()->setPosition({0, 0, -3});
  wall->AddComponent<engine::BoxCollider>()->setSize({10, 10, 0.4f});
  p_->LayerCamaraCollider = engine::LayerMask(1u << 9);
  p_->FollowCamMultiplier = 0;
  p_->tr = p_->transform();
  rig_->CamaraPlayerLocal->setLocalPosition({1, 2, -10});
  Step();
  p_->moveCam();
  EXPECT_NEAR(p_->OffsetBetweenCamandPlayer.z, -7.8f, 1e-3f);
  // Without the wall in the camera's layers the offset stays the cover's.
  p_->LayerCamaraCollider = engine::LayerMask(1u << 10);
  p_->moveCam();
  EXPECT_EQ(p_->OffsetBetweenCamandPlayer.z, p_->defaultOffsetPlayerZ);
}

// --- shakes and the quick-time camera ---

// The camera fixture with a mission whose camera effect takes the shake's tints.
class CameraShakeTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    engine::GameObject* holder = engine::GameObject::Create("mission");
    holder->SetActive(false);  // its fields only: it builds nothing
    mission_ = holder->AddComponent<SceneController>();
    filter_ = engine::GameObject::Create("effect")->AddComponent<Nadir_LookupFilter>();
    mission_->mymegafilter = filter_;
    p_->myscenecontroller = mission_;
    p_->tr = p_->transform();
  }
  // One frame of the camera.
  void Frame() {
    Step();
    p_->moveCam();
  }
  static void ExpectWithin(const Vector3& v, const Vector3& bound) {
    EXPECT_LE(std::fabs(v.x), bound.x + 1e-5f);
    EXPECT_LE(std::fabs(v.y), bound.y + 1e-5f);
    EXPECT_LE(std::fabs(v.z), bound.z + 1e-5f);
  }
  SceneController* mission_ = nullptr;
  Nadir_LookupFilter* filter_ = nullptr;
};

// A hit's shake falls by 5 a second; while it runs it tints the screen, red for a hit taken in
// the open or while aiming, the cover tint for a hit the cover took, and shakes the camera.
struct HitShakeCase {
  const char* name;
  bool damaging;  // isDamagingToPlayer
  bool inCover;   // istercerapersona
  bool redTint;
};

class HitShakeTest : public CameraShakeTest, public ::testing::WithParamInterface<HitShakeCase> {};

TEST_P(HitShakeTest, FallsAtFiveASecondAndTintsByHowThePlayerWasHit) {
  const HitShakeCase& c = GetParam();
  p_->isDamagingToPlayer = c.damaging;
  p_->istercerapersona = c.inCover;
  p_->isShakingCamera = true;
  p_->shakeEffectValue = 1.2f;
  Frame();
  const float dt = engine::Time::deltaTime();
  const float v = 1.2f - 5 * dt;
  EXPECT_NEAR(p_->shakeEffectValue, v, 1e-5f);
  EXPECT_NEAR(filter_->Damage_amount, c.redTint ? v * 0.8f : 0, 1e-5f);
  EXPECT_NEAR(filter_->DamageCover_amount, c.redTint ? 0 : v * 0.4f, 1e-5f);
  EXPECT_NE(p_->offsetShakeCameraRotation, Vector3::zero());
  ExpectWithin(p_->offsetShakeCameraRotation, Vector3(0.5f, 1.5f, 1.5f) * (3 * v));
  ExpectWithin(p_->offsetShakeCamera, Vector3(0.5f, 0.5f, 1.5f) * (0.2f * v));
  int frames = 1;
  while (p_->isShakingCamera && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * dt, 1.2f / 5, 1.01f * dt) << "over in a fifth of its strength in seconds";
  Frame();
  EXPECT_EQ(filter_->Damage_amount, 0);
  EXPECT_EQ(filter_->DamageCover_amount, 0);
  EXPECT_EQ(p_->offsetShakeCameraRotation, Vector3::zero());
  EXPECT_EQ(p_->offsetShakeCamera, Vector3::zero());
}

INSTANTIATE_TEST_SUITE_P(
    Hits, HitShakeTest,
    ::testing::Values(HitShakeCase{"HurtInTheOpen", true, false, true},
                      HitShakeCase{"HurtInCover", true, true, true},
                      HitShakeCase{"CoverTookItWhileAiming", false, false, true},
                      HitShakeCase{"CoverTookItInCover", false, true, false}),
    [](const ::testing::TestParamInfo<HitShakeCase>& i) { return std::string(i.param.name); });

TEST_F(CameraShakeTest, AnExternalShakeFallsAtTwoAndAHalfASecondAndMovesTheCamera) {
  p_->externalShakeEffectValue = 2;
  Frame();
  const float dt = engine::Time::deltaTime();
  const float v = 2 - 2.5f * dt;
  EXPECT_NEAR(p_->externalShakeEffectValue, v, 1e-5f);
  EXPECT_NE(p_->externaloffsetShakeCamera, Vector3::zero());
  ExpectWithin(p_->externaloffsetShakeCamera, Vector3(0.35f, 0.75f, 0.35f) * v);
  int frames = 1;
  while (p_->externalShakeEffectValue > 0 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * dt, 2 / 2.5f, 1.01f * dt);
  Frame();
  EXPECT_EQ(p_->externalShakeEffectValue, 0);
  EXPECT_EQ(p_->externaloffsetShakeCamera, Vector3::zero());
}

// While firing, a rifle's shake starts at 0.5 and grows by half a unit a second up to 3; a sniper
// rifle's or a bazooka's grows by a unit a second, only in the first frame of each shot.
struct FiringShakeCase {
  const char* name;
  bool sniper, bazooka;
  float holding;  // TimeHoldfiring
  float start;    // the value before the frame
  float after;    // grown by this many frame times
  bool shakes;
};

class FiringShakeTest : public CameraShakeTest,
                        public ::testing::WithParamInterface<FiringShakeCase> {};

TEST_P(FiringShakeTest, GrowsWhileFiringWithinItsBounds) {
  const FiringShakeCase& c = GetParam();
  p_->hasfrancotirador = c.sniper;
  p_->hasbazooka = c.bazooka;
  p_->isfiring = true;
  p_->TimeHoldfiring = c.holding;
  p_->shakeFiringEffectValue = c.start;
  Frame();
  const float dt = engine::Time::deltaTime();
  const float expected = c.shakes ? std::clamp(c.start + c.after * dt, 0.5f, 3.0f) : 0;
  EXPECT_NEAR(p_->shakeFiringEffectValue, expected, 1e-5f);
  if (c.shakes)
    ExpectWithin(p_->offsetShakeShootingCameraRotation, Vector3(0.5f, 0.5f, 0.5f) * (3 * expected));
  else
    EXPECT_EQ(p_->offsetShakeShootingCameraRotation, Vector3::zero());
  p_->isfiring = false;
  Frame();
  EXPECT_EQ(p_->shakeFiringEffectValue, 0);
  EXPECT_EQ(p_->offsetShakeShootingCameraRotation, Vector3::zero());
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, FiringShakeTest,
    ::testing::Values(FiringShakeCase{"RifleStartsAtHalf", false, false, 0.4f, 0, 0.5f, true},
                      FiringShakeCase{"RifleGrowsByHalfASecond", false, false, 0.4f, 1, 0.5f, true},
                      FiringShakeCase{"RifleStopsAtThree", false, false, 0.4f, 3, 0.5f, true},
                      FiringShakeCase{"SniperFirstFrameOfAShot", true, false, 0, 1, 1, true},
                      FiringShakeCase{"SniperHeldAfterTheShot", true, false, 0.1f, 1, 0, false},
                      FiringShakeCase{"BazookaFirstFrameOfAShot", false, true, 0, 1, 1, true},
                      FiringShakeCase{"BazookaHeldAfterTheShot", false, true, 0.1f, 1, 0, false}),
    [](const ::testing::TestParamInfo<FiringShakeCase>& i) { return std::string(i.param.name); });

// The quick-time duel frames the zombie: the camera moves in as the gauge rises, a light shake
// runs and the red tint grows as the gauge falls; with the duel's result the shake stops and
// the view turns to look past the zombie.
class QuickTimeCameraTest : public CameraShakeTest {
 protected:
  void SetUp() override {
    CameraShakeTest::SetUp();
    engine::GameObject* zombie = engine::GameObject::Create("zombie");
    zombie->SetActive(false);
    zombie->transform()->SetPositionAndRotation({2, 0, 4}, Quaternion::Euler(0, 180, 0));
    p_->QuickAction_enemy = zombie->AddComponent<EnemyController>();
    p_->transform()->setLocalEulerAngles({0, 20, 0});
    p_->ZoomCamMultiplier = p_->ZoomCamOffset = p_->ZoomCamMultiplier2 = 4;
  }
};

TEST_F(QuickTimeCameraTest, TheDuelMovesTheCameraInAsTheGaugeRisesAndTintsAsItFalls) {
  struct Case {
    float gauge;
    Vector3 offset;
    Vector3 turn;
  };
  p_->isQuickAction = true;
  for (Case c : {Case{0, {0.6f, 0.6f, -0.7f}, {15, 310, -52}},
                 Case{0.5f, {0.35f, 0.6f, -0.7f}, {32.5f, 310, -16}},
                 Case{1, {0.1f, 0.6f, -0.7f}, {50, 310, 20}}}) {
    SCOPED_TRACE(c.gauge);
    p_->QuickAction_value = c.gauge;
    Frame();
    EXPECT_NEAR(Vector3::Distance(p_->OffsetBetweenCamandPlayer, c.offset), 0, 1e-5f);
    EXPECT_EQ(p_->isShakingCamera, true);
    EXPECT_FLOAT_EQ(p_->shakeEffectValue, 0.7f);
    const Quaternion wanted = Quaternion::Euler(Vector3(0, 20, 0) + c.turn);
    EXPECT_LT(Quaternion::Angle(pivot_->localRotation(), wanted), 0.05f);
    EXPECT_EQ(p_->ZoomCamOffset, 0);
    EXPECT_EQ(p_->ZoomCamMultiplier, 0);
    EXPECT_EQ(p_->ZoomCamMultiplier2, 0);
    // The next frame's shake, from 0.7, tints by the gauge lost.
    Frame();
    const float shake = 0.7f - 5 * engine::Time::deltaTime();
    EXPECT_NEAR(filter_->Damage_amount, (1 - c.gauge) * 0.6f + shake * 0.2f, 1e-5f);
    EXPECT_EQ(filter_->DamageCover_amount, 0);
  }
}

TEST_F(QuickTimeCameraTest, WithTheResultTheShakeStopsAndTheViewLooksPastTheZombie) {
  p_->isQuickAction = true;
  p_->QuickAction_value = 0.3f;
  Frame();
  Frame();
  const float tint = filter_->Damage_amount;
  ASSERT_GT(tint, 0);
  p_->isQuickActionResult = true;
  Frame();
  EXPECT_FALSE(p_->isShakingCamera);
  EXPECT_EQ(p_->shakeEffectValue, 0);
  EXPECT_NEAR(Vector3::Distance(p_->OffsetBetweenCamandPlayer, {0.47f, 0.6f, -0.8f}), 0, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(p_->Target_OffsetBetweenCamandPlayer, {0.47f, 0.6f, -0.8f}), 0,
              1e-5f);
  const Transform* zombie = p_->QuickAction_enemy->transform();
  const Vector3 look = zombie->position() + zombie->right() * 2 - zombie->up();
  EXPECT_GT(Vector3::Dot(pivot_->forward(), (look - pivot_->position()).normalized()), 0.9999f);
  EXPECT_EQ(filter_->Damage_amount, tint) << "the tint keeps its value";
  EXPECT_EQ(filter_->DamageCover_amount, 0);
}

TEST_F(QuickTimeCameraTest, WithoutTheZombieThereIsNoDuelFraming) {
  p_->QuickAction_enemy = nullptr;
  p_->isQuickAction = true;
  p_->QuickAction_value = 0.5f;
  Frame();
  EXPECT_FALSE(p_->isShakingCamera);
  EXPECT_EQ(p_->OffsetBetweenCamandPlayer,
            Vector3(p_->defaultOffsetPlayerX, p_->defaultOffsetPlayerY, p_->defaultOffsetPlayerZ));
}

// --- camera rail ---

TEST(CameraRail, HermiteInterpolationOnKnownValues) {
  const Vector3 P1(0, 0, 0), P2(4, 0, 0), P3(0, 2, 0), P4(0, 0, 6);
  struct Case {
    float t;
    Vector3 expected;
  };
  // h00, h01, h10, h11 at 0.5 are 0.5, 0.5, 0.125, -0.125.
  for (Case c : {Case{0, P1}, Case{1, P2}, Case{0.5f, {2, 0.25f, -0.75f}},
                 Case{0.25f, {0.625f, 0.28125f, -0.28125f}}}) {
    const Vector3 v = PlayerControl::InterpolatePosition(c.t, P1, P2, P3, P4);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.t;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.t;
    EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << c.t;
  }
}

class CameraRailTest : public coverline::testing::EngineTest {
 protected:
  WaypointCamara* Waypoint(Vector3 at, float scale = 1, float yaw = 0) {
    auto* go = engine::GameObject::Create("wp");
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    auto* w = go->AddComponent<WaypointCamara>();
    w->ScaleSpeed = scale;
    return w;
  }
  void SetUp() override {
    EngineTest::SetUp();
    p_ = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
  }
  PlayerControl* p_ = nullptr;
};

TEST_F(CameraRailTest, SectionsAreTimedByTheirWeightedLength) {
  // Sections of length 2 (weight 0.5, so 1) and 3: the middle waypoint is reached at 0.25.
  WaypointCamara* a = Waypoint({0, 0, 0}, 0.5f, 0);
  WaypointCamara* b = Waypoint({2, 0, 0}, 1, 90);
  WaypointCamara* c = Waypoint({2, 0, 3});
  p_->waypointsCamara = {a, b, c};
  p_->CalculateEfectiveCamara();
  EXPECT_FLOAT_EQ(a->length, 1);
  EXPECT_FLOAT_EQ(b->length, 3);
  EXPECT_FLOAT_EQ(a->tiempoSeccionNormalizada, 0);
  EXPECT_FLOAT_EQ(b->tiempoSeccionNormalizada, 0.25f);
  EXPECT_FLOAT_EQ(c->tiempoSeccionNormalizada, 1);
  ASSERT_EQ(p_->efective_waypointsCamara.size(), 5u);
  EXPECT_EQ(p_->efective_waypointsCamara.front().get(), a);
  EXPECT_EQ(p_->efective_waypointsCamara.back().get(), c);
  struct Case {
    float t;
    int section;
  };
  for (Case k : {Case{0, 1}, Case{0.1f, 1}, Case{0.25f, 2}, Case{0.9f, 2}, Case{1, 3}}) {
    p_->calculateIdFirst(k.t);
    EXPECT_EQ(p_->idxFirstPoint, k.section) << k.t;
  }
  // The rail passes through its waypoints at their times and turns between them.
  struct At {
    float t;
    Vector3 position;
  };
  for (At k : {At{0, {0, 0, 0}}, At{0.25f, {2, 0, 0}}, At{1, {2, 0, 3}}}) {
    p_->calculateIdFirst(k.t);
    const Vector3 v = p_->GetPositionInternal(k.t);
    EXPECT_NEAR(Vector3::Distance(v, k.position), 0, 1e-4f) << k.t;
  }
  p_->calculateIdFirst(0.125f);
  EXPECT_NEAR(p_->GetRotationInternal(0.125f).eulerAngles().y, 45, 1e-2f);
  // Halfway through the first section: P1 = a, P2 = b, tangents (b - a) / 2 both.
  const Vector3 mid = p_->GetPositionInternal(0.125f);
  EXPECT_NEAR(mid.x, 1, 1e-4f);
}

TEST_F(CameraRailTest, ARailWithoutLengthSamplesItsFirstPoint) {
  WaypointCamara* only = Waypoint({3, 1, 2});
  p_->waypointsCamara = {only};
  p_->CalculateEfectiveCamara();
  EXPECT_EQ(only->tiempoSeccionNormalizada, 0);
  for (float t : {0.0f, 0.5f, 1.0f}) {
    p_->calculateIdFirst(t);
    const Vector3 v = p_->GetPositionInternal(t);
    EXPECT_EQ(v, Vector3(3, 1, 2)) << t;
    EXPECT_FALSE(std::isnan(v.x));
  }
  // Weightless sections: no length either.
  p_->waypointsCamara = {Waypoint({0, 0, 0}, 0), Waypoint({5, 0, 0}, 0)};
  p_->CalculateEfectiveCamara();
  p_->calculateIdFirst(0.5f);
  EXPECT_EQ(p_->GetPositionInternal(0.5f), Vector3::zero());
  // An empty rail samples the origin.
  p_->waypointsCamara.clear();
  p_->CalculateEfectiveCamara();
  EXPECT_EQ(p_->GetPositionInternal(0.5f), Vector3::zero());
}

// --- the intro flight in the first campaign scene ---

class CameraChapterTest : public coverline::testing::EngineTest {
 protected:
  PlayerControl* Load() {
    Centinelas::mission_load = "mission_1";
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    RunFor(1.0);
    SceneController* c = SceneController::_instance;
    return c ? c->myplayercontrol.get() : nullptr;
  }
};

TEST_F(CameraChapterTest, TheIntroFlightRaisesItsEventsAndStartsTheMissionOnce) {
  PlayerControl* p = Load();
  ASSERT_NE(p, nullptr);
  SceneController* scene = SceneController::_instance;
  SpawnPlayerValues* start = p->myspawnplayer.get();
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->name(), "cover_start");
  ASSERT_GE(start->nextSpawnPlayerFront_CameraPoints.size(), 2u);
  start->DoInitialTransitionPlayerToCamera = false;
  p->isPlayingIntro = true;
  p->isShowingCanvasPlayer = false;
  scene->isShowCanvas = false;

  p->nextSpawnFront();
  ASSERT_EQ(p->myspawnplayer->name(), "cover_market");
  ASSERT_TRUE(p->isMovingBetweenSpawns);
  EXPECT_FALSE(p->InitialSoftTransitionLocalOffsetCamera);
  EXPECT_EQ(p->timeCamera, start->TimeCamera);
  p->istercerapersona = false;  // aiming when the flight began
  const Vector3 end = p->waypointsCam.back();
  Transform* pivot = CameraPlayerLinks::_instance->CamaraPlayerRoot.get();
  const float before = Vector3::Distance(pivot->position(), end);

  // The fraction of the flight at which each event is first seen, the player's own step running
  // the camera every frame.
  float soft = -1, stand = -1, turn = -1, preStart = -1;
  const float frame = 1.0f / 60;
  for (int i = 0; i < 60 * 6 && preStart < 0; ++i) {
    Step();
    const float t = p->runningTimeCam / p->timeCamera;
    if (soft < 0 && p->InitialSoftTransitionLocalOffsetCamera) soft = t;
    if (stand < 0 && p->istercerapersona) stand = t;
    if (turn < 0 && p->isRotatingToSpawn) turn = t;
    if (preStart < 0 && scene->isShowCanvas) preStart = t;
  }
  const float slack = 1.5f * frame / p->timeCamera;
  struct Event {
    const char* name;
    float at, threshold;
  };
  for (Event e : {Event{"soft offset", soft, 0.25f}, Event{"back in cover", stand, 0.8f},
                  Event{"turn to cover", turn, 0.9f}, Event{"pre-start", preStart, 0.98f}}) {
    EXPECT_GE(e.at, e.threshold) << e.name;
    EXPECT_LE(e.at, e.threshold + slack) << e.name;
  }
  // The intro keeps the flight running and the pre-start is not started again.
  EXPECT_TRUE(p->IsFinishPlayingIntro());
  scene->isShowCanvas = false;
  RunFor(0.5);
  EXPECT_FALSE(scene->isShowCanvas);
  EXPECT_TRUE(p->isMovingBetweenSpawns);
  EXPECT_LT(Vector3::Distance(pivot->position(), end), before);
}

}  // namespace
