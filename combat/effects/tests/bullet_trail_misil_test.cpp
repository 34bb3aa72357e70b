// The missile: its flight time and straight flight (also in slow motion), the wobble of its
// visual child, the warning and HUD marker of a missile aimed at the player, the explosion's
// steps in their order (shock wave, then at the end of the frame the direct hit within the
// radius, the effect and its scorch marks, then the smoke left behind and the missile put away),
// the scorch marks of each kind of start, the linked-grenade cancel and the reuse of a missile.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_misil.h"
#include "combat/effects/grenade_controller.h"
#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/project.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/tests/mission_scene.h"
#include "missions/runtime/timescaling.h"
#include "platform/decals/decal_projector.h"
#include "tests/support/marker_layer.h"
#include "ui/in_game_hud.h"
#include "ui/targetting_screen.h"

namespace {

using engine::Vector3;

// Launches missiles in a small mission scene and follows them from the launch through the flight
// to the delayed blast. SetUp wires the shock wave filter into the controller and silences the
// player and the time scaler, so that changes in life and time come from the missile or from the
// test. Missile builds the object, FlyUntilArrived steps it to its arrival frame, and a further
// RunFor lets the rest of the explosion play out. Hurt, Explosions and Named then read the results
// from the player and the scene.
class MissileTest : public coverline::testing::ControllerTest {
 protected:
  MissileTest() : ControllerTest(true) {}
  void SetUp() override {
    ControllerTest::SetUp();
    filter = engine::GameObject::Create("camera")->AddComponent<Nadir_LookupFilter>();
    controller->mymegafilter = filter;
    scaler = engine::GameObject::Create("timescaling")->AddComponent<TIMESCALING>();
    player->transform()->setPosition({0, 0, 20});
    // This frame runs while the scaler and the player are still enabled, so both get their start
    // before they are switched off below.
    Step();
    scaler->setEnabled(false);  // the tests set the time scale themselves
    player->setEnabled(false);
    // 500 leaves the player alive after the strongest blast used here, which takes 100, so the
    // whole damage can be read from the life lost.
    player->initial_life = player->actual_life = 500;
    player->istercerapersona = false;
    MissionTempData::tiempojuego = 10;
    ClearLog();  // the bare controller's complaints about the missing mission
  }
  void TearDown() override {
    // The time scale is global to the engine, so a slow motion test that left it at 0.2 would slow
    // down whatever runs next.
    engine::Time::setTimeScale(1);
    ControllerTest::TearDown();
  }

  // A missile at the origin facing +z, with a visual child and a smoke trail on children, the
  // content's explosion; started next frame unless asked.
  bulletTrailMisil* Missile(bool started = true) {
    engine::GameObject* go = engine::GameObject::Create("misil");
    auto* m = go->AddComponent<bulletTrailMisil>();
    engine::GameObject* body = engine::GameObject::Create("body");
    body->transform()->SetParent(go->transform(), false);
    // The wobble moves this child and not the missile itself, so the root's position stays on the
    // straight flight line that the tests measure.
    m->tr = body->transform();
    engine::GameObject* smoke = engine::GameObject::Create("smoke");
    smoke->transform()->SetParent(go->transform(), false);
    m->myparticles = smoke->AddComponent<engine::ParticleSystem>();
    // Layer 0 is also the default layer of Box, so boxes take scorch marks unless a test puts them
    // on another layer.
    m->ExplosionMarkLayers = engine::LayerMask::FromLayers({0});
    if (started) Step();
    return m;
  }
  // The position is the centre of the box, so a box 1 m deep at z = 10.5 has its near face at z =
  // 10.
  static engine::BoxCollider* Box(Vector3 at, Vector3 size, int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create("box");
    go->setLayer(layer);
    go->transform()->setPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize(size);
    return box;
  }
  static std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> found;
    // The search goes through mesh renderers, so an object without one is not found even if its
    // name matches.
    for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
      if (r->gameObject()->name() == name) found.push_back(r->gameObject());
    return found;
  }
  // Counts mesh renderers that sit directly under an object whose name begins with
  // "misilExplosion"; the prefix match lets a suffix such as that of an instantiated copy pass.
  // One blast adds one to the count.
  static int Explosions() {
    int n = 0;
    for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
      if (r->gameObject()->transform()->parent() &&
          r->gameObject()->transform()->parent()->gameObject()->name().find("misilExplosion") == 0)
        ++n;
    return n;
  }
  // Steps until the missile has arrived (its explosion starts in that frame).
  void FlyUntilArrived(bulletTrailMisil* m, int maxFrames = 600) {
    // StartMissile must have cleared the stop flag before this loop, or it ends without a step.
    // The limit of 600 frames is 10 s at 60 frames a second. A failed assertion leaves this helper
    // but not the test that called it.
    for (int i = 0; i < maxFrames && !m->stop; ++i) Step();
    ASSERT_TRUE(m->stop);
  }
  // Damage taken since SetUp, summed over hits, so a second hit from the same blast would show as
  // a larger number.
  float Hurt() const { return player->initial_life - player->actual_life; }

