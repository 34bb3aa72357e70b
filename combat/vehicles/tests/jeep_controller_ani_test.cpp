// The enemy vehicle on its own: paths it refuses, activation after the lag of unpaused time, the
// clock in step with the player's vehicle and its head start, the start beside the player and
// its pace, stopping (convoy, dead driver, end of an open path), destruction by deaths or by a
// broken part and its steps and counters, the wheels on the ground, the boat on the water and
// the helicopter's sections.

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "platform/water/water_surface.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Drives a JeepControllerAni built from bare objects, with no mission scene loaded, and checks its
// clock, pose, riders and destruction against numbers worked out by hand. A test lays a node path,
// calls Vehicle, which wires the controller and runs one frame, then seats riders if it needs them
// and activates the vehicle. Progress is read from runningTimeCar, whose share of TimeCarPath is
// the share of the path ridden. Deaths and a stop of the vehicle ahead are brought about by
// setting fields directly.
enum class Kind { ground, boat, helicopter };

// Ground puts its boxes on this layer and Vehicle aims layerGround at it; if the two differed, the
// wheel probes would not find the ground.
constexpr int kGroundLayer = 10;

// The members are public because the lambdas in the BadPathCase values call Path and Road on the
// fixture from outside the class.
class JeepTest : public coverline::testing::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    // The counters are static, so without the reset the exact counts in the destruction tests
    // would depend on which tests ran before.
    MissionTempData::resetValues();
    paths_ = GameObject::Create("JeepPaths");
  }

  static Transform* Child(Transform* parent, const std::string& name, Vector3 local = {}) {
    Transform* t = GameObject::Create(name)->transform();
    t->SetParent(parent, false);
    t->setLocalPosition(local);
    return t;
  }

  // "JeepPaths/<name>" with a node at each point.
  std::vector<JeepPosData*> Path(const std::string& name, const std::vector<Vector3>& points) {
    Transform* path = Child(paths_->transform(), name);
    std::vector<JeepPosData*> nodes;
    for (size_t i = 0; i < points.size(); ++i) {
      // The path object and its parent sit at the origin, so these local points are world points
      // as well.
      Transform* n = Child(path, "n" + std::to_string(i), points[i]);
      nodes.push_back(n->gameObject()->AddComponent<JeepPosData>());
    }
    return nodes;
  }

  // A straight road along +z, `length` long, in `steps` sections.
  std::vector<JeepPosData*> Road(const std::string& name, float length = 40, int steps = 4) {
    // A road of n sections needs n + 1 nodes: the default one has them at z = 0, 10, 20, 30 and
    // 40.
    std::vector<Vector3> points;
    for (int i = 0; i <= steps; ++i)
      points.emplace_back(0, 0, length * static_cast<float>(i) / static_cast<float>(steps));
    return Path(name, points);
  }

  // A vehicle of the kind on `path`: its root with the body, four wheels (each with a spinning
  // part) and their probe anchors, an exit point and one damageable part. Started by one frame.
  JeepControllerAni* Vehicle(const std::string& path, Kind kind, float time,
                             const std::function<void(JeepControllerAni&)>& setup = {}) {
    // The name matters: JeepPrevioConvoy refers to a vehicle by it, and the log checks expect
    // "vehicle_road".
    GameObject* go = GameObject::Create("vehicle_" + path);
    auto* j = go->AddComponent<JeepControllerAni>();
    j->jeepPath = path;
    j->TimeCarPath = time;
    j->isBoat = kind == Kind::boat;
    j->isHelicopter = kind == Kind::helicopter;
    Transform* root = Child(go->transform(), "JeepRoot");
    j->JeepRoot = root;
    j->rootJeep = root->gameObject();
    Transform* body = Child(root, "body");
    j->bodyCar = body;
    // Holds references to the controller's own fields, so the loop below fills in those fields and
    // not copies of them.
    struct W {
      engine::Ref<Transform>& anchor;
      engine::Ref<Transform>& wheel;
      Vector3 at;
    };
    for (W w : {W{j->ruedaDD_root, j->ruedaDD, {1, 0, 1.5f}},
                W{j->ruedaDI_root, j->ruedaDI, {-1, 0, 1.5f}},
                W{j->ruedaTD_root, j->ruedaTD, {1, 0, -1.5f}},
                W{j->ruedaTI_root, j->ruedaTI, {-1, 0, -1.5f}}}) {
      // Anchor and wheel are siblings at the same spot, so the wheel can move with the ground
      // while the anchor stays as the place to probe from.
      w.anchor = Child(root, "anchor", w.at);
      w.wheel = Child(root, "wheel", w.at);
      Child(w.wheel.get(), "spin");
    }
    j->posicion_bajada_conductor = Child(root, "exit", {-2, 0, 0});
    Transform* hull = Child(body, "hull", {0, 1, 0});
    hull->gameObject()->AddComponent<engine::BoxCollider>()->setSize({2, 1, 4});
    auto* part = hull->gameObject()->AddComponent<DestructionSimple>();
    // The part starts with 10, so the blow of 50 in the broken-part test is sure to break it.
    part->actualDamage = 10;
    part->DesParentar = false;
    part->addRigidbodyOnDamaged = false;
    // The link goes both ways: a part that breaks takes its vehicle with it, and a vehicle that is
    // destroyed breaks the parts on its list.
    part->JeepLinked = j;
    j->mydestructionContainers.emplace_back(part);
    j->xplosionref = hull;
    j->layerGround = engine::LayerMask(1u << kGroundLayer);
    // The overrides go in before the first frame, so the vehicle starts up with them in place.
    // Whatever a test sets after Vehicle returns comes after that frame.
    if (setup) setup(*j);
    Step();
    return j;
  }

  // A soldier riding the vehicle, as its driver or a passenger.
  EnemyController* Rider(JeepControllerAni* j, bool driver) {
    GameObject* go = GameObject::Create(driver ? "driver" : "passenger");
    go->transform()->SetParent(j->JeepRoot.get(), false);
    auto* e = go->AddComponent<EnemyController>();
    e->isActivo = true;
    e->myjeep = j;
    e->JeepAction = driver ? "conductor" : "paquete1";
    // Set by hand, as no mission seats the soldier here; the open-path test expects the
    // passenger's flag to turn false on arrival.
    e->JeepEnMarcha = true;
    if (driver)
      j->conductor = e;
    else
      j->pasajeros.emplace_back(e);
    return e;
  }

  // Activates and runs until the ride begins (the activation routine's 0.15 s).
  void Ride(JeepControllerAni* j) {
    // Running 0.2 s leaves about 0.05 s of riding behind the activation, so clock checks that
    // follow need that much tolerance. ASSERT_TRUE needs a function returning void, and its
    // failure leaves this helper, not the calling test.
    j->Activar();
    RunFor(0.2);
    ASSERT_TRUE(j->isActivo);
  }

  // The surface lies at centre.y + size.y / 2: a box one metre high centred at -0.5 has its top at
  // 0.
  static GameObject* Ground(Vector3 centre, Vector3 size) {
    GameObject* g = GameObject::Create("ground");
    g->setLayer(kGroundLayer);
    g->transform()->setPosition(centre);
    g->AddComponent<engine::BoxCollider>()->setSize(size);
    return g;
  }

  GameObject* paths_ = nullptr;
};

