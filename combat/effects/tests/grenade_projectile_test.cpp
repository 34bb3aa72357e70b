// The launcher shell: its two flight modes (the engine's body from one impulse, or its own
// integration that keeps normal-time pace in slow motion, with the body's drag read as the share
// of speed kept per second), the fuse that contact never shortens, and its explosion centred on
// the shell with the marks on the boxes around it, and its smoke left behind until its last
// particles have lived.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/grenade_projectile.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "missions/runtime/tests/mission_scene.h"
#include "missions/runtime/timescaling.h"

namespace {

using engine::Vector3;

// How a test's shell is made.
struct Shape {
  bool explicitMode = true;
  float mass = 1;
  float drag = 1;
  bool withTemplate = true;
  bool markLayers = true;
};

class ShellTest : public coverline::testing::ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    filter = engine::GameObject::Create("camera")->AddComponent<Nadir_LookupFilter>();
    controller->mymegafilter = filter;
    scaler = engine::GameObject::Create("timescaling")->AddComponent<TIMESCALING>();
    Step();
    scaler->setEnabled(false);  // the tests set the time scale themselves
    ClearLog();
  }
  void TearDown() override {
    engine::Time::setTimeScale(1);
    ControllerTest::TearDown();
  }
  void SlowMotion(float scale) {
    engine::Time::setTimeScale(scale);
    scaler->InvFactorSlowMotion = 1 / scale;
  }

  // A shell of the content's template values at the origin facing +z, woken with them.
  GrenadeProjectile* Shell(const Shape& s) {
    engine::GameObject* go = engine::GameObject::Create("shell");
    go->SetActive(false);
    go->AddComponent<engine::SphereCollider>()->setRadius(0.05f);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->mass = s.mass;
    body->drag = s.drag;
    auto* shell = go->AddComponent<GrenadeProjectile>();
    shell->IgnoreTimeScale = s.explicitMode;
    shell->ForceMagnitude = 10;
    if (s.withTemplate) shell->preloadExplosion.Load("Prefabs/splatters/misilExplosion");
    if (s.markLayers) shell->ExplosionMarkLayers = engine::LayerMask::FromLayers({0});
    engine::GameObject* smoke = engine::GameObject::Create("smoke");
    smoke->transform()->SetParent(go->transform(), false);
    shell->myparticles = smoke->AddComponent<engine::ParticleSystem>();
    go->SetActive(true);
    return shell;
  }
  static engine::BoxCollider* Box(Vector3 at, Vector3 size) {
    engine::GameObject* go = engine::GameObject::Create("box");
    go->transform()->setPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize(size);
    return box;
  }
  static int MarksNamed(const std::string& name) {
    int n = 0;
    for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
      if (r->gameObject()->name() == name) ++n;
    return n;
  }

  Nadir_LookupFilter* filter = nullptr;
  TIMESCALING* scaler = nullptr;
};

// --- flight, without gravity so that the speed shows the launch and the drag alone ---

struct FlightCase {
  const char* name;
  Shape shape;
  float timeScale;
  float speedAfterOneSecond;     // the shell's own pace, m/s
  float distanceAfterOneSecond;  // of real time
};

class ShellFlightTest : public ShellTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(ShellFlightTest, LaunchSpeedAndDragKeepTheirPaceInEitherMode) {
  const FlightCase& c = GetParam();
  engine::Physics::setGravity(Vector3::zero());
  SlowMotion(c.timeScale);
  GrenadeProjectile* shell = Shell(c.shape);
  shell->Shoot(Vector3(0, 0, 1));
  EXPECT_TRUE(shell->isActivo);
  RunFor(1);
  if (c.shape.explicitMode)
    EXPECT_NEAR(shell->vel.z, c.speedAfterOneSecond, 0.05f);
  else
    EXPECT_NEAR(shell->rb->velocity().z, c.speedAfterOneSecond, 1e-3f);
  EXPECT_NEAR(shell->transform()->position().z, c.distanceAfterOneSecond, 0.3f);
  EXPECT_NEAR(shell->transform()->position().x, 0, 1e-4f);
}

