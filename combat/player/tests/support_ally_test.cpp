// The support ally on a character model: its start (weapon model by kind, outline, cover pose,
// marker), the burst cycle and its aim through frames, the runs along Front links with the
// SUPPORT smart objects of the covers, the ragdoll death taken once, and the schedule of cover
// changes by wave and turn.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_move.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/allies/support_player_tournament.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/smart_object.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// A bullet line's identity, also after an earlier one's memory was reused.
uint64_t Key(const engine::Object* o) {
  // The index fills the upper 32 bits and the serial the lower, so index 3 with serial 2 gives 3 x
  // 2^32 + 2. The cast has to come before the shift, since a 32-bit value cannot be shifted by 32.
  return (static_cast<uint64_t>(o->handle().index) << 32) | o->handle().serial;
}
using State = SceneController::EstadosEscena;

// Writes arrivals and departures, in call order, to a journal shared by several objects, so a test
// can compare the whole sequence at once. The journal must be set before Arrive or Leave runs,
// because both use the pointer unchecked. Use and StopUse stay silent and leave no entry.
class RecordingSmartObject : public SmartObject {
 public:
  std::vector<std::string>* journal = nullptr;
  void Arrive(engine::GameObject* o) override {
    journal->push_back(name() + ".Arrive");
    owner = o;
  }
  void Use() override {}
  void StopUse() override {}
  void Leave() override {
    journal->push_back(name() + ".Leave");
    owner.reset();
  }
};

// Builds the smallest scene an ally needs: a scene controller that holds state and soldiers, and
// one low left cover at the origin. Tests add soldiers and covers first and the ally last, then
// advance frames.
class SupportAllyTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Seconds, LinesOver and the frame caps in the loops all multiply by 50, so this rate and
    // those factors must change together.
    SetFrameRate(50);
    scene = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    scene->setEnabled(false);  // never builds: only its state and wave are read
    here = Cover("here", {0, 0, 0});
  }

  // With both flags left out the cover is a low left one, which gives the "IsLoL" pose.
  SpawnPlayerValues* Cover(const char* name, Vector3 at, bool up = false, bool right = false) {
    auto* c = engine::GameObject::Create(name)->AddComponent<SpawnPlayerValues>();
    c->transform()->setPosition(at);
    c->isCoverUp = up;
    c->isCoverRight = right;
    c->timeRunningCentinela = 1;
    return c;
  }
  // Links a -> b along the Front, through one interpoint.
  static void Front(SpawnPlayerValues* a, SpawnPlayerValues* b) {
    a->nextSpawnPlayerFront = b;
    // The interpoint is the middle of the two covers pushed 1 unit along x. Between (0, 0, 0) and
    // (4, 0, 6) that is (3, 0, 3), clearly off the straight line, so a test can tell whether the
    // run went by it.
    auto* mid = engine::GameObject::Create("mid")->transform();
    mid->setPosition((a->transform()->position() + b->transform()->position()) * 0.5f +
                     Vector3(1, 0, 0));
    a->nextSpawnPlayerFront_interpoints = {mid};
  }

  // An ally on the assault character's model, its player controller's rig taken and the
  // controller gone, holding `cover`.
  PlayerIAApoyo* MakeAlly(SpawnPlayerValues* cover, bool bazooka = false, bool sniper = false) {
    // The order of steps matters here. The old controller is disabled before the ally is added and
    // destroyed only after TakeRig has read it. The weapon flags and the cover are set before
    // StartIAPlayer, which turns them into the weapon model and the pose.
    auto tmpl = engine::Resources::Load<engine::Template>("Prefabs/Characters/Soldier_1");
    EXPECT_NE(tmpl, nullptr);
    engine::GameObject* body = engine::Instantiate(tmpl->root());
    PlayerControl* rig = body->GetComponent<PlayerControl>();
    rig->setEnabled(false);
    auto* a = body->AddComponent<PlayerIAApoyo>();
    a->TakeRig(*rig, scene);
    engine::Destroy(rig);
    a->hasbazooka = bazooka;
    a->hasfrancotirador = sniper;
    // With a null cover the ally stays where the template put it; the schedule tests use this, as
    // their schedule does the placing.
    if (cover) {
      a->myspawnplayer = cover;
      body->transform()->SetPositionAndRotation(cover->transform()->position(),
                                                cover->transform()->rotation());
    }
    a->StartIAPlayer();
    // This frame counts towards the ally's timers, so a later Seconds(4.9) ends 246 frames, or
    // 4.92 s, after the start.
    Step();
    return a;
  }

  // The head sits 1.7 above the feet, so a soldier at (-2, 0, 15) has to be aimed at in (-2, 1.7,
  // 15). Soldiers join the wave's list in the order of the calls, and the burst test relies on
  // that order for which one counts as first.
  EnemyController* Soldier(Vector3 at, bool active = true) {
    auto* go = engine::GameObject::Create("Soldier");
    go->transform()->setPosition(at);
    auto* head = engine::GameObject::Create("Head")->transform();
    head->SetParent(go->transform(), false);
    head->setLocalPosition({0, 1.7f, 0});
    auto* e = go->AddComponent<EnemyController>();
    // Disabled, so the soldier stays where the test puts it and only its fields and head are read.
    e->setEnabled(false);
    e->Head = head;
    e->isActivo = active;
    scene->map_enemies_OleadaActual.emplace_back(e);
    return e;
  }

  // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole number
  // loses no frame: 4.9 s gives 245 frames.
  void Seconds(double s) { Step(static_cast<int>(s * 50 + 0.5)); }

  // Runs `s` seconds and counts the bullet lines that appeared meanwhile.
  int LinesOver(double s) {
    // Lines already in flight are remembered first and left out of the count.
    std::set<uint64_t> before, seen;
    for (bulletTrailMove* t : engine::FindObjectsOfType<bulletTrailMove>()) before.insert(Key(t));
    // The search runs after every frame, since a line may be gone again before the time is up; the
    // set keeps one that lives for several frames from counting twice.
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) {
      Step();
      for (bulletTrailMove* t : engine::FindObjectsOfType<bulletTrailMove>())
        if (!before.count(Key(t)) &&
            t->gameObject()->name().find("bulletline_IAPlayer") != std::string::npos)
          seen.insert(Key(t));
    }
    return static_cast<int>(seen.size());
  }

  static bool Bool(PlayerIAApoyo* a, const char* name) { return a->anim->GetBool(name); }

  SceneController* scene = nullptr;
  SpawnPlayerValues* here = nullptr;
};