  Nadir_LookupFilter* filter = nullptr;
  TIMESCALING* scaler = nullptr;
};

// --- flight ---

struct FlightCase {
  const char* name;
  float distance;
  float speed;
  int framesToArrive;  // at 60 frames a second
};

class MissileFlightTest : public MissileTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(MissileFlightTest, FliesStraightAtItsSpeedAndArrivesWhenItsFlightTimeHasPassed) {
  const FlightCase& c = GetParam();
  bulletTrailMisil* m = Missile();
  m->speed = c.speed;
  m->StartMissile(Vector3(c.distance, 0, 0));
  // The flight ends by time and not by position: 12 m at 200 m/s give 0.06 s, which three frames
  // (0.05 s) do not reach and the fourth (0.067 s) does.
  EXPECT_FLOAT_EQ(m->tiempoLlegada, c.distance / c.speed);
  // A target at the launch point gives no direction to turn to, so the facing is checked just for
  // real distances.
  if (c.distance > 0) EXPECT_GT(m->transform()->forward().x, 0.999f) << "turned to the target";
  // Stops one frame before the expected arrival, so a missile that is a frame early fails inside
  // the loop and one that is late fails after it. With one frame to arrive the loop does not run.
  for (int frame = 1; frame < c.framesToArrive; ++frame) {
    Step();
    ASSERT_FALSE(m->stop) << "frame " << frame;
    // The position follows from the frame count alone, which also shows that the first frame
    // already moves.
    EXPECT_NEAR(m->transform()->position().x, c.speed * frame / 60.0f, 1e-3f);
  }
  EXPECT_FALSE(filter->isShockWaving);
  Step();
  EXPECT_TRUE(m->stop);
  EXPECT_TRUE(filter->isShockWaving) << "the explosion starts in the arrival frame";
  const Vector3 arrived = m->transform()->position();
  Step();
  EXPECT_EQ(m->transform()->position(), arrived) << "an arrived missile flies no more";
}

