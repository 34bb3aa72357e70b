// Grenades: the flight prediction over level pieces (open air, ground, a wall, the first five
// points, the bounce limit, the launch speed), the soldier's and the player's flight times and
// fuses, the aimed point's error, the fuse and its blinking, the throw through frames (flight,
// landing, the shown prediction, a carrier, a paused mission, refused throws, exploding on the
// first hit), the explosion happening once, the own blast of a grenade without a behaviour, and
// the HUD's grenade indicator.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/tests/grenade_test_support.h"
#include "core/curver.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "ui/alarmsignui.h"
#include "ui/in_game_hud.h"

namespace {

using coverline::testing::Box;
using coverline::testing::GrenadeTest;
using engine::Vector3;
using Flight = GrenadeController::Flight;

// --- the prediction ---

struct PredictionCase {
  const char* name;
  void (*level)();  // builds the colliders
  Vector3 start, target;
  // Half of this is added to the y of the unit direction to the target, so a lift of 5 turns (0,
  // 0, 1) into (0, 2.5, 1).
  float lift;
  int maxBounces;
  size_t points;  // 0: fewer than 101
  int bounces;
  // Expected launch speed: 0.3 for each metre to the target plus 4, and at least 6. So 10 m gives
  // 7 and 20 m gives 10, while 5 m would give 5.5 and is raised to 6.
  float speed;
  void (*check)(const std::vector<Vector3>&, const Flight&);
};

const float kGroundSpeed = 0.3f * std::sqrt(101.0f) + 4;  // from (0, 1, 0) to (0, 0, 10)

// The box is 1 m high and centred at -0.5, so its top face is y = 0.
void Ground() {
  Box({0, -0.5f, 0}, {200, 1, 200});
}

class PredictionTest : public GrenadeTest, public ::testing::WithParamInterface<PredictionCase> {};

TEST_P(PredictionTest, PredictsOnePointPerStepBouncingFromTheSixth) {
  const PredictionCase& c = GetParam();
  if (c.level) c.level();
  std::vector<Vector3> points;
  const Flight f = GrenadeController::PredictFlight(
      c.start, c.target, c.lift, engine::LayerMask::Everything(), c.maxBounces, points);
  if (c.points)
    EXPECT_EQ(points.size(), c.points);
  else
    EXPECT_LT(points.size(), 101u);
  EXPECT_EQ(f.bounces, c.bounces);
  EXPECT_FLOAT_EQ(f.speed, c.speed);
  // The first point is one step of the launch along the lifted direction, less the fall.
  const Vector3 dir = (c.target - c.start).normalized() + Vector3(0, 0.5f * c.lift, 0);
  // 0.05 s is the time step and 0.0025 its square. In the first case below the direction is (0,
  // 2.5, 1) and the speed 7, so the point is (0, 1 + 0.875 - 0.01225, 0.35). The lifted direction
  // is not normalised again, so more lift also means a faster launch.
  const Vector3 first = c.start + dir * c.speed * 0.05f - Vector3(0, 0.5f * 9.8f * 0.0025f, 0);
  ASSERT_FALSE(points.empty());
  EXPECT_LT(Vector3::Distance(points[0], first), 1e-4f);
  if (c.check) c.check(points, f);
}

const PredictionCase kPredictionCases[] = {
    {"OpenAirFliesTheWhole101Points",
     nullptr,
     {0, 1, 0},
     {0, 1, 10},
     5,
     2,
     101,
     0,
     7,
     [](const std::vector<Vector3>& p, const Flight& f) {
       EXPECT_EQ(f.lastArcStart, Vector3(0, 1, 0));
       // 101 steps are 5.05 s: the launch alone would raise it 17.5 x 5.05, about 88 m, and
       // gravity takes back about 125 m, which leaves it near y = -36.
       EXPECT_LT(p.back().y, -30) << "nothing stops the fall";
     }},
    {"ANearTargetIsThrownAtTheLeastSpeed", nullptr, {0, 1, 0}, {0, 1, 5}, 5, 2, 101, 0, 6, nullptr},
    {"AFarTargetIsThrownFaster", nullptr, {0, 1, 0}, {0, 1, 20}, 5, 2, 101, 0, 10, nullptr},
    {"FlatGroundEndsAtTheSecondBounce",
     Ground,
     {0, 1, 0},
     {0, 0, 10},
     2,
     2,
     0,
     2,
     kGroundSpeed,
     [](const std::vector<Vector3>& p, const Flight& f) {
       EXPECT_NEAR(f.lastArcStart.y, 0, 1e-3f) << "the last arc starts on the ground";
       EXPECT_LT(p.back().y, 0.5f);
     }},
    {"OneBounceAllowedEndsAtTheFirst",
     Ground,
     {0, 1, 0},
     {0, 0, 10},
     2,
     1,
     0,
     1,
     kGroundSpeed,
     nullptr},
    {"AWallInTheFirstFivePointsIsFlownThrough",
     [] {
       // The wall spans z 0.7 to 0.9 and the grenade moves 7 x 0.05 = 0.35 m a step, so it is
       // crossed by the third point, at z 1.05. Hits count only from the sixth point on, hence no
       // bounce and a full list.
       Box({0, 1, 0.8f}, {4, 4, 0.2f});
     },
     {0, 1, 0},
     {0, 1, 10},
     0,
     2,
     101,
     0,
     7,
     nullptr},
    {"AWallSendsItBackOnTheReflectedStepAtFourFifthsOfTheSpeed",
     [] {
       // The near face is at z = 5. At 0.35 m a step the fourteenth point is at 4.9 and the
       // fifteenth would be at 5.25, so this hit comes well after the first five points.
       Box({0, 0, 5.1f}, {20, 60, 0.2f});
     },
     {0, 1, 0},
     {0, 1, 10},
     0,
     2,
     101,
     1,
     7,
     [](const std::vector<Vector3>& p, const Flight& f) {
       EXPECT_NEAR(f.lastArcStart.z, 5, 1e-3f);
       // Some point starts the new arc from the wall along the step before it, reflected off
       // the wall (not normalised), at 0.8 of the launch speed.
       bool found = false;
       // The index of the bounce is not known here, so each run of three neighbouring points is
       // tried: the step between the first two, with its z turned round, must lead from
       // lastArcStart to the third. The factor is 7 x 0.8 x 0.05 = 0.28.
       for (size_t j = 1; j + 1 < p.size() && !found; ++j) {
         const Vector3 s = p[j] - p[j - 1];
         const Vector3 next = f.lastArcStart + Vector3(s.x, s.y, -s.z) * (7 * 0.8f * 0.05f) -
                              Vector3(0, 0.5f * 9.8f * 0.0025f, 0);
         found = Vector3::Distance(p[j + 1], next) < 1e-3f;
       }
       EXPECT_TRUE(found);
       for (const Vector3& q : p) EXPECT_LT(q.z, 5);
       // At a step's length times 5.6 it drifts back slowly: some 8 m in the 4 s left.
       EXPECT_LT(p.back().z, 0);
       EXPECT_GT(p.back().z, -6);
     }},
};
INSTANTIATE_TEST_SUITE_P(Grenade, PredictionTest, ::testing::ValuesIn(kPredictionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrenadeTest, WithoutErrorTheAimIsExactAndWithItStaysInItsBox) {
  GrenadeController* g = Grenade({0, 1, 20});
  g->CalculoTrayectoria({1, 0, 2});
  EXPECT_EQ(g->TargetPosition, Vector3(1, 0, 2));
  g->TargetErrorRange = Vector3(1, 0, 2);
  bool moved = false;
  for (int i = 0; i < 50; ++i) {
    // CalculoTrayectoria leaves its varied lift in alturaParabola, as the flight time cases check,
    // so it is put back to give every try the same start.
    g->alturaParabola = 5;
    g->CalculoTrayectoria({1, 0, 2});
    const Vector3 e = g->TargetPosition - Vector3(1, 0, 2);
    EXPECT_LE(std::fabs(e.x), 1);
    EXPECT_EQ(e.y, 0);
    EXPECT_LE(std::fabs(e.z), 2);
    // The bounds above would also hold for an aim that never moves, so at least one of the 50
    // tries must show an x error.
    moved = moved || e.x != 0;
  }
  EXPECT_TRUE(moved);
}

// --- flight times and fuses ---

struct FlightTimeCase {
  const char* name;
  bool player;
  float slowMultiplier, reaction;
  float time, fuse;
  float liftMin, liftMax;
};

class FlightTimeTest : public GrenadeTest, public ::testing::WithParamInterface<FlightTimeCase> {};

TEST_P(FlightTimeTest, FliesItsPointsAtTheThrowersPace) {
  const FlightTimeCase& c = GetParam();
  MissionTempData::EnemiesGrenadesSlowTimeMultiplier = c.slowMultiplier;
  TeamFactor::TeamFactorGrenadeReaction = c.reaction;
  GrenadeController* g = Grenade({0, 1, 20});
  g->offset_alturaParabola = 1;
  if (c.player)
    g->CalculoTrayectoriaPlayer({0, 0, 0}, 2, 3);
  else
    g->CalculoTrayectoria({0, 0, 0});
  ASSERT_EQ(g->trajectory_points.size(), 101u);  // no collider: the whole list
  // Points times seconds a point: 101 x 0.08 = 8.08 for a soldier, times 1.2 for the slow team =
  // 9.696, or times 2 for slowed grenades = 16.16. The player's pace is 0.06, which gives 6.06;
  // neither factor touches it, though its row sets both.
  EXPECT_NEAR(g->TimeParabole, c.time, 1e-4f);
  EXPECT_NEAR(g->tiempoToExplode, c.fuse, 1e-4f);
  // A soldier's lift is 6, varied by a factor between 0.95 and 1.1, so 5.7 to 6.6. The player's is
  // the 2 passed in, unvaried, hence its equal bounds.
  EXPECT_GE(g->alturaParabola, c.liftMin);
  EXPECT_LE(g->alturaParabola, c.liftMax);
  EXPECT_EQ(LogContains("Bombona DistanceToTarget: 10"), !c.player);
}

const FlightTimeCase kFlightTimeCases[] = {
    {"SoldierAtFactorOne", false, 1, 1, 8.08f, 10, 6 * 0.95f, 6 * 1.1f},
    {"SoldierAgainstASlowReactingTeam", false, 1, 1.2f, 9.696f, 18, 6 * 0.95f, 6 * 1.1f},
    {"SoldierInSlowedGrenades", false, 2, 1, 16.16f, 10, 6 * 0.95f, 6 * 1.1f},
    {"PlayerTakesItsOwnLiftAndFuse", true, 2, 1.2f, 6.06f, 3, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(Grenade, FlightTimeTest, ::testing::ValuesIn(kFlightTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrenadeTest, WithoutAMissionAThrownGrenadePredictsNothingAndLandsAtOnce) {
  // The grenade can reach the mission through the static instance and through its own reference,
  // so both are cleared before the throw.
  SceneController::_instance = nullptr;
  GrenadeController* g = Grenade({0, 1, 20});
  g->myscenecontroller = {};
  g->DrawTrajectory = false;
  g->Launching(Vector3(0, 0, 0));
  EXPECT_TRUE(g->trajectory_points.empty());
  EXPECT_TRUE(mission->grenadesActivas.empty());
  Step();
  EXPECT_FALSE(g->isLaunching) << "the flight ends at its first frame";
  EXPECT_EQ(g->transform()->position(), Vector3(0, 1, 20));
}

// --- fuse and blinking ---

TEST(GrenadeBlink, TheIntervalShortensAsTheFuseRunsOut) {
  // r is the burnt share of the fuse: 5 s of 10 is 0.5. The rows sit on and beside the changes, so
  // a moved limit or a < swapped for <= shows up here.
  const struct {
    float r, interval;
  } rows[] = {{-0.1f, 0.25f}, {0, 0.25f},     {0.1f, 0.5f},   {0.49f, 0.5f},
              {0.5f, 0.25f},  {0.74f, 0.25f}, {0.75f, 0.05f}, {0.76f, 0.1f},
              {0.89f, 0.1f},  {0.9f, 0.05f},  {0.99f, 0.05f}};
  for (const auto& row : rows)
    EXPECT_FLOAT_EQ(GrenadeController::BlinkInterval(row.r), row.interval) << "r " << row.r;
}

TEST_F(GrenadeTest, ATenSecondFuseBlinksFasterAndExplodesAtItsEnd) {
  GrenadeController* g = Grenade({0, 1, 20});
  g->Activation();
  engine::Renderer* light = g->grenadeAdd_renderer.get();
  const double start = engine::Time::time();
  bool was = light->enabled();
  double last = start;
  struct Toggle {
    double at, gap;
  };
  std::vector<Toggle> toggles;
  // The 11 s limit ends the loop if the fuse never fires; the time check after it then fails.
  while (!g->IsExploded() && engine::Time::time() - start < 11) {
    Step();
    if (light->enabled() != was) {
      was = light->enabled();
      const double now = engine::Time::time() - start;
      // Both times are relative to start, so the gap is the time since the previous toggle, or
      // since Activation for the first one, which the checks below leave out.
      toggles.push_back({now, now - (last - start)});
      last = engine::Time::time();
    }
  }
  EXPECT_NEAR(engine::Time::time() - start, 10, 1.5 * frameTime());
  const double frame = frameTime();
  int counted[4] = {0, 0, 0, 0};
  for (size_t i = 1; i < toggles.size(); ++i) {
    const Toggle& t = toggles[i];
    const double since = t.at - t.gap;  // when the interval started
    // The pace is fixed when an interval starts, not when it ends: a toggle at 5.2 s with a gap of
    // 0.5 started at 4.7, so 0.5 is right although faster blinking begins at 5.
    const double expected = since < 5 - frame     ? 0.5
                            : since < 7.5 - frame ? 0.25
                            : since < 9 - frame   ? 0.1
                                                  : 0.05;
    if (std::fabs(since - 5) < 2 * frame || std::fabs(since - 7.5) < 2 * frame ||
        std::fabs(since - 9) < 2 * frame)
      continue;  // an interval chosen at the change
    // A toggle is only seen on a frame, so a gap may run from the bare interval to about two
    // frames more.
    EXPECT_NEAR(t.gap, expected + frame, 1.01 * frame) << "toggle at " << t.at;
    ++counted[expected == 0.5 ? 0 : expected == 0.25 ? 1 : expected == 0.1 ? 2 : 3];
  }
  // Intervals near a change are skipped, so each of the four paces must still have been checked at
  // least three times.
  for (int n : counted) EXPECT_GT(n, 2);
  EXPECT_TRUE(mission->grenadesActivas.empty());
}

// --- the throw ---

TEST_F(GrenadeTest, AThrownGrenadeShowsItsPathThenFliesAndStaysWhereItLands) {
  GrenadeController* g = Grenade({0, 1, 20});
  g->GetComponent<GrenadeExplosion>()->radioExpansion = 0;
  g->Activation();
  g->Launching();  // at the player, at the origin
  const size_t n = g->trajectory_points.size();
  ASSERT_EQ(n, 101u);
  EXPECT_EQ(g->trayectorypoinsrenderers.size(), n);
  for (size_t i : {size_t{0}, n / 2, n - 1}) {
    engine::Renderer* dot = g->trayectorypoinsrenderers[i].get();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->enabled());
    EXPECT_EQ(dot->transform()->position(), g->trajectory_points[i]);
  }
  EXPECT_FALSE(g->isLaunching) << "the path shows for 0.2 s first";
  RunGameTime(0.2);
  Step();
  EXPECT_TRUE(g->isLaunching);
  for (const auto& dot : g->trayectorypoinsrenderers) EXPECT_FALSE(dot) << "the dots are gone";
  EXPECT_FLOAT_EQ(g->TimeParabole, 8.08f);
  RunGameTime(4);
  // The flown share of the flight, from 0 to 1, which Curver turns into a point of the path.
  const float t = g->counterParabola / g->TimeParabole;
  EXPECT_LT(
      Vector3::Distance(g->transform()->position(), Curver::GetPointAt(g->trajectory_points, t)),
      0.5f);
  // 4 + 4.2 s is past the 8.08 s flight and short of the 10 s fuse. The next second makes 9.2 s,
  // with the grenade at rest and whole, and the last 1.2 s makes 10.4, past the fuse.
  RunGameTime(4.2);
  EXPECT_FALSE(g->isLaunching);
  const Vector3 landed = g->transform()->position();
  RunGameTime(1);
  EXPECT_EQ(g->transform()->position(), landed);
  EXPECT_FALSE(g->IsExploded()) << "the fuse restarted with the throw";
  RunGameTime(1.2);
  EXPECT_TRUE(g->IsExploded());
}

TEST_F(GrenadeTest, ExplodingOnTheFirstHitGoesOff002SecondsAfterTheFlight) {
  Ground();
  GrenadeController* g = Grenade({0, 1, 10});
  g->explodeOnFirstHit = true;
  g->DrawTrajectory = false;
  g->ColliderHit = engine::LayerMask::Everything();
  g->Activation();
  // With no path to show, the flight must be under way when this returns: the loop below would
  // otherwise end at once and time the landing too early.
  g->Launching(Vector3(0, 0, 0));
  while (g->isLaunching) Step();
  const double landed = engine::Time::time();
  while (!g->IsExploded() && engine::Time::time() - landed < 1) Step();
  EXPECT_GE(engine::Time::time() - landed, 0.02 - 1e-6);
  EXPECT_LE(engine::Time::time() - landed, 0.02 + frameTime());
  EXPECT_LT(g->counterDown, g->tiempoToExplode) << "with fuse time left";
}

TEST_F(GrenadeTest, ACarriersMotionCarriesTheFlight) {
  engine::GameObject* jeep = engine::GameObject::Create("jeep");
  GrenadeController* g = Grenade({0, 1, 20});
  g->DrawTrajectory = false;
  g->Activation();
  g->Launching(jeep->transform());
  EXPECT_EQ(g->transform()->parent(), jeep->transform());
  RunGameTime(1);
  // The jeep starts at the origin and never turns, so the move adds exactly 5 m in x to the path's
  // point. The step lets the grenade place itself before its position and counter are compared.
  jeep->transform()->setPosition({5, 0, 0});
  Step();
  const float t = g->counterParabola / g->TimeParabole;
  EXPECT_LT(Vector3::Distance(g->transform()->position(),
                              Curver::GetPointAt(g->trajectory_points, t) + Vector3(5, 0, 0)),
            1e-3f);
}

TEST_F(GrenadeTest, APausedMissionFreezesFlightFuseAndBlinking) {
  GrenadeController* g = Grenade({0, 1, 20});
  g->DrawTrajectory = false;
  g->Activation();
  g->Launching();
  RunGameTime(1);
  // Only the mission is paused. The grenade takes the flag over during its own frames, which is
  // why a step follows the release before its isPaused is read.
  mission->isPaused = true;
  const Vector3 at = g->transform()->position();
  const float fuse = g->counterDown;
  const bool lit = g->grenadeAdd_renderer->enabled();
  RunGameTime(1);
  EXPECT_TRUE(g->isPaused);
  EXPECT_EQ(g->transform()->position(), at);
  EXPECT_EQ(g->counterDown, fuse);
  EXPECT_EQ(g->grenadeAdd_renderer->enabled(), lit);
  mission->isPaused = false;
  Step();
  EXPECT_FALSE(g->isPaused);
  EXPECT_GT(g->counterDown, fuse);
}

TEST_F(GrenadeTest, AThrowWhileOneIsPreparedOrFlyingIsRefused) {
  GrenadeController* g = Grenade({0, 1, 20});
  g->Activation();
  g->Launching();
  const Vector3 spin = g->RotationGrenade;
  g->Launching(Vector3(9, 9, 9));  // while prepared
  EXPECT_EQ(g->RotationGrenade, spin);
  RunGameTime(0.3);
  ASSERT_TRUE(g->isLaunching);
  g->Launching(Vector3(9, 9, 9));  // while flying: refused, and so is every later throw
  EXPECT_TRUE(g->actionlauch);
  while (g->isLaunching) Step();
  g->Launching(Vector3(9, 9, 9));
  Step();
  EXPECT_FALSE(g->isLaunching);
}

TEST_F(GrenadeTest, ThePlayersAimShowsThePathAndItsThrowFliesIt) {
  GrenadeController* g = Grenade({0, 1, 0});
  g->Activation();
  g->UpdateTargetandShow({0, 0, 10}, 2, 3);
  ASSERT_EQ(g->trajectory_points.size(), 101u);
  EXPECT_FLOAT_EQ(g->TimeParabole, 6.06f);
  EXPECT_EQ(g->trayectorypoinsrenderers.size(), 101u);
  // A second aim moves the existing dots to the new path, so repeated aiming does not pile up
  // objects.
  g->UpdateTargetandShow({0, 0, 12}, 2, 3);
  EXPECT_EQ(g->trayectorypoinsrenderers.size(), 101u) << "the dots are reused";
  EXPECT_EQ(g->trayectorypoinsrenderers[3]->transform()->position(), g->trajectory_points[3]);
  g->HideTrayectoria();
  g->HideTrayectoria();  // the destroyed dots are skipped
  g->LaunchingFromPlayer(nullptr, {});
  EXPECT_TRUE(g->isLaunching);
  // The 3 s fuse is shorter than the 6.06 s flight, so the grenade goes off in the air about half
  // way.
  RunGameTime(3);
  EXPECT_TRUE(g->IsExploded()) << "the player's 3 s fuse";
}

// --- explosion ---

TEST_F(GrenadeTest, AGrenadeExplodesOnceAfterTheDelayOfThePlayersShot) {
  GrenadeController* g = Grenade({0, 0, 30});
  g->Activation();
  int calls = 0;
  g->OnExplode_Callback = [&calls] { ++calls; };
  ASSERT_EQ(mission->grenadesActivas.size(), 1u);
  // The delay is 0.1 s for each of the 30 m, so 3 s, with checks at 2.9 and 3.05 s. The player's
  // part is recorded at once, ahead of the blast.
  g->Explode(30 * 0.1f, true);
  EXPECT_TRUE(g->ExplodedByPlayer());
  RunGameTime(2.9);
  EXPECT_FALSE(g->IsExploded());
  RunGameTime(0.15);
  EXPECT_TRUE(g->IsExploded());
  EXPECT_FALSE(g->IsActive());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(MissionTempData::num_granadas_enemigas_acertadas, 1);
  EXPECT_TRUE(mission->grenadesActivas.empty());
  // Both ways of exploding are tried again on a spent grenade; the callback count must stay at 1.
  g->Explode(0, false);
  g->ExplosionNow();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Waving());
}

TEST_F(GrenadeTest, AGrenadeWithoutABehaviourRunsItsOwnSmallBlast) {
  // The second argument leaves out the explosion behaviour, so ExplosionNow uses the grenade's own
  // blast. At 1.5 m from the player it still costs the full 30.
  GrenadeController* g = Grenade({0, 0, 1.5f}, true);
  g->DamageExplosion = 30;
  g->Activation();
  g->ExplosionNow();
  EXPECT_FLOAT_EQ(LifeLost(), 30);
  EXPECT_TRUE(Waving());
  EXPECT_FLOAT_EQ(WaveTime(), 1) << "the own blast's small wave";
  EXPECT_NEAR(filter->maxRadiusWave, 1.8f, 0.01f);
  EXPECT_TRUE(NearWave());
  EXPECT_TRUE(mission->grenadesActivas.empty());
  EXPECT_FALSE(LogContains("distanceToPlayer")) << "the own blast logs no distance";
  // The object outlives its blast briefly and is switched off between 0.2 and 0.35 s after it.
  RunGameTime(0.2);
  EXPECT_TRUE(g->gameObject()->activeSelf());
  RunGameTime(0.15);
  EXPECT_FALSE(g->gameObject()->activeSelf());
}

// --- the HUD's grenade indicator ---

TEST_F(GrenadeTest, AFlyingGrenadeHasOneIndicatorUntilItExplodes) {
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/HUD/AlarmSigns");
  ASSERT_TRUE(tmpl);
  engine::GameObject* hudGo = engine::GameObject::Create("HUD");
  hudGo->SetActive(false);
  auto* hud = hudGo->AddComponent<InGameHUD>();
  auto* signs = engine::Instantiate(tmpl->root())->GetComponent<alarmsignuiController>();
  hud->GrenadesSign_Controller = signs;
  mission->Hud = hud;
  Step();
  GrenadeController* g = Grenade({0, 1, 20});
  g->Activation();
  g->Launching();
  EXPECT_TRUE(signs->alarmsigns_list.empty()) << "not while the path shows";
  RunGameTime(0.25);
  ASSERT_EQ(signs->alarmsigns_list.size(), 1u);
  alarmsignui* sign = signs->alarmsigns_list[0].get();
  EXPECT_EQ(sign->grenadelinked.get(), g);
  EXPECT_TRUE(sign->gameObject()->activeSelf());
  signs->newAlarm(g);
  EXPECT_EQ(signs->alarmsigns_list.size(), 1u);
  g->ExplosionNow();
  // The sign is hidden rather than destroyed, so the pointer taken above can still be read after
  // this step.
  Step();
  EXPECT_TRUE(signs->alarmsigns_list.empty());
  EXPECT_FALSE(sign->gameObject()->activeSelf());
}

TEST(GrenadeSign, PlacedLikeASoldiersButDimmedByItsLightAndFadingFurtherOut) {
  constexpr float w = 1000, h = 500;
  const struct {
    const char* name;
    Vector3 at;
    // k is the grenade's light, 1 when lit and 0.4 when dark; it dims the sign but not its arrow.
    // The dimming grows with the distance from the centre: 0.3 away a dark sign has 0.68, far out
    // 0.4.
    float k, alpha, arrowAlpha, angle;
  } rows[] = {
      {"far right, lit", {2, 0.5f, 1}, 1, 1, 1, 0},
      {"far right, dark", {2, 0.5f, 1}, 0.4f, 0.4f, 1, 0},
      {"at 0.3, lit", {0.8f, 0.5f, 1}, 1, 1, 1, 0},
      {"at 0.3, dark", {0.8f, 0.5f, 1}, 0.4f, 0.68f, 1, 0},
      {"at 0.1", {0.5f, 0.6f, 1}, 1, 0.3f, 0, 0},
      {"centre", {0.5f, 0.5f, 1}, 1, 0, 0, 180},
  };
  for (const auto& r : rows) {
    const alarmsignui::Placement p = alarmsignui::PlaceGrenade(r.at, w, h, r.k);
    EXPECT_NEAR(p.alpha, r.alpha, 1e-4f) << r.name;
    EXPECT_NEAR(p.arrowAlpha, r.arrowAlpha, 1e-4f) << r.name;
    if (std::string(r.name) != "at 0.1") EXPECT_NEAR(p.arrowAngle, r.angle, 1e-3f) << r.name;
  }
  // Above the centre, the arrow is measured from a point right of it.
  const alarmsignui::Placement up = alarmsignui::PlaceGrenade({0.5f, 1, 1}, w, h, 1);
  // That point is 0.05 of the width to the right: seen from it the grenade lies at (-50, 125), an
  // angle of about 111.8 degrees. The exact centre lies at (-50, 0) from it, which gives the 180
  // in the last row.
  EXPECT_NEAR(up.arrowAngle, std::atan2(0.25f * h, -0.05f * w) * 180 / 3.14159265f, 1e-3f);
}

}  // namespace