// One start: the flags given to the ally and its cover, then what must come of them. The name
// becomes the test's suffix.
struct StartCase {
  const char* name;
  bool bazooka, sniper, high, right;
  const char* weapon;
  const char* pose;
  float markerHeight;
};

class SupportAllyStartTest : public SupportAllyTest,
                             public ::testing::WithParamInterface<StartCase> {};

TEST_P(SupportAllyStartTest, CarriesItsWeaponOutlinedTakesTheCoverPoseAndShowsTheMarker) {
  const StartCase& c = GetParam();
  // The cover's flags must be set before MakeAlly, because the pose and the marker height are
  // taken from them at the start.
  here->isCoverUp = c.high;
  here->isCoverRight = c.right;
  PlayerIAApoyo* ally = MakeAlly(here, c.bazooka, c.sniper);
  engine::GameObject* weapon = ally->weaponModel();
  ASSERT_NE(weapon, nullptr);
  EXPECT_NE(weapon->name().find(c.weapon), std::string::npos) << weapon->name();
  EXPECT_EQ(weapon->transform()->parent(), ally->weapon_spawn.get());
  EXPECT_LT(weapon->transform()->localPosition().magnitude(), 1e-5f);
  auto* mesh = weapon->GetComponentInChildren<engine::MeshRenderer>(true);
  ASSERT_NE(mesh, nullptr);
  // The weapon's own material comes first and the outline second; the size is asserted because the
  // next checks index the second one.
  const auto mats = mesh->sharedMaterials();
  ASSERT_EQ(mats.size(), 2u);
  ASSERT_NE(mats[1]->shader(), nullptr);
  EXPECT_EQ(mats[1]->shader()->name(), "SimpleAditiveColor");
  // Compared as Color32, so both sides are in whole byte steps and float rounding cannot fail the
  // test.
  EXPECT_EQ(engine::Color32(mats[1]->GetColor("_Color")),
            Centinelas::_color(Centinelas::enumcolores::verde_oscuro, 60));
  EXPECT_TRUE(Bool(ally, c.pose));
  ASSERT_NE(ally->protectobj.get(), nullptr);
  EXPECT_EQ(ally->protectobj->transform()->parent(), ally->transform());
  EXPECT_NEAR(ally->protectobj->transform()->localPosition().y, c.markerHeight, 1e-4f);
}