const FlightCase kFlightCases[] = {
    // 0.9 x ForceMagnitude whatever the mass; drag 1 keeps it.
    {"ExplicitDragOneKeepsTheSpeed", {true, 1, 1}, 1, 9, 9},
    {"ExplicitHeavyShellLaunchesAlike", {true, 4, 1}, 1, 9, 9},
    {"ExplicitDragHalfHalvesItOverASecond", {true, 1, 0.5f}, 1, 4.5f, 6.5f},
    {"ExplicitDragZeroStopsItEveryStep", {true, 1, 0}, 1, 0, 0},
    {"ExplicitInSlowMotionKeepsItsPace", {true, 1, 1}, 0.2f, 9, 9},
    {"ExplicitDragHalfInSlowMotion", {true, 1, 0.5f}, 0.2f, 4.5f, 6.3f},
    // The engine's body from one impulse: ForceMagnitude / mass.
    {"ImpulseGivesForcePerMass", {false, 2, 0}, 1, 5, 5},
};
INSTANTIATE_TEST_SUITE_P(Flight, ShellFlightTest, ::testing::ValuesIn(kFlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TheExplicitModeFallsUnderWorldGravityInsteadOfTheBodys) {
  GrenadeProjectile* shell = Shell({});
  EXPECT_FALSE(shell->rb->useGravity) << "switched off when the shell wakes";
  EXPECT_TRUE(Shell({false})->rb->useGravity) << "the engine's body keeps its own";
  shell->Shoot(Vector3(0, 0, 1));
  SlowMotion(0.2f);
  RunFor(0.5);
  // Half a second of the shell's own pace whatever the time scale: v = g t.
  EXPECT_NEAR(shell->vel.y, engine::Physics::gravity().y * 0.5f, 0.6f) << "within one step";
  EXPECT_LT(shell->transform()->position().y, -1);
}

// --- fuse ---

struct FuseCase {
  const char* name;
  bool explicitMode;
  float timeScale;
  double stillFlyingAt;  // real seconds
  double explodedBy;
};

class ShellFuseTest : public ShellTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(ShellFuseTest, TheShellExplodesWhenItsFuseHasBurntDownEvenAgainstAWall) {
  const FuseCase& c = GetParam();
  Box({0, 0, 0.6f}, {4, 4, 0.5f});  // met at once
  SlowMotion(c.timeScale);
  GrenadeProjectile* shell = Shell({c.explicitMode});
  shell->Shoot(Vector3(0, 0, 1));
  RunFor(c.stillFlyingAt);
  EXPECT_TRUE(shell->isActivo);
  EXPECT_FALSE(filter->isShockWaving) << "contact never sets it off";
  RunFor(c.explodedBy - c.stillFlyingAt);
  EXPECT_FALSE(shell->isActivo);
  EXPECT_TRUE(filter->isShockWaving);
  EXPECT_FLOAT_EQ(filter->TimeWave_target, 3);
}

const FuseCase kFuseCases[] = {
    {"ThreeSeconds", true, 1, 2.95, 3.05},
    {"ExplicitModeBurnsAtNormalPaceInSlowMotion", true, 0.2f, 2.95, 3.05},
    {"ImpulseModeBurnsWithTheGame", false, 0.5f, 5.9, 6.1},
};
INSTANTIATE_TEST_SUITE_P(Fuse, ShellFuseTest, ::testing::ValuesIn(kFuseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- explosion ---

struct BlastCase {
  const char* name;
  bool withTemplate;
  bool markLayers;
  int marks;  // boxes around the shell marked
  bool warned;
};

class ShellBlastTest : public ShellTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ShellBlastTest, TheBlastIsCentredOnTheShellAndPutsItAway) {
  const BlastCase& c = GetParam();
  engine::Physics::setGravity(Vector3::zero());
  Box({0, -0.6f, 0}, {2, 1, 2});          // the floor under the shell
  Box({0.7f, 0, 0}, {0.5f, 0.5f, 0.5f});  // within the 0.5-m mark radius
  GrenadeProjectile* shell = Shell({true, 1, 0, c.withTemplate, c.markLayers});
  shell->transform()->setRotation(engine::Quaternion::Euler(0, 30, 0));
  engine::GameObject* smoke = shell->myparticles->gameObject();
  shell->Shoot(Vector3(0, 0, 1));
  RunFor(3.2);
  EXPECT_TRUE(filter->isShockWaving);
  EXPECT_FLOAT_EQ(filter->TimeWave_target, 3);
  EXPECT_FALSE(shell->gameObject()->activeSelf()) << "deactivated, not destroyed";
  EXPECT_EQ(smoke->transform()->parent(), nullptr) << "the smoke stays in the scene";
  EXPECT_EQ(MarksNamed("shell_extra_decal_0") + MarksNamed("shell_extra_decal_1"), c.marks);
  engine::GameObject* effect = nullptr;
  for (auto* p : engine::FindObjectsOfType<engine::ParticleSystem>())
    if (p->gameObject()->name().find("misilExplosion") == 0) effect = p->gameObject();
  EXPECT_EQ(effect != nullptr, c.withTemplate);
  if (effect)
    EXPECT_LT(engine::Quaternion::Angle(effect->transform()->rotation(),
                                        engine::Quaternion::Euler(0, 30, 0)),
              0.01f)
        << "at the shell's pose";
  EXPECT_EQ(LogContains("Launcher shell without an explosion template"), c.warned);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
}

const BlastCase kBlastCases[] = {
    {"MarksEveryBoxAround", true, true, 2, false},
    {"NoMarkLayersNoMarks", true, false, 0, false},
    {"WithoutATemplateItStillExplodes", false, true, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Blast, ShellBlastTest, ::testing::ValuesIn(kBlastCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TheSmokeLeftBehindEmitsNoMoreAndGoesWhenItsLastParticlesHaveLived) {
  engine::Physics::setGravity(Vector3::zero());
  GrenadeProjectile* shell = Shell({});
  shell->myparticles->startLifetime = 1;
  const engine::Ref<engine::GameObject> smoke(shell->myparticles->gameObject());
  shell->Shoot(Vector3(0, 0, 1));
  for (int i = 0; i < 60 * 5 && smoke && smoke->transform()->parent(); ++i) Step();
  ASSERT_TRUE(smoke);
  ASSERT_EQ(smoke->transform()->parent(), nullptr) << "left behind at the blast";
  EXPECT_FALSE(smoke->GetComponent<engine::ParticleSystem>()->isEmitting());
  RunFor(1.1);
  EXPECT_FALSE(smoke) << "gone one lifetime after the blast";
}

}  // namespace