const FlightCase kFlightCases[] = {
    {"AtTheLaunchPointExplodesOnItsFirstFrame", 0, 200, 1},
    {"TwelveMetresAtTwoHundred", 12, 200, 4},  // 0.06 s
    {"TenMetresAtTwentyTwo", 10, 22, 28},      // 0.4545 s, past it in frame 28
};
INSTANTIATE_TEST_SUITE_P(Flight, MissileFlightTest, ::testing::ValuesIn(kFlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlowMotionCase {
  const char* name;
  bool ignoreTimeScale;
  float metresPerFrame;  // at scale 0.2, 60 frames a second, 60 m/s
};

class MissileSlowMotionTest : public MissileTest,
                              public ::testing::WithParamInterface<SlowMotionCase> {};

TEST_P(MissileSlowMotionTest, OnlyAMissileIgnoringTheTimeScaleKeepsItsPaceInSlowMotion) {
  const SlowMotionCase& c = GetParam();
  bulletTrailMisil* m = Missile();
  m->speed = 60;
  m->IgnoreTimeScale = c.ignoreTimeScale;
  engine::Time::setTimeScale(0.2f);
  // The reciprocal of the time scale, 1 / 0.2 = 5. At 60 m/s a missile at full pace makes 1 m a
  // frame and a slowed one 0.2 m, so neither comes near the 100 m target in ten frames.
  scaler->InvFactorSlowMotion = 5;
  m->StartMissile(Vector3(0, 0, 100));
  Step(10);
  EXPECT_NEAR(m->transform()->position().z, 10 * c.metresPerFrame, 1e-3f);
}

const SlowMotionCase kSlowMotionCases[] = {
    {"IgnoringTheScale", true, 1},
    {"SlowedWithTheGame", false, 0.2f},
};
INSTANTIATE_TEST_SUITE_P(SlowMotion, MissileSlowMotionTest, ::testing::ValuesIn(kSlowMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissileTest, TheWobbleFadesInOverTheFirstFramesAndDiesOutOnArrival) {
  bulletTrailMisil* m = Missile();
  // The missile picks its wobble offset itself, within these ranges; z stays 0, so the visual
  // child is not shifted along the flight direction.
  ASSERT_GE(m->Offset.x, -1);
  ASSERT_LE(m->Offset.x, 0.5f);
  ASSERT_GE(m->Offset.y, 1);
  ASSERT_LE(m->Offset.y, 2);
  EXPECT_EQ(m->Offset.z, 0);
  // A fixed offset with y alone makes the heights comparable and lets the loop below prove that x
  // is never touched.
  m->Offset = Vector3(0, 2, 0);
  m->speed = 10;
  m->StartMissile(Vector3(0, 0, 20));  // two seconds
  Step();
  EXPECT_EQ(m->tr->localPosition(), Vector3(0, 0, 0)) << "no wobble in the first frame";
  std::vector<float> heights;
  while (!m->stop) {
    Step();
    heights.push_back(m->tr->localPosition().y);
    EXPECT_EQ(m->tr->localPosition().x, 0) << "the wobble keeps the offset's direction";
  }
  // Two seconds are 120 frames; the first one was stepped before the loop, so somewhat under 120
  // samples are expected.
  ASSERT_GT(heights.size(), 110u);
  EXPECT_GT(heights[3], heights[0]) << "fading in";
  // The middle sample lies about one second into the flight, after the fade-in and before the
  // wobble dies out, so it serves as the measure for the last one.
  const float mid = heights[heights.size() / 2];
  EXPECT_GT(mid, 0.5f);
  EXPECT_LT(heights.back(), 0.1f * mid) << "settled on the flight line at the target";
  // The counter may run past 1, so it is capped before the comparison; what matters is that it has
  // reached full strength.
  EXPECT_FLOAT_EQ(std::min(1.0f, m->countertemp), 1) << "held at full strength";
}

TEST_F(MissileTest, AMissileAimedAtThePlayerWarnsInRedAndCarriesAHudMarkerUntilItExplodes) {
  TargettingScreen* targets = coverline::testing::MakeMarkerLayer("targets");
  Step();
  bulletTrailMisil* m = Missile();
  // Both flags have to be set before the launch, because StartMissile itself shows the warning and
  // takes the marker; the checks below run without a step in between.
  m->affectPlayer = true;
  m->HasTargetMark = true;
  m->StartMissile(Vector3(0, 0, 30));
  EXPECT_EQ(hud->panelCentralText->text, "INCOMING MISSILE!") << "through the text table";
  EXPECT_EQ(hud->panelCentralText->color, engine::Color::red());
  EXPECT_TRUE(targets->IsMarked(m->gameObject()));
  EXPECT_TRUE(m->istargetting);
  FlyUntilArrived(m);
  EXPECT_FALSE(targets->IsMarked(m->gameObject())) << "given back as the explosion starts";
  EXPECT_FALSE(m->istargetting);
  RunFor(2);
  EXPECT_FALSE(controller->isshowingmensaje) << "the warning lasts two seconds";
}

// --- the explosion ---

TEST_F(MissileTest, TheExplosionRunsItsStepsInOrderAndPutsTheMissileAway) {
  bulletTrailMisil* m = Missile();
  m->affectPlayer = true;
  // A value other than the 100 a missile deals by default shows that the damage is read from this
  // field.
  m->DamageExplosion = 35;
  // One metre beyond the target, and still the full 35 is expected, since the blast does not
  // weaken with distance.
  player->transform()->setPosition({0, 0, 11});
  engine::GameObject* smoke = m->myparticles->gameObject();
  m->StartMissile(Vector3(0, 0, 10));
  FlyUntilArrived(m);
  const double arrived = engine::Time::time();
  // At once: the shock wave, of the missile's length; nothing else yet.
  EXPECT_TRUE(filter->isShockWaving);
  EXPECT_FLOAT_EQ(filter->TimeWave_target, bulletTrailMisil::kShockWaveTime);
  EXPECT_EQ(Hurt(), 0);
  EXPECT_EQ(Explosions(), 0);
  // 0.1 s later, at the end of that frame: the direct hit, full damage, and the effect.
  for (int i = 0; i < 20 && Hurt() == 0; ++i) {
    EXPECT_EQ(Explosions(), 0);
    Step();
  }
  // The wait of 0.1 s can end just at a frame boundary, so the hit may fall up to one frame off;
  // the extra hundredth of a frame absorbs rounding.
  EXPECT_NEAR(engine::Time::time() - arrived, 0.1, 1.01 / 60);
  EXPECT_FLOAT_EQ(Hurt(), 35);
  EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::explosion);
  EXPECT_EQ(player->last_enemy_toshoot_you_obj.get(), m->gameObject());
  EXPECT_EQ(Explosions(), 1);
  // In the frame of the hit the missile is still active and still owns its smoke. Detaching must
  // come before the missile is put away, or the smoke would vanish together with its inactive
  // parent.
  EXPECT_TRUE(m->gameObject()->activeSelf());
  EXPECT_EQ(smoke->transform()->parent(), m->transform());
  Step(4);
  // Then the smoke stays in the scene and the missile is put away, not destroyed.
  EXPECT_FALSE(m->gameObject()->activeSelf());
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->transform()->parent(), nullptr);
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_FLOAT_EQ(Hurt(), 35) << "one hit";
  for (const std::string& line : LogLines(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

TEST_F(MissileTest, TheSmokeLeftBehindEmitsNoMoreAndGoesWhenItsLastParticlesHaveLived) {
  bulletTrailMisil* m = Missile();
  engine::ParticleSystem* trail = m->myparticles.get();
  trail->startLifetime = 2;
  // The reference turns false once the object is destroyed, which a plain pointer could not show.
  const engine::Ref<engine::GameObject> smoke(trail->gameObject());
  m->StartMissile(Vector3(0, 0, 10));
  FlyUntilArrived(m);
  for (int i = 0; i < 60 && smoke->transform()->parent(); ++i) Step();
  ASSERT_EQ(smoke->transform()->parent(), nullptr) << "left behind at the blast";
  EXPECT_FALSE(trail->isEmitting());
  EXPECT_TRUE(trail->IsAlive()) << "its particles still show";
  // The checks at 1.9 s and 2.1 s enclose the lifetime of 2 s set above.
  RunFor(1.9);
  EXPECT_TRUE(smoke);
  RunFor(0.2);
  EXPECT_FALSE(smoke) << "gone one lifetime after the blast";
}

struct ReachCase {
  const char* name;
  bool aimedAtPlayer;
  float playerDistance;
  bool hurt;
};

class MissileReachTest : public MissileTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(MissileReachTest, ThePlayerTakesTheFullDamageUpToTheBlastRadius) {
  const ReachCase& c = GetParam();
  bulletTrailMisil* m = Missile();
  m->affectPlayer = c.aimedAtPlayer;
  m->radioExpansion = 2;
  // The player stands beside the target at the same z, so playerDistance is exactly the distance
  // to the point aimed at.
  player->transform()->setPosition({c.playerDistance, 0, 10});
  m->StartMissile(Vector3(0, 0, 10));
  FlyUntilArrived(m);
  RunFor(0.3);
  // The damage is all or nothing: 0.5 m and 2 m both cost the full 100, and 2.01 m costs nothing.
  EXPECT_FLOAT_EQ(Hurt(), c.hurt ? 100 : 0);
  EXPECT_FALSE(m->gameObject()->activeSelf()) << "the rest of the explosion runs anyway";
}

const ReachCase kReachCases[] = {
    {"Close", true, 0.5f, true},
    {"ExactlyAtTheRadius", true, 2, true},
    {"JustBeyond", true, 2.01f, false},
    {"NotAimedAtThePlayer", false, 0.5f, false},
};
INSTANTIATE_TEST_SUITE_P(Reach, MissileReachTest, ::testing::ValuesIn(kReachCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AlertCase {
  const char* name;
  bool withVisual;
  bool told;
};

class MissileAlertTest : public MissileTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(MissileAlertTest, TheBlastAlertsTheWavesSoldiersFromTheVisualChild) {
  const AlertCase& c = GetParam();
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/SoldierRifle");
  ASSERT_NE(tmpl, nullptr);
  engine::GameObject* soldierGo =
      engine::Instantiate(tmpl->root(), Vector3(4, 0, 10), engine::Quaternion::identity());
  // The log line checked at the end contains this name, which ties the alert to this one soldier.
  soldierGo->setName("witness");
  auto* soldier = soldierGo->GetComponent<EnemyController>();
  soldier->myscenecontroller = controller;
  soldier->PreStart();
  soldier->isActivo = true;
  // The blast looks for soldiers to alert in the current wave, so the soldier is entered there by
  // hand after it has been prepared and made active.
  controller->map_enemies_OleadaActual.emplace_back(soldier);
  bulletTrailMisil* m = Missile();
  // The alert goes out from the visual child; without it the explosion runs but tells no soldier.
  if (!c.withVisual) m->tr = nullptr;
  m->StartMissile(Vector3(0, 0, 10));
  FlyUntilArrived(m);
  RunFor(0.3);
  EXPECT_EQ(LogContains("PlayerDetected by witness"), c.told);
}

const AlertCase kAlertCases[] = {
    {"WithItsVisualChild", true, true},
    {"WithoutOneNobodyIsTold", false, false},
};
INSTANTIATE_TEST_SUITE_P(Alert, MissileAlertTest, ::testing::ValuesIn(kAlertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- scorch marks by kind of start ---

struct MarkCase {
  const char* name;
  bool fromSurface;
  int surfaceLayer;
  bool struckMark;  // the explosion's decal object laid on the struck box
  int nearbyMarks;  // boxes around the blast marked (the struck one never is)
};

class MissileMarkTest : public MissileTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MissileMarkTest, EachKindOfStartLeavesItsScorchMarks) {
  const MarkCase& c = GetParam();
  // The struck wall's face at z = 10, a crate beside the hit point.
  engine::BoxCollider* wall = Box({0, 0, 10.5f}, {6, 6, 1}, c.surfaceLayer);
  // The crate spans x from 0.35 to 0.85, so it lies within reach of the blast but leaves the ray
  // and the flight along x = 0 free to reach the wall.
  Box({0.6f, 0, 9.5f}, {0.5f, 0.5f, 0.5f});
  bulletTrailMisil* m = Missile();
  if (c.fromSurface) {
    auto hit = engine::Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, 1}), 50);
    ASSERT_TRUE(hit.has_value());
    ASSERT_EQ(hit->collider, wall);
    // This overload receives the whole hit, so the missile knows which surface it strikes; the
    // overload with a point knows a place and no surface.
    m->StartMissile(*hit);
  } else {
    m->StartMissile(Vector3(0, 0, 10));
  }
  FlyUntilArrived(m);
  // Long enough for the effect and its marks, which appear 0.1 s after the arrival.
  RunFor(0.15);
  // Nearby marks carry one of two names, so both are added up. The struck wall is left out when it
  // bears the main decal, which leaves the crate; a launch at a point marks the wall and the crate
  // alike.
  EXPECT_EQ(Named("misil_extra_decal_0").size() + Named("misil_extra_decal_1").size(),
            static_cast<size_t>(c.nearbyMarks));
  engine::GameObject* decal = nullptr;
  for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
    if (r->gameObject()->name() == "decal") decal = r->gameObject();
  ASSERT_NE(decal, nullptr) << "the explosion template's decal object";
  const engine::Mesh* mesh = decal->GetComponent<engine::MeshFilter>()->mesh();
  // A mark that has been laid is a quad of four vertices on the struck surface; in the other cases
  // the decal object has no such mesh.
  EXPECT_EQ(mesh && mesh->vertexCount() == 4, c.struckMark);
  // The projector stays on the decal object just when no mark of either kind was laid, as with the
  // wall on layer 13.
  EXPECT_EQ(decal->GetComponent<DecalProjector>() == nullptr, c.struckMark || c.nearbyMarks > 0)
      << "the package's component goes once the marks are laid";
}

const MarkCase kMarkCases[] = {
    {"SurfaceOnAMarkLayer", true, 0, true, 1},
    {"SurfaceOutsideTheMarkLayers", true, 13, false, 0},
    {"PointMarksOnlyTheBoxesAround", false, 0, false, 2},
};
INSTANTIATE_TEST_SUITE_P(Marks, MissileMarkTest, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- cancel and reuse ---

TEST_F(MissileTest, ALinkedGrenadeThatHasExplodedCancelsTheBlastAndFreesTheHudMarker) {
  TargettingScreen* targets = coverline::testing::MakeMarkerLayer("targets");
  auto* grenade = engine::GameObject::Create("grenade")->AddComponent<GrenadeController>();
  Step();
  grenade->Explode(0, true);
  Step();
  ASSERT_TRUE(grenade->IsExploded());
  // The grenade's own blast started its small wave; this effect draws no frames here, so the
  // wave stands until the test clears it.
  EXPECT_TRUE(filter->isShockWaving);
  // Cleared so that a wave seen at the end could come from the missile alone.
  filter->isShockWaving = false;
  bulletTrailMisil* m = Missile();
  m->affectPlayer = true;
  m->HasTargetMark = true;
  m->grenadelinked = grenade;
  // The player stands right at the target, where a blast that was not cancelled would surely hurt.
  player->transform()->setPosition({0, 0, 10});
  m->StartMissile(Vector3(0, 0, 10));
  // The marker is taken at launch even though the grenade has already exploded; the cancel is
  // decided later, so it has to hand the marker back itself.
  ASSERT_TRUE(targets->IsMarked(m->gameObject()));
  FlyUntilArrived(m);
  RunFor(0.5);
  EXPECT_FALSE(filter->isShockWaving);
  EXPECT_EQ(Hurt(), 0);
  EXPECT_EQ(Explosions(), 0);
  EXPECT_TRUE(m->gameObject()->activeSelf()) << "stays where it arrived";
  EXPECT_FALSE(targets->IsMarked(m->gameObject())) << "the marker pool gets it back";
}

TEST_F(MissileTest, AReusedMissileFliesAndExplodesAgain) {
  bulletTrailMisil* m = Missile();
  m->StartMissile(Vector3(0, 0, 10));
  FlyUntilArrived(m);
  RunFor(0.3);
  ASSERT_FALSE(m->gameObject()->activeSelf());
  // Its owner takes it back to the muzzle for the next shot.
  m->gameObject()->SetActive(true);
  m->transform()->SetPositionAndRotation({0, 0, 0}, {});
  // The opposite direction makes sure that the second flight uses its new target; landing below z
  // = -9 cannot be a leftover of the first.
  m->StartMissile(Vector3(0, 0, -10));
  // The launch has to clear the flag of the first arrival, or the flight would count as finished
  // before it began.
  EXPECT_FALSE(m->stop);
  FlyUntilArrived(m);
  EXPECT_LT(m->transform()->position().z, -9);
  RunFor(0.3);
  // The effect of the first blast is still in the scene, so the two explosions add up.
  EXPECT_EQ(Explosions(), 2);
  EXPECT_FALSE(m->gameObject()->activeSelf());
}

}  // namespace