// The four cases cover each pairing of low or high with left or right. The last one sets both
// weapon flags and expects the sniper rifle, so the sniper flag wins over the bazooka flag.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SupportAllyStartTest,
    ::testing::Values(
        StartCase{"AssaultLowLeft", false, false, false, false, "AK47_game", "IsLoL", 1.5f},
        StartCase{"BazookaLowRight", true, false, false, true, "DH_RPG_game", "IsLoR", 1.5f},
        StartCase{"SniperHighLeft", false, true, true, false, "DH_AWM_game", "IsHiL", 2.3f},
        StartCase{"SniperOverBazookaHighRight", true, true, true, true, "DH_AWM_game", "IsHiR",
                  2.3f}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(SupportAllyTest, MarkerFacesThePlayersCameraWhereverItIs) {
  PlayerIAApoyo* ally = MakeAlly(here);
  engine::Transform* marker = ally->protectobj->transform();
  Step();  // no camera rig yet: the marker keeps its facing
  auto* rig = engine::GameObject::Create("CameraPlayer")->AddComponent<CameraPlayerLinks>();
  rig->CamaraPlayerLocal = engine::GameObject::Create("CamaraPlayerLocal")->transform();
  // Two places on different sides, so a marker that turned only once would fail the second. A dot
  // product over 0.999 allows about 2.5 degrees of error.
  for (const Vector3 at : {Vector3(0, 2, -6), Vector3(5, 3, 1)}) {
    rig->CamaraPlayerLocal->setPosition(at);
    Step();
    const Vector3 to = (at - marker->position()).normalized();
    EXPECT_GT(Vector3::Dot(marker->forward(), to), 0.999f) << at.x;
  }
}

TEST_F(SupportAllyTest, NeverShootsWhileTheSceneIsNotDetected) {
  Soldier({0, 0, 20});
  PlayerIAApoyo* ally = MakeAlly(here);
  scene->estadoescena = State::alerta;
  // 12 s is well past the 5 s at which a detected scene gets its first burst, so the silence comes
  // from the scene's state and not from a short wait.
  EXPECT_EQ(LinesOver(12), 0);
  EXPECT_FALSE(Bool(ally, "IsShoot"));
  // It keeps testing every 2 s: once detected it shoots within the next test.
  scene->estadoescena = State::detectado;
  // The sum is the longest wait for the next test, the delay from the burst's start to its first
  // line, and 0.2 s of slack.
  EXPECT_GT(LinesOver(2.0 + 1.15 + 0.2), 0);
}

// Each soldier listed before the target fails exactly one condition, and the one after it passes
// them all but comes later, so a wrong choice shows up as a wrong aim point.
TEST_F(SupportAllyTest, BurstAimsAtTheFirstActiveLivingSoldierInFrontAndFiresEveryFifteenth) {
  scene->estadoescena = State::detectado;
  Soldier({0, 0, -10});                            // behind the cover
  Soldier({2, 0, 10}, false);                      // not active
  Soldier({3, 0, 12})->isDead = true;              // dead
  EnemyController* target = Soldier({-2, 0, 15});  // the one
  Soldier({4, 0, 18});                             // a later one
  PlayerIAApoyo* ally = MakeAlly(here);
  // The two waits bracket the start of the burst: 246 frames (4.92 s) have passed at the first
  // check and 256 (5.12 s) at the second.
  Seconds(4.9);
  EXPECT_FALSE(Bool(ally, "IsShoot"));
  Seconds(0.2);  // "shooting" ran at 5 s
  EXPECT_TRUE(Bool(ally, "IsShoot"));
  EXPECT_TRUE(Bool(ally, "IsAimTop"));  // a low cover
  const Vector3 head = target->Head->position();
  EXPECT_LT(Vector3::Distance(ally->AimTr->position(), head), 1e-4f);
  // Lines start 1.15 s into the burst; the burst lasts 2 to 5 s.
  std::set<uint64_t> lines;
  bool flashSeen = false;
  // The cap of 300 frames is 6 s, more than the longest burst, so a burst that never ends fails
  // the check below instead of hanging the test.
  for (int i = 0; i < 50 * 6 && Bool(ally, "IsShoot"); ++i) {
    Step();
    // The insert succeeds only for a line not met before, so each line's end point is checked
    // once: within 1 unit of the head, which leaves room for the shots' spread.
    for (bulletTrailMove* t : engine::FindObjectsOfType<bulletTrailMove>())
      if (lines.insert(Key(t)).second)
        EXPECT_LE(Vector3::Distance(t->targetpoint, head), 1.0f + 1e-4f);
    flashSeen = flashSeen || ally->muzzle_flash->enabled();
  }
  EXPECT_FALSE(Bool(ally, "IsShoot")) << "the burst never ended";
  EXPECT_FALSE(Bool(ally, "IsAimTop"));
  EXPECT_TRUE(flashSeen);
  // At most (5 - 1.15) / 0.15 + 1 lines, at least (2 - 1.15) / 0.15 - 1.
  EXPECT_GE(lines.size(), 4u);
  // The longest burst gives 3.85 / 0.15 + 1 = 26.7, rounded up to 27; the shortest gives 0.85 /
  // 0.15 - 1 = 4.7, rounded down to 4.
  EXPECT_LE(lines.size(), 27u);
  EXPECT_FALSE(ally->aimIK->SolverEnabled());
  // Idle for 3 to 9 s before the next burst; the flash is off.
  EXPECT_EQ(LinesOver(2.9), 0);
  EXPECT_FALSE(ally->muzzle_flash->enabled());
}

// Covers the aim routine over two bursts: it tracks a moving head, and the routine of an earlier
// burst must not go on pulling the aim point to its old target.
TEST_F(SupportAllyTest, AimFollowsTheSoldierEachFrameAndTheNextBurstsAimReplacesIt) {
  scene->estadoescena = State::detectado;
  EnemyController* first = Soldier({-2, 0, 15});
  PlayerIAApoyo* ally = MakeAlly(here);
  Seconds(5.1);
  ASSERT_TRUE(Bool(ally, "IsShoot"));
  first->transform()->setPosition({1, 0, 14});
  Step();
  EXPECT_LT(Vector3::Distance(ally->AimTr->position(), first->Head->position()), 1e-4f);

  // The solver follows the animator's "IsAimIK" curve value.
  struct WeightCase {
    float value;
    bool enabled;
    float weight;
  };
  // The order of the cases matters. At 0.05 the solver is off but the weight is still written; at
  // 0 the weight is left alone, so the last case expects the 0.05 of the one before it.
  for (const WeightCase w : {WeightCase{0.5f, true, 0.5f}, WeightCase{1.0f, true, 1.0f},
                             WeightCase{0.05f, false, 0.05f}, WeightCase{0.0f, false, 0.05f}}) {
    ally->anim->SetFloat("IsAimIK", w.value);
    Step();
    EXPECT_EQ(ally->aimIK->SolverEnabled(), w.enabled) << w.value;
    EXPECT_FLOAT_EQ(ally->aimIK->Weight(), w.weight) << w.value;
  }

  // The next burst aims at a second soldier (the first is dead); moving the first no longer
  // moves the aim point.
  first->isDead = true;
  // The first soldier is marked dead before the new burst picks its target; alive, it would be
  // chosen again, being earlier in the list.
  EnemyController* second = Soldier({3, 0, 16});
  ally->end_shooting();
  // The cap of 10 s covers the longest idle time of 9 s after the burst is ended by hand.
  for (int i = 0; i < 50 * 10 && !Bool(ally, "IsShoot"); ++i) Step();
  ASSERT_TRUE(Bool(ally, "IsShoot"));
  // Both soldiers move, and far apart, so an aim point still driven by the old routine cannot land
  // near the second head by chance.
  first->transform()->setPosition({-5, 0, 30});
  second->transform()->setPosition({2, 0, 17});
  Step(2);
  EXPECT_LT(Vector3::Distance(ally->AimTr->position(), second->Head->position()), 1e-4f);
}

// Follows one run from departure to arrival and checks what changes at which moment: the old smart
// object is left at once, while the cover, the pose, the marker height and the new smart object
// wait for the arrival.
TEST_F(SupportAllyTest, RunsAlongFrontLinksLeavingAndArrivingAtSupportSmartObjects) {
  std::vector<std::string> journal;
  auto smart = [&](SpawnPlayerValues* cover, const char* name, OwnerType kind) {
    auto* so = engine::GameObject::Create(name)->AddComponent<RecordingSmartObject>();
    so->journal = &journal;
    so->ownerType = kind;
    so->type = SmartObjectType::OTHER;
    cover->SmartObjects.emplace_back(so);
    return so;
  };
  SpawnPlayerValues* next = Cover("next", {4, 0, 6}, true, true);
  Front(here, next);
  smart(here, "hereSupport", OwnerType::SUPPORT);
  // The PLAYER object is listed before the SUPPORT one, so taking the first object without looking
  // at its kind would put "nextPlayer.Arrive" in the journal.
  smart(next, "nextPlayer", OwnerType::PLAYER);
  smart(next, "nextSupport", OwnerType::SUPPORT);
  PlayerIAApoyo* ally = MakeAlly(here);
  // It holds its first cover's SUPPORT object as if it had arrived there.
  here->SmartObjects[0]->Arrive(ally->gameObject());
  // The arrival made by hand is dropped, so the journal holds only what the run does.
  journal.clear();

  scene->estadoescena = State::detectado;
  Seconds(5.2);
  ASSERT_TRUE(Bool(ally, "IsShoot"));
  ally->ChangeCover();
  // No frame has run since ChangeCover, so the departure, the end of the burst and the waypoints
  // must all come from the call itself.
  EXPECT_EQ(journal, (std::vector<std::string>{"hereSupport.Leave"}));
  EXPECT_FALSE(Bool(ally, "IsShoot")) << "a cover change ends the burst";
  EXPECT_FALSE(ally->waypoints.empty());
  Step();
  EXPECT_GT(ally->actualspeed, 0);
  EXPECT_EQ(ally->myspawnplayer.get(), here) << "the cover changes on arrival";
  // The smoothed path passes beside the interpoint, not along the straight line.
  float widest = 0;
  for (int i = 0; i < 50 * 10 && !ally->waypoints.empty(); ++i) {
    Step();
    const Vector3 p = ally->transform()->position();
    // This is the distance along x from the straight line between the covers: 0 on the line and 3
    // - 3 x 4 / 6 = 1 at the interpoint. Smoothing may cut the corner, so the check below asks for
    // only 0.2.
    widest = std::max(widest, p.x - p.z * (4.0f / 6.0f));
  }
  ASSERT_TRUE(ally->waypoints.empty()) << "the run never ended";
  EXPECT_GT(widest, 0.2f);
  EXPECT_EQ(ally->myspawnplayer.get(), next);
  EXPECT_LT(Vector3::Distance(ally->transform()->position(), next->transform()->position()), 0.05f);
  EXPECT_EQ(journal, (std::vector<std::string>{"hereSupport.Leave", "nextSupport.Arrive"}));
  EXPECT_TRUE(Bool(ally, "IsHiR"));
  EXPECT_NEAR(ally->protectobj->transform()->localPosition().y, 2.3f, 1e-4f);

  // A cover without a Front link keeps the ally where it is.
  next->nextSpawnPlayerFront = nullptr;
  ally->ChangeCover();
  EXPECT_TRUE(ally->waypoints.empty());
  EXPECT_EQ(ally->myspawnplayer.get(), next);
}

TEST_F(SupportAllyTest, DiesOnceAsARagdollAndStopsAiming) {
  scene->estadoescena = State::detectado;
  EnemyController* target = Soldier({-2, 0, 15});
  PlayerIAApoyo* ally = MakeAlly(here);
  Seconds(5.1);
  ASSERT_TRUE(Bool(ally, "IsShoot"));
  engine::Transform* spine = ally->Spine2.get();
  ASSERT_NE(spine, nullptr);
  ally->ActivarMuerte({0, 0, -2}, spine, spine->position());
  auto* body = spine->gameObject()->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The velocity is read between the two calls with no frame in between, so physics cannot alter
  // it and an exact comparison holds.
  const Vector3 kick = body->velocity();
  EXPECT_GT(kick.magnitude(), 0);
  ally->ActivarMuerte({0, 0, -2}, spine, spine->position());
  EXPECT_EQ(body->velocity(), kick) << "a second death applies no second impulse";
  EXPECT_EQ(spine->gameObject()->GetComponents<engine::Rigidbody>().size(), 1u);
  EXPECT_TRUE(ally->isDead);
  EXPECT_FALSE(ally->anim->enabled());
  // The search includes inactive objects, so every collider of the body must have become solid and
  // moved to the dead layer.
  for (engine::Collider* c : ally->GetComponentsInChildren<engine::Collider>(true)) {
    EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(c->isTrigger());
    EXPECT_EQ(c->gameObject()->layer(), PlayerIAApoyo::kDeadLayer);
  }
  const Vector3 aimed = ally->AimTr->position();
  // The target moves after the death; a routine still running would carry the aim point along in
  // the next frame.
  target->transform()->setPosition({5, 0, 25});
  Step();
  EXPECT_EQ(ally->AimTr->position(), aimed) << "the aim routine stopped with the death";
}

struct ShootCase {
  const char* name;
  bool shoot, shootOnAlarm, detectedAtEntry;
  bool canShoot;
};

class SupportScheduleShootTest : public SupportAllyTest,
                                 public ::testing::WithParamInterface<ShootCase> {};

// The entry is for wave 0, turn 0, so it comes into force in the first frame. The state is then
// flipped to show that CanShoot was settled at that moment and is not looked up again.
TEST_P(SupportScheduleShootTest, AnEntryDecidesShootingWhenItComesIntoForce) {
  const ShootCase& c = GetParam();
  Front(here, Cover("next", {2, 0, 4}));
  PlayerIAApoyo* ally = MakeAlly(nullptr);
  auto* schedule = ally->gameObject()->AddComponent<SupportPlayerTournament>();
  schedule->AISupport = ally;
  schedule->InitialSpawn = here;
  schedule->AddCoverChange({0, 0, c.shoot, c.shootOnAlarm});
  scene->estadoescena = c.detectedAtEntry ? State::detectado : State::normal;
  Step();
  EXPECT_EQ(ally->CanShoot, c.canShoot);
  scene->estadoescena = c.detectedAtEntry ? State::normal : State::detectado;
  Step();
  EXPECT_EQ(ally->CanShoot, c.canShoot) << "a later alarm changes nothing";
}

// The expected value is shoot, or else shootOnAlarm together with a scene already detected at
// entry. NoShoot starts detected to show that detection alone does not allow shooting.
INSTANTIATE_TEST_SUITE_P(
    Entries, SupportScheduleShootTest,
    ::testing::Values(ShootCase{"Shoot", true, false, false, true},
                      ShootCase{"NoShoot", false, false, true, false},
                      ShootCase{"OnAlarmAlreadyDetected", false, true, true, true},
                      ShootCase{"OnAlarmNotYetDetected", false, true, false, false}),
    [](const ::testing::TestParamInfo<ShootCase>& info) { return std::string(info.param.name); });

TEST_F(SupportAllyTest, ScheduleMovesTheAllyByWaveAndTurnAndStopsAtItsLastEntry) {
  SpawnPlayerValues* second = Cover("second", {2, 0, 4});
  SpawnPlayerValues* third = Cover("third", {4, 0, 8});
  Front(here, second);
  Front(second, third);
  PlayerIAApoyo* ally = MakeAlly(nullptr);
  // Far from all covers, so reaching the second cover within 2 s depends on the schedule having
  // placed the ally at its start cover first.
  ally->transform()->setPosition({30, 0, 30});
  auto* schedule = ally->gameObject()->AddComponent<SupportPlayerTournament>();
  schedule->AISupport = ally;
  schedule->InitialSpawn = here;
  // An entry holds up to and including its wave and turn: {0, 1} is in force for turns 0 and 1 of
  // wave 0 and gives way at turn 2.
  schedule->AddCoverChange({0, 1, true, false});
  schedule->AddCoverChange({1, 0, true, false});
  Step();
  // Placed at the start cover, then the first entry's run.
  EXPECT_EQ(schedule->coverIdx, 0);
  // While the ally runs, nextSpawn names the goal and myspawnplayer still the cover it left; the
  // second follows on arrival.
  EXPECT_EQ(ally->nextSpawn.get(), second);
  Seconds(2);
  EXPECT_EQ(ally->myspawnplayer.get(), second);
  // Turn 1 of wave 0 is not past the entry; turn 2 is.
  scene->turnoEnOleadaActual = 1;
  Seconds(1);
  EXPECT_EQ(schedule->coverIdx, 0);
  scene->turnoEnOleadaActual = 2;
  Step();
  EXPECT_EQ(schedule->coverIdx, 1);
  EXPECT_EQ(ally->nextSpawn.get(), third);
  Seconds(2);
  EXPECT_EQ(ally->myspawnplayer.get(), third);
  // Past the last entry nothing moves, however far the mission goes.
  scene->id_oleada_actual = 3;
  Seconds(1);
  EXPECT_EQ(schedule->coverIdx, 1);
  EXPECT_TRUE(ally->waypoints.empty());
}

}  // namespace