// --- paths the vehicle cannot ride ---

struct BadPathCase {
  const char* name;
  // Builds the path for the case; left empty where there should be no path at all.
  std::function<void(JeepTest&)> level;
  // Goes into TimeCarPath, the seconds the whole path takes.
  float time;
  const char* logged;
};

// GoogleTest finds this function by argument lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const BadPathCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepBadPathTest : public JeepTest, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(JeepBadPathTest, IsLoggedAndLeavesTheVehicleInactive) {
  const BadPathCase& c = GetParam();
  // Calling an empty std::function throws, so the missing-path case has to skip the call.
  if (c.level) c.level(*this);
  JeepControllerAni* j = Vehicle("track", Kind::ground, c.time);
  j->Activar();
  // A second is far more than the 0.15 s an activation takes, so a late start would be caught too.
  RunFor(1);
  EXPECT_FALSE(j->isActivo);
  EXPECT_TRUE(LogContains(c.logged)) << c.logged;
  // A path without length or time invites a division by zero, and a NaN from it would show up
  // here.
  EXPECT_TRUE(std::isfinite(j->JeepRoot->position().x));
}

// Each case breaks one condition: the path exists, has two nodes, has a weighted length above zero
// and has a positive time. AllWeightsZero has 9 metres of road, but 5 x 0 + 4 x 0 leaves nothing
// to ride.
INSTANTIATE_TEST_SUITE_P(
    Paths, JeepBadPathTest,
    ::testing::Values(
        BadPathCase{"Missing", {}, 3, "no path 'JeepPaths/track'"},
        BadPathCase{"OneNode",
                    [](JeepTest& t) {
                      t.Path("track", {{0, 0, 0}});
                    },
                    3, "path 'JeepPaths/track' has fewer than two nodes"},
        BadPathCase{"AllInOnePlace",
                    [](JeepTest& t) {
                      t.Path("track", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
                    },
                    3, "path 'JeepPaths/track' has no length to ride"},
        BadPathCase{"AllWeightsZero",
                    [](JeepTest& t) {
                      for (JeepPosData* n : t.Path("track", {{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}))
                        n->ScaleSpeed = 0;
                    },
                    3, "path 'JeepPaths/track' has no length to ride"},
        BadPathCase{"NoPathTime", [](JeepTest& t) { t.Road("track"); }, 0,
                    "has no positive path time"}),
    [](const ::testing::TestParamInfo<BadPathCase>& i) { return std::string(i.param.name); });

// --- activation and the clock ---

TEST_F(JeepTest, TheRideStartsOnceTheLagOfUnpausedTimeHasPassed) {
  Road("road");
  JeepControllerAni* j =
      Vehicle("road", Kind::ground, 20, [](JeepControllerAni& v) { v.TimeCarLag = 0.5f; });
  GameObject* holder = GameObject::Create("mission");
  holder->SetActive(false);  // a bare controller, never started
  auto* mission = holder->AddComponent<SceneController>();
  j->mymissioncontroller = mission;
  Rider(j, true);
  // The vehicle's root stays hidden until Activar shows it, which it does at once, even while the
  // mission is paused and before the lag is counted.
  ASSERT_FALSE(j->rootJeep->activeSelf());
  mission->isPaused = true;
  j->Activar();
  EXPECT_TRUE(j->rootJeep->activeSelf());
  // Twice the lag, but paused throughout, so none of it may count.
  RunFor(1);
  EXPECT_FALSE(j->isActivo) << "paused time does not count";
  mission->isPaused = false;
  // 0.45 s of unpaused time is still short of the 0.5 s lag.
  RunFor(0.45);
  EXPECT_FALSE(j->isActivo);
  RunFor(0.6);  // more than 0.5 s counted (waits end on frames), then 0.05 s more
  EXPECT_TRUE(j->isActivo);
  // The wait runs until the count is above the lag, so it ends on 0.6 and not on 0.5.
  EXPECT_FLOAT_EQ(j->activationCounter, 0.6f);
  // The road is ridden at 40 m / 20 s = 2 m/s, so one metre allows for about half a second of
  // riding.
  EXPECT_LT(Vector3::Distance(j->JeepRoot->position(), Vector3(0, 0, 0)), 1.0f)
      << "near the start of its road";
}

struct StartClockCase {
  const char* name;
  float offset;
  // Put into the clock before Activar, so that a reset to zero can be told from a clock that was
  // simply never touched.
  float heldBefore;
  float expected;
};

void PrintTo(const StartClockCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepStartClockTest : public JeepTest, public ::testing::WithParamInterface<StartClockCase> {};

TEST_P(JeepStartClockTest, TheOffsetAddsToTheClockOnlyWhenPositive) {
  const StartClockCase& c = GetParam();
  Road("road");
  JeepControllerAni* j = Vehicle("road", Kind::ground, 20, [&c](JeepControllerAni& v) {
    v.TimeOffsetStart = c.offset;
    v.runningTimeCar = c.heldBefore;
  });
  j->Activar();
  // Read with no frame in between: Activar sets the clock at once and does not leave it to the
  // later steps of the activation.
  EXPECT_FLOAT_EQ(j->runningTimeCar, c.expected);
  EXPECT_TRUE(LogContains("Activar:vehicle_road  runningTimeCar:"));
}

// With 5 held before, an offset of 2 gives 7, while 0 and -1 both discard the 5 and start from 0.
INSTANTIATE_TEST_SUITE_P(Clock, JeepStartClockTest,
                         ::testing::Values(StartClockCase{"NoOffsetStartsAtZero", 0, 5, 0},
                                           StartClockCase{"PositiveOffsetAdds", 2, 5, 7},
                                           StartClockCase{"NegativeOffsetStartsAtZero", -1, 5, 0}),
                         [](const ::testing::TestParamInfo<StartClockCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(JeepTest, ALaterWaveStartsAheadOfThePlayersVehicleAndWorksItsLeadOff) {
  Road("road", 400, 8);
  auto* ride = GameObject::Create("PlayerRide")->AddComponent<VehiclePlayerPathSystem>();
  // The player's ride is not started in this test, so its clock stays at 3 and the expected start
  // can be worked out.
  ride->countertime = 3;
  JeepControllerAni* j = Vehicle("road", Kind::ground, 200, [](JeepControllerAni& v) {
    v.isSincronizedToPlayer = true;
    v.TimeOffsetStart = 1;
  });
  EnemyController* driver = Rider(j, true);
  // Belonging to a later wave is what gives the vehicle its lead; the next test leaves this field
  // alone and gets none.
  driver->OleadaAsignada = 1;
  j->Activar();
  // Shorter than the run in Ride, so that the clock is read as soon as the ride begins; the check
  // on it allows just 0.02 s.
  RunFor(0.15);
  ASSERT_TRUE(j->isActivo);
  EXPECT_TRUE(j->isboosterTime);
  const float start = j->runningTimeCar;
  // The player's 3, the offset of 1 and a lead of 4.5 make 8.5.
  EXPECT_NEAR(start, 3 + 1 + 4.5f, 0.02f);
  // The lead goes at half a second per second, over nine seconds.
  RunFor(8.9);
  EXPECT_TRUE(j->isboosterTime);
  EXPECT_NEAR(j->runningTimeCar - start, 0.5f * 8.9f, 0.05f);
  // 8.9 + 0.2 = 9.1 s is past the nine seconds. Half a second lost in each of them gives back 4.5,
  // the whole lead, and from then on the clock runs at its normal rate.
  RunFor(0.2);
  EXPECT_FALSE(j->isboosterTime);
  const float after = j->runningTimeCar;
  RunFor(1);
  EXPECT_NEAR(j->runningTimeCar - after, 1, 0.02f);
}

TEST_F(JeepTest, TheFirstTurnStartsLevelWithThePlayersVehicle) {
  Road("road", 400, 8);
  auto* ride = GameObject::Create("PlayerRide")->AddComponent<VehiclePlayerPathSystem>();
  ride->countertime = 6;
  JeepControllerAni* j = Vehicle("road", Kind::ground, 200, [](JeepControllerAni& v) {
    v.isSincronizedToPlayer = true;
    v.TimeOffsetStart = 0.5f;
  });
  Rider(j, true);
  Ride(j);
  EXPECT_FALSE(j->isboosterTime);
  // The player's 6 plus the offset of 0.5, with no lead added; the tolerance covers the short ride
  // inside Ride.
  EXPECT_NEAR(j->runningTimeCar, 6.5f, 0.1f);
}

struct PaceCase {
  const char* name;
  float playerZ;
  float clockRate;  // clock seconds per second
};

void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepPaceTest : public JeepTest, public ::testing::WithParamInterface<PaceCase> {};

// The vehicle starts level with the player, who is then moved far ahead or far behind; the clock
// has to run at double or half rate to close the gap.
TEST_P(JeepPaceTest, KeepsPaceWithThePlayer) {
  const PaceCase& c = GetParam();
  Road("road", 400, 8);
  // 400 s for 400 m makes one clock second a metre of road, so the player's z and the clock can be
  // compared directly.
  JeepControllerAni* j = Vehicle("road", Kind::ground, 400, [](JeepControllerAni& v) {
    v.isSincronizedToPlayerPos = true;
    // Nobody rides this vehicle, so destruction by the riders' deaths is switched off.
    v.JeepExplodeOnDieEnemies = false;
  });
  GameObject* holder = GameObject::Create("mission");
  holder->SetActive(false);
  auto* mission = holder->AddComponent<SceneController>();
  // Added to the inactive holder, so the player is not started either and stays where the test
  // puts it.
  auto* player = holder->AddComponent<PlayerControl>();
  player->transform()->setPosition({3, 0, 100});
  mission->myplayercontrol = player;
  j->mymissioncontroller = mission;
  j->Activar();
  // Stopping on the frame the ride starts keeps the vehicle beside the player until the jump
  // below. The bound of 60 frames turns a ride that never starts into a failure and not a hang.
  for (int i = 0; i < 60 && !j->isActivo; ++i) Step();
  ASSERT_TRUE(j->isActivo);
  player->transform()->setPosition({3, 0, c.playerZ});
  const float before = j->runningTimeCar;
  RunFor(1);
  EXPECT_NEAR(j->runningTimeCar - before, c.clockRate, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Pace, JeepPaceTest,
                         ::testing::Values(PaceCase{"PlayerAheadDoublesTheRate", 200, 2},
                                           PaceCase{"PlayerBehindHalvesIt", 20, 0.5f}),
                         [](const ::testing::TestParamInfo<PaceCase>& i) {
                           return std::string(i.param.name);
                         });

// Started beside the player: the clock starts at the one of the curve's samples 1 .. 49 (at
// k / 50 of it) closest to the player, three samples back when it starts from behind (a boat
// one), never before the first, plus its pace offset.
struct BesideCase {
  const char* name;
  Kind kind;
  bool fromBehind;
  int closest;  // the sample the player stands beside
  float offset;
  int startSample;
};

void PrintTo(const BesideCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepBesideTest : public JeepTest, public ::testing::WithParamInterface<BesideCase> {};

TEST_P(JeepBesideTest, StartsAtTheSampleBesideThePlayer) {
  const BesideCase& c = GetParam();
  constexpr float kTime = 400;
  Road("road", 400, 8);
  JeepControllerAni* j = Vehicle("road", c.kind, kTime, [&c](JeepControllerAni& v) {
    v.isSincronizedToPlayerPos = true;
    v.isSincronizedToPlayerPos_instanciadesdeatras = c.fromBehind;
    v.isSincronizedToPlayerPos_offset = c.offset;
    v.JeepExplodeOnDieEnemies = false;
  });
  GameObject* holder = GameObject::Create("mission");
  holder->SetActive(false);
  auto* mission = holder->AddComponent<SceneController>();
  auto* player = holder->AddComponent<PlayerControl>();
  // Three metres to the side of the curve at that sample.
  player->transform()->setPosition(j->CurvePoint(static_cast<float>(c.closest) / 50) +
                                   Vector3(3, 0, 0));
  mission->myplayercontrol = player;
  j->mymissioncontroller = mission;
  j->Activar();
  for (int i = 0; i < 60 && !j->isActivo; ++i) Step();
  ASSERT_TRUE(j->isActivo);
  // The log names the closest sample itself, before the step back for a start from behind.
  EXPECT_TRUE(LogContains("La distancia mas cercana del jeep es la :" + std::to_string(c.closest)));
  // The frame that started it may have run its clock on by one frame, at most twice its time.
  const float start = c.offset + static_cast<float>(c.startSample) * kTime / 50;
  EXPECT_NEAR(j->runningTimeCar, start, 2.5f * static_cast<float>(frameTime()));
}

// One sample is 400 / 50 = 8 s of clock. Beside sample 10 the start is 80, from behind it is 7 x 8
// = 56, and for a boat 9 x 8 = 72. Near the start 2 - 3 would be -1 and is held at 0. The pace
// offset comes on top: 30 x 8 + 1.5 = 241.5.
INSTANTIATE_TEST_SUITE_P(
    Beside, JeepBesideTest,
    ::testing::Values(BesideCase{"LevelWithThePlayer", Kind::ground, false, 10, 0, 10},
                      BesideCase{"FromBehind", Kind::ground, true, 10, 0, 7},
                      BesideCase{"ABoatFromBehind", Kind::boat, true, 10, 0, 9},
                      BesideCase{"FromBehindNearTheStart", Kind::ground, true, 2, 0, 0},
                      BesideCase{"WithItsPaceOffset", Kind::ground, false, 30, 1.5f, 30}),
    [](const ::testing::TestParamInfo<BesideCase>& i) { return std::string(i.param.name); });

// --- stopping ---

struct StopCase {
  const char* name;
  bool byDriver;  // the driver dies; otherwise the vehicle ahead stops
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepStopTest : public JeepTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(JeepStopTest, BrakesForASecondAndAHalfThenTheDriverGetsOff) {
  const StopCase& c = GetParam();
  Road("road", 200, 4);
  Road("lead", 200, 4);
  // Built before its follower, so that an object called "vehicle_lead" exists by the time the
  // follower looks for the vehicle ahead.
  JeepControllerAni* ahead = Vehicle("lead", Kind::ground, 100, [](JeepControllerAni& v) {
    v.JeepExplodeOnDieEnemies = false;  // it carries nobody
  });
  JeepControllerAni* j = Vehicle("road", Kind::ground, 100, [&c](JeepControllerAni& v) {
    v.JeepStopOnDieDriver = c.byDriver;
    if (!c.byDriver) v.JeepPrevioConvoy = "vehicle_lead";
  });
  EnemyController* driver = Rider(j, true);
  // A living passenger matters here: with the driver alone aboard, his death would destroy the
  // vehicle instead of stopping it.
  Rider(j, false);
  Ride(j);
  if (!c.byDriver) {
    ASSERT_EQ(j->JeepPrevioConvoyController.get(), ahead);
  }
  RunFor(1);
  EXPECT_FALSE(j->isStopParado);
  if (c.byDriver)
    driver->isDead = true;
  else
    ahead->isStopParado = true;
  Step();
  EXPECT_TRUE(j->isStopParado);
  const float clock = j->runningTimeCar;
  // Still inside the braking time of 1.5 s. At full rate the clock would gain 1.3, so a gain under
  // 0.5 shows the braking.
  RunFor(1.3);
  EXPECT_FALSE(driver->hasbajadojeep);
  EXPECT_LT(j->runningTimeCar - clock, 0.5f) << "the step shrinks while braking";
  // Now 1.6 s since the stop, past the braking time, so the driver must be off.
  RunFor(0.3);
  EXPECT_TRUE(driver->hasbajadojeep);
  const float stopped = j->runningTimeCar;
  RunFor(1);
  // An exact match is meant: once braking is over the clock no longer moves at all.
  EXPECT_FLOAT_EQ(j->runningTimeCar, stopped);
  EXPECT_FALSE(j->destroyedOneTime);
}

INSTANTIATE_TEST_SUITE_P(Stops, JeepStopTest,
                         ::testing::Values(StopCase{"DriverDies", true},
                                           StopCase{"VehicleAheadStops", false}),
                         [](const ::testing::TestParamInfo<StopCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(JeepTest, AnOpenPathEndsWithTheRidersOffAndABounce) {
  Road("road", 20, 2);
  JeepControllerAni* j = Vehicle("road", Kind::ground, 4);
  EnemyController* driver = Rider(j, true);
  EnemyController* passenger = Rider(j, false);
  Ride(j);
  EXPECT_TRUE(j->IsMoving());
  // The last half second of curve time takes a full second: 3.5 s, then 1 s.
  RunFor(3.2);
  EXPECT_TRUE(j->isActivo);
  // With about 0.05 s ridden inside Ride, the two earlier checks fall near 3.25 s and 4.35 s of
  // riding, before the end at 4.5 s, and the last one near 4.85 s, after it.
  RunFor(1.1);
  EXPECT_TRUE(j->isActivo);
  RunFor(0.5);
  EXPECT_FALSE(j->isActivo);
  EXPECT_FALSE(j->IsMoving());
  EXPECT_TRUE(j->isStopParado);
  EXPECT_TRUE(driver->hasbajadojeep);
  EXPECT_FALSE(passenger->JeepEnMarcha);
  EXPECT_TRUE(j->isBouncy);
  EXPECT_LT(Vector3::Distance(j->JeepRoot->position(), Vector3(0, 0, 20)), 1.5f);
  // The bounce runs out by itself, although the vehicle is no longer active.
  RunFor(2.1);
  EXPECT_FALSE(j->isBouncy);
  // Deaths still destroy the stopped vehicle.
  driver->isDead = true;
  passenger->isDead = true;
  // One frame is enough, because the riders' deaths are still watched with isActivo false.
  Step();
  EXPECT_TRUE(j->destroyedOneTime);
}

TEST_F(JeepTest, ALoopingVehicleRidesOnPastTheEnd) {
  Path("ring", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  JeepControllerAni* j =
      Vehicle("ring", Kind::ground, 2, [](JeepControllerAni& v) { v.isWayLoop = true; });
  EnemyController* driver = Rider(j, true);
  Ride(j);
  // Five seconds on a 2 s path is about two and a half laps, enough to pass the end twice.
  RunFor(5);
  EXPECT_TRUE(j->isActivo);
  EXPECT_FALSE(j->isStopParado);
  EXPECT_FALSE(j->isBouncy);
  EXPECT_FALSE(driver->hasbajadojeep);
  // The clock wraps at the path time; one that kept counting would read about 5 here.
  EXPECT_LT(j->runningTimeCar, 2.01f);
}

// --- destruction ---

struct DeathsCase {
  const char* name;
  bool onlyPassengers;
  bool withPassenger;
  bool driverDies;
  bool passengerDies;
  bool destroyed;
};

void PrintTo(const DeathsCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepDeathsTest : public JeepTest, public ::testing::WithParamInterface<DeathsCase> {};

TEST_P(JeepDeathsTest, TheRidersDeathsDestroyTheVehicle) {
  const DeathsCase& c = GetParam();
  Road("road", 200, 4);
  JeepControllerAni* j = Vehicle("road", Kind::ground, 100, [&c](JeepControllerAni& v) {
    v.JeepDestroyOnDieOnlyPassengers = c.onlyPassengers;
  });
  EnemyController* driver = Rider(j, true);
  EnemyController* passenger = c.withPassenger ? Rider(j, false) : nullptr;
  Ride(j);
  // The deaths are set together before the next frame, so the vehicle never sees a state in
  // between.
  driver->isDead = c.driverDies;
  if (passenger) passenger->isDead = c.passengerDies;
  Step(2);
  EXPECT_EQ(j->destroyedOneTime, c.destroyed);
}

// Normally driver and passengers count together, so one survivor saves the vehicle. When only
// passengers count, the driver's state has no say either way, and an empty passenger list does not
// pass for a dead one: OnlyPassengersNoneAboard stays whole although its driver is dead.
INSTANTIATE_TEST_SUITE_P(
    Deaths, JeepDeathsTest,
    ::testing::Values(DeathsCase{"AllDead", false, true, true, true, true},
                      DeathsCase{"DriverAlive", false, true, false, true, false},
                      DeathsCase{"LoneDriverDead", false, false, true, false, true},
                      DeathsCase{"OnlyPassengersCountDriverAlive", true, true, false, true, true},
                      DeathsCase{"OnlyPassengersNoneAboard", true, false, true, false, false},
                      DeathsCase{"OnlyPassengersOneAlive", true, true, true, false, false}),
    [](const ::testing::TestParamInfo<DeathsCase>& i) { return std::string(i.param.name); });

TEST_F(JeepTest, AnOpenPathVehicleIsDestroyedAtOnceAndCountedOnce) {
  Road("road", 200, 4);
  JeepControllerAni* j = Vehicle("road", Kind::ground, 100);
  EnemyController* driver = Rider(j, true);
  EnemyController* passenger = Rider(j, false);
  EnemyController* dead = Rider(j, false);
  // Dead before the destruction begins, to tell a body left aboard from the riders who are thrown
  // off and killed.
  dead->isDead = true;
  // A loose part with a body of its own stays; one without gets a body and flies.
  Transform* panel = Child(j->bodyCar.get(), "panel", {1, 1, 0});
  Transform* welded = Child(j->bodyCar.get(), "welded", {-1, 1, 0});
  // Kinematic, so that physics does not pull the part off the body during the ride.
  welded->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
  j->PartesOnDestroyed = {panel->gameObject(), welded->gameObject()};
  Ride(j);
  EXPECT_TRUE(j->IsMoving());
  j->destruyeJeep();
  // The second call must change nothing: the counters and the log below still show one
  // destruction.
  j->destruyeJeep();
  EXPECT_FALSE(j->isActivo);
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosTotal, 1);
  // The vehicle was moving when it was destroyed, so it counts in both totals.
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosEnMovimiento, 1);
  EXPECT_EQ(CountLog("Jeep DEstrozado!: vehicle_road"), 1u);
  // Nobody shot this part; it breaks because its vehicle was destroyed.
  EXPECT_TRUE(j->mydestructionContainers[0]->isDamaged);
  for (EnemyController* e : {driver, passenger}) {
    EXPECT_EQ(e->transform()->parent(), nullptr);
    EXPECT_TRUE(e->isDead);
  }
  EXPECT_EQ(dead->transform()->parent(), j->JeepRoot.get()) << "the dead stay where they are";
  EXPECT_EQ(panel->parent(), nullptr);
  EXPECT_EQ(panel->gameObject()->layer(), DestructionSimple::kDestroyedLayer);
  ASSERT_NE(panel->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(welded->parent(), j->bodyCar.get());
  EXPECT_TRUE(j->enabled());
  RunFor(0.25);
  EXPECT_FALSE(j->enabled()) << "hidden 0.2 s after the final blow";
}

TEST_F(JeepTest, ALoopingVehicleBurnsThenSmokesThenFalls) {
  Path("ring", {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}});
  JeepControllerAni* j =
      Vehicle("ring", Kind::ground, 30, [](JeepControllerAni& v) { v.isWayLoop = true; });
  Rider(j, true);
  Ride(j);
  j->destruyeJeep();
  // On a looping path the final blow is delayed. This flag is set at once, but the counter still
  // reads 0 after 0.3 s and reads 1 after 0.45 s.
  EXPECT_TRUE(j->isDestroying);
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosTotal, 0);
  RunFor(0.3);
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosTotal, 0);
  RunFor(0.15);
  EXPECT_EQ(MissionTempData::num_jeepDestrozadosTotal, 1);
  EXPECT_FALSE(j->isDestroying);
}

TEST_F(JeepTest, ABrokenPartDestroysItsVehicleOnlyWhileTheVehicleIsEnabled) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    // Separate names give the two passes a path and a vehicle of their own, as those of the first
    // pass are still in the scene during the second.
    const std::string name = enabled ? "on" : "off";
    Road(name, 200, 4);
    JeepControllerAni* j = Vehicle(name, Kind::ground, 100);
    Rider(j, true);
    Ride(j);
    // Switched after the ride has begun, so the enabled flag is what differs between the two
    // passes.
    j->setEnabled(enabled);
    DestructionSimple* part = j->mydestructionContainers[0].get();
    part->ApplyDamage(50, part->transform()->position(), Vector3::zero(),
                      engine::Quaternion::identity());
    EXPECT_TRUE(part->isDamaged);
    // The part breaks both times, but a disabled vehicle is not destroyed along with it.
    EXPECT_EQ(j->destroyedOneTime, enabled);
  }
}

TEST_F(JeepTest, AHelicopterCrashesForASecondThenVanishes) {
  // The nodes share one height, so a loss of height can be put down to the crash and not to the
  // path.
  Path("sky", {{0, 10, 0}, {0, 10, 30}, {30, 10, 30}});
  JeepControllerAni* j =
      Vehicle("sky", Kind::helicopter, 20, [](JeepControllerAni& v) { v.isWayLoop = true; });
  Rider(j, true);
  Ride(j);
  const float height = j->JeepRoot->position().y;
  j->isWayLoop = false;  // the final blow at once
  j->destruyeJeep();
  EXPECT_TRUE(j->ishelicopterdestroyed);
  RunFor(0.6);
  EXPECT_TRUE(j->gameObject()->activeSelf());
  EXPECT_LT(j->JeepRoot->position().y, height - 2);  // 0.1 a frame
  // That makes 1.2 s in all, past the one second of crashing.
  RunFor(0.6);
  EXPECT_FALSE(j->gameObject()->activeSelf());
}

// --- wheels, hull and flight ---

struct WheelCase {
  const char* name;
  float groundTop;   // height of the ground's top under the wheels; NaN: no ground
  float offset;      // the wheels' settled offset; NaN: not fixed
  float wheelWorld;  // the wheels' settled world height; NaN: not fixed
};

void PrintTo(const WheelCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepWheelTest : public JeepTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(JeepWheelTest, TheWheelsSettleOnTheGroundAndTheBodyOnThem) {
  const WheelCase& c = GetParam();
  // The box is one metre thick, so its centre goes half a metre below the wanted surface. It
  // covers z from -100 to 300, far more than the few metres ridden here at about 1 m/s.
  if (!std::isnan(c.groundTop)) Ground({0, c.groundTop - 0.5f, 100}, {20, 1, 400});
  Road("road", 400, 4);
  JeepControllerAni* j = Vehicle("road", Kind::ground, 400);
  Rider(j, true);
  Ride(j);
  RunFor(2);
  // Any comparison with NaN fails, so values that a case leaves open have to be skipped.
  if (!std::isnan(c.offset)) EXPECT_NEAR(j->offsetRuedaDD.y, c.offset, 0.02f);
  if (!std::isnan(c.wheelWorld)) EXPECT_NEAR(j->ruedaDD->position().y, c.wheelWorld, 0.02f);
  // The wheels were built at local height 0, so their local height now equals the offset.
  EXPECT_NEAR(j->ruedaTI->localPosition().y, j->offsetRuedaTI.y, 1e-4f);
  const float mean =
      0.25f * (j->offsetRuedaDD.y + j->offsetRuedaDI.y + j->offsetRuedaTD.y + j->offsetRuedaTI.y);
  // The body turns about the wheels after sitting on them, which shifts it a little.
  EXPECT_NEAR(j->bodyCar->localPosition().y, mean, 0.1f) << "the mean, not the sum";
}

// With the surface at 0 the wheels come to rest at 0.55. Ground at -5 is out of reach, so the
// offset stops at -2, and with nothing below them the wheels keep an offset of 0.
INSTANTIATE_TEST_SUITE_P(
    Ground, JeepWheelTest,
    ::testing::Values(WheelCase{"LevelGroundCarriesTheWheels", 0, std::nanf(""), 0.55f},
                      WheelCase{"HoleLeavesTheRestPosition", std::nanf(""), 0, std::nanf("")},
                      WheelCase{"FarGroundReachesTwoAtMost", -5, -2, std::nanf("")}),
    [](const ::testing::TestParamInfo<WheelCase>& i) { return std::string(i.param.name); });

TEST_F(JeepTest, TheWheelSpinGrowsByTheSquaredSpeedEveryFrame) {
  Road("road", 400, 4);
  JeepControllerAni* j = Vehicle("road", Kind::ground, 200);
  Rider(j, true);
  Ride(j);
  // About 400 m / 200 s = 2 m/s, so one frame adds 2 x 2 = 4 and ten frames add about 40, whatever
  // the length of a frame.
  const float speed = j->distanceBezier / j->TimeCarPath;
  const float before = j->rotationSpeed.x;
  Step(10);
  EXPECT_NEAR(j->rotationSpeed.x - before, 10 * speed * speed, 1e-3f);
}

// Both front wheels' spinning parts are steered to one world turn with the spin added, and both
// rear ones carry the spin alone.
TEST_F(JeepTest, EveryWheelSpinsAndTheFrontOnesSteerAlike) {
  Ground({0, -0.5f, 100}, {20, 1, 400});
  Road("road", 400, 4);
  JeepControllerAni* j = Vehicle("road", Kind::ground, 200);
  Rider(j, true);
  Ride(j);
  // Five frames add about 20 degrees of spin. Keeping the total low matters, because Euler angles
  // read back from a rotation can flip once x passes 90.
  Step(5);
  const engine::Quaternion spin = engine::Quaternion::Euler(j->rotationSpeed);
  const char* names[4] = {"DD", "DI", "TD", "TI"};
  const engine::Ref<Transform>* parts[4] = {&j->ruedaDD_child, &j->ruedaDI_child,
                                            &j->ruedaTD_child, &j->ruedaTI_child};
  // Vehicle does not set these references; the controller has to find the spinning parts under the
  // wheels by itself.
  for (const auto* p : parts) ASSERT_TRUE(*p);
  for (int i = 0; i < 2; ++i) {
    const Transform* front = parts[i]->get();
    EXPECT_LT(engine::Quaternion::Angle(front->rotation(), j->ruedaDD_child->rotation()), 0.01f)
        << names[i];
    // DeltaAngle compares across the seam of the circle, so 359.99 and 0 count as close.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(front->eulerAngles().x, spin.eulerAngles().x), 0, 0.05f)
        << names[i];
    EXPECT_NEAR(engine::Mathf::DeltaAngle(front->eulerAngles().z, 0), 0, 0.05f) << names[i];
  }
  // The front ones are turned away from the vehicle's own heading.
  EXPECT_GT(engine::Quaternion::Angle(j->ruedaDI_child->localRotation(), spin), 1);
  for (int i = 2; i < 4; ++i)
    EXPECT_LT(engine::Quaternion::Angle((*parts[i])->localRotation(), spin), 0.01f) << names[i];
}

struct WaterCase {
  const char* name;
  float water;     // height of the flat water; NaN: no water in the scene
  float afterOne;  // the body's local height after a second
  float settled;   // and after a long while
};

void PrintTo(const WaterCase& c, std::ostream* os) {
  *os << c.name;
}

class JeepBoatTest : public JeepTest, public ::testing::WithParamInterface<WaterCase> {};

TEST_P(JeepBoatTest, TheHullFollowsTheWater) {
  const WaterCase& c = GetParam();
  if (!std::isnan(c.water)) {
    GameObject* w = GameObject::Create("water");
    w->transform()->setPosition({0, c.water, 0});
    w->AddComponent<FlatWaterSurface>();
  }
  Road("river", 400, 4);
  JeepControllerAni* j = Vehicle("river", Kind::boat, 400);
  Rider(j, true);
  // Activated by hand and not through Ride, so that the second measured below begins with the ride
  // and not some frames into it.
  j->Activar();
  RunFor(0.15);
  ASSERT_TRUE(j->isActivo);
  RunFor(1);
  // One second covers about 39% of the way to the target. High water gives 0.5 x 0.394 = 0.197;
  // deep water is clamped to -1 and doubled, which gives -2 x 0.394 = -0.788.
  EXPECT_NEAR(j->bodyCar->localPosition().y, c.afterOne, 0.03f);
  RunFor(20);
  EXPECT_NEAR(j->bodyCar->localPosition().y, c.settled, 0.05f);
  EXPECT_TRUE(std::isfinite(j->bodyCar->rotation().x));
  // Missing water is logged once for the whole run and not again on later frames.
  EXPECT_EQ(CountLog("no water surface in the scene"), std::isnan(c.water) ? 1u : 0u);
}

// Sinking heads for twice the level, clamped at -1, and settles back at the level.
INSTANTIATE_TEST_SUITE_P(
    Water, JeepBoatTest,
    ::testing::Values(WaterCase{"FlatAtZeroKeepsTheHeight", 0, 0, 0},
                      WaterCase{"HighWaterLifts", 0.5f, 0.197f, 0.5f},
                      WaterCase{"DeepWaterSinksFastThenSettlesAtTheClamp", -3, -0.788f, -1},
                      WaterCase{"NoWaterRidesThePath", std::nanf(""), 0, 0}),
    [](const ::testing::TestParamInfo<WaterCase>& i) { return std::string(i.param.name); });

TEST_F(JeepTest, HelicopterPassengersFireOnlyWhereTheSectionAllows) {
  std::vector<JeepPosData*> nodes =
      Path("sky", {{0, 10, 0}, {0, 10, 30}, {0, 10, 60}, {0, 10, 90}});
  // A node's settings rule the section that begins at it. With three sections of 30 m, the second
  // node governs the middle third, from about 0.33 to 0.67 of the clock.
  nodes[1]->HelicopterCanShoot = false;
  nodes[1]->HelicopterSpeed = 0.5f;
  JeepControllerAni* j = Vehicle("sky", Kind::helicopter, 30);
  Rider(j, true);
  EnemyController* a = Rider(j, false);
  EnemyController* b = Rider(j, false);
  Ride(j);
  // One second out of 30 is well inside the first section, where shooting is allowed.
  RunFor(1);
  EXPECT_TRUE(a->isActivoToShooting);
  EXPECT_NEAR(j->angleX, 5, 1) << "cruising";
  // Into the second section: no shooting, slowing down.
  while (j->runningTimeCar / j->TimeCarPath < 0.4f) Step();
  // The loop stopped at 0.4, a little past the border at 0.33, so the new section is in force
  // while the slowing still shows in the pitch target.
  EXPECT_FALSE(a->isActivoToShooting);
  EXPECT_FALSE(b->isActivoToShooting);
  EXPECT_LT(j->targetangleX, 0) << "slowing pitches down";
  while (j->runningTimeCar / j->TimeCarPath < 0.7f) Step();
  // The third section has the default settings, so crossing 0.67 gives the passengers their fire
  // back without any call from the test.
  EXPECT_TRUE(a->isActivoToShooting);
  EXPECT_TRUE(b->isActivoToShooting);
  EXPECT_GT(j->targetangleX, 5) << "speeding up pitches up";
}

}  // namespace
