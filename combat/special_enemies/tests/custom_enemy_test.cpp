// The custom enemy bridge: its death threshold and single death report, its activation count
// over unpaused time, its early show, its pending-damage ledger, and the record copied into it by
// the mission builder.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "combat/special_enemies/custom_enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/special_enemy_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/tests/mission_scene.h"

namespace {

using coverline::testing::ControllerTest;

// 64 frames a second: a 0.1 s wait ends on the 7th frame (0.109 s).
constexpr double kFps = 64;

// A bridge of wave 0, turn 0 with 100 health, under a holder object, its six callbacks writing
// what happens (with the frame it happens on) into one log, beside a mission controller whose
// wave still has enemies to come.
class BridgeTest : public ControllerTest {
 public:
  // The table's scripts drive the fixture from outside.
  using ControllerTest::controller;
  using EngineTest::Step;

 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    SetFrameRate(kFps);
    controller->total_enemigos_enOleadaActual = 5;
    // The holder's offset makes the two possible positions differ. The bridge's local (0, 0, 2) is
    // (3, 0, 2) in the world, so a bridge that left its holder but kept only the local values
    // would stand at (0, 0, 2), and Place would still say "held".
    holder = engine::GameObject::Create("holder");
    holder->transform()->setPosition({3, 0, 0});
    engine::GameObject* go = engine::GameObject::Create("bridge");
    go->transform()->SetParent(holder->transform(), false);
    go->transform()->setLocalPosition({0, 0, 2});
    b = go->AddComponent<CustomEnemy>();
    b->InitialHealth = b->CurrentHealth = 100;
    // UpdateEnemiesAndCoversFromOleada works from the controller's own list, so the cases that go
    // through the controller depend on this entry. The others start the routines on the bridge
    // directly.
    controller->map_custom_enemies.emplace_back(b);
    b->OnPreActivateCallback = [this] { Mark("pre-activate"); };
    b->OnPostActivateCallback = [this] { Mark("post-activate@" + Frame() + Place()); };
    b->OnPreShowCallback = [this] { Mark("pre-show"); };
    b->OnPostShowCallback = [this] { Mark("post-show@" + Frame() + Place()); };
    b->DamageCallback = [this](engine::Transform*, float, const engine::Vector3&,
                               const engine::Vector3&) {
      // The mark comes before the hook, so when a case kills the bridge from inside the hook, the
      // log still reads "hit" and then "dead".
      Mark("hit");
      if (onHit) onHit();
    };
    // The count is read while the callback runs, so "dead(reports 1)" also shows that the
    // controller had counted the death before the owner was told.
    b->DeadCallback = [this] { Mark("dead(reports " + std::to_string(Reports()) + ")"); };
    // Taken last, so the logged frames count from the end of the set-up. A case that needs a later
    // origin may overwrite it.
    start = engine::Time::frameCount();
  }

 public:
  void Mark(const std::string& what) { log += (log.empty() ? "" : " ") + what; }
  std::string Frame() const { return std::to_string(engine::Time::frameCount() - start); }
  // Whether the bridge left its holder keeping its world position.
  std::string Place() const {
    const engine::Transform* t = b->transform();
    return t->parent() == nullptr && t->position() == engine::Vector3(3, 0, 2) ? " free" : " held";
  }
  // Summing both counters lets the same check serve a boss and an ordinary enemy, since a death
  // adds to one of the two.
  int Reports() const {
    return controller->EnemiesDiedCounter_enMisionActual +
           controller->BossesDiedCounter_enMisionActual;
  }
  void Hit(float damage) { b->ApplyDamage(b->transform(), damage, {0, 0, 1}, {0, 1, 0}); }
  void Activate(float delay) { b->StartRoutine(&CustomEnemy::Activate, delay); }
  void Show(float delay) { b->StartRoutine(&CustomEnemy::ShowbutnotActivate, delay); }
  // The cast drops fractions, so cases should book whole amounts if the logged number is to be
  // exact.
  void Ledger() {
    const DamageState& l = b->GetCurrentAccumulatedDamage();
    Mark("ledger " + std::to_string(static_cast<int>(l.AccumulatedDamage)) +
         (l.IsAlive ? " alive" : " gone"));
  }

  engine::GameObject* holder = nullptr;
  CustomEnemy* b = nullptr;
  std::function<void()> onHit;
  std::string log;
  int start = 0;
};

// One row of the table: act drives the bridge, and the other fields are the whole log and the
// state expected once it returns.
struct BridgeCase {
  const char* name;
  std::function<void(BridgeTest&)> act;
  const char* log;
  bool dead;
  bool active;
  float health;
};

// GoogleTest would otherwise print the raw bytes of the struct when a case fails.
void PrintTo(const BridgeCase& c, std::ostream* os) {
  *os << c.name;
}

class BridgeEdgeTest : public BridgeTest, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeEdgeTest, Bridge) {
  const BridgeCase& c = GetParam();
  c.act(*this);
  EXPECT_EQ(log, c.log);
  EXPECT_EQ(b->isDead, c.dead);
  EXPECT_EQ(b->isActive, c.active);
  // The tolerance of 0.0001 is as wide as the gap between the 0.001 and 0.0011 rows, so those two
  // are told apart by isDead and the log, not by this line.
  EXPECT_NEAR(b->CurrentHealth, c.health, 1e-4f);
  // Whatever the road to it, a death is reported once and no later hit reaches the owner.
  EXPECT_EQ(Reports(), c.dead ? 1 : 0);
  // Both roads to a death are tried again on the dead bridge. The health is compared before this
  // point, so these extra calls cannot disturb that check.
  if (c.dead) {
    const std::string before = log;
    Hit(10);
    b->Kill();
    EXPECT_EQ(log, before);
    EXPECT_EQ(Reports(), 1);
  }
}

using T = BridgeTest;
const BridgeCase kBridgeCases[] = {
    // Death threshold: what is left after the callback returns.
    {"AHitLeavingAThousandthKills",
     [](T& t) {
       t.b->isActive = true;
       // The float sum rounds so that taking 0.5 away leaves about 0.00099999. The row therefore
       // sits just under a thousandth and does not depend on how exact equality is treated.
       t.b->CurrentHealth = 0.5f + 0.001f;
       t.Hit(0.5f);
     },
     "hit dead(reports 1)", true, false, 0.001f},
    {"AHitLeavingMoreThanAThousandthDoesNot",
     [](T& t) {
       t.b->isActive = true;
       t.b->CurrentHealth = 0.5f + 0.0011f;
       t.Hit(0.5f);
     },
     "hit", false, true, 0.0011f},
    {"ACallbackThatRaisesTheHealthPreventsTheDeath",
     [](T& t) {
       t.b->isActive = true;
       // 100 - 120 + 50 leaves 30, which is what the threshold check sees. Without the raise it
       // would see -20 and the bridge would die.
       t.onHit = [&t] { t.b->SetCurrentHealth(t.b->CurrentHealth + 50); };
       t.Hit(120);
     },
     "hit", false, true, 30},
    {"AKillInsideTheCallbackIsReportedOnce",
     [](T& t) {
       t.b->isActive = true;
       // Kill sets the health to 0. The final 0, and not -10, means the 10 points came off before
       // the callback ran, and the check made after the callback must not report the death again.
       t.onHit = [&t] { t.b->Kill(); };
       t.Hit(10);
     },
     "hit dead(reports 1)", true, false, 0},
    {"ZeroHealthAloneDoesNotKillTheNextHitDoes",
     [](T& t) {
       t.b->isActive = true;
       // Setting the health runs no death check, so "zeroed" is logged with no death before it.
       // The next hit takes 0 to -1, as the health is not clamped at zero.
       t.b->SetCurrentHealth(0);
       t.Mark("zeroed");
       t.Hit(1);
     },
     "zeroed hit dead(reports 1)", true, false, -1},
    {"AHitOnAnInactiveBridgeIsIgnored", [](T& t) { t.Hit(500); }, "", false, false, 100},
    {"KillWorksBeforeAnyActivation", [](T& t) { t.b->Kill(); }, "dead(reports 1)", true, false, 0},
    // Activation: a count of 0.1 per check, the first at once, then one frame.
    {"ActivationAfterOneWaitAndOneFrame",
     [](T& t) {
       // The first check counts 0.1, which does not exceed the delay. The second, after one wait,
       // falls on frame 7, and the extra frame gives 8.
       t.Activate(0.1f);
       t.Step(20);
     },
     "pre-activate post-activate@8 free", false, true, 100},
    {"AShortDelayActivatesOnTheNextFrame",
     [](T& t) {
       // The first check already counts 0.1, more than 0.05, so there is no wait at all and just
       // the extra frame remains.
       t.Activate(0.05f);
       t.Step(20);
     },
     "pre-activate post-activate@1 free", false, true, 100},
    {"TheBridgesOwnDelayAddsToTheGivenOne",
     [](T& t) {
       // The sum is 0.25: the checks count 0.1, 0.2 and 0.3, so two waits of 7 frames and one more
       // frame end on frame 15.
       t.b->Delay = 0.15f;
       t.Activate(0.1f);
       t.Step(30);
     },
     "pre-activate post-activate@15 free", false, true, 100},
    {"SevenTenthsAreSevenWaits",
     [](T& t) {
       // A count equal to the delay does not end the wait. The seventh check reaches 0.7 on frame
       // 42, the eighth passes it on frame 49, and the bridge turns active on frame 50.
       t.b->Delay = 0.6f;
       t.Activate(0.1f);
       t.Step(60);
     },
     "pre-activate post-activate@50 free", false, true, 100},
    {"PausedTimeIsNotCounted",
     [](T& t) {
       // Unpaused, this delay would end on frame 1, so any later frame is owed to the pause.
       t.controller->isPaused = true;
       t.Activate(0.05f);
       t.Step(64);
       t.Mark("unpaused@" + t.Frame());
       t.controller->isPaused = false;
       t.Step(20);
     },
     // Checks fall on frames 7, 14, ... 63 while paused; the one on frame 70 counts.
     "pre-activate unpaused@64 post-activate@71 free", false, true, 100},
    {"ADeathWhileCountingKeepsTheBridgeDead",
     [](T& t) {
       t.Activate(0.1f);
       t.Step(3);
       // Frame 3 lies inside the wait. The 20 steps that follow run past frame 8, where the
       // activation would have landed, and it must not set isActive again.
       t.b->Kill();
       t.Step(20);
     },
     "pre-activate dead(reports 1)", true, false, 0},
    {"ASecondActivationOfAnActiveBridgeDoesNothing",
     [](T& t) {
       t.Activate(0);
       t.Step(2);
       // By now the bridge is active, so the routine ends before its first callback and the log
       // gains no second "pre-activate".
       t.Activate(0);
       t.Step(2);
     },
     "pre-activate post-activate@1 free", false, true, 100},
    {"TwoActivationsStartedBeforeItTurnedActiveBothRun",
     [](T& t) {
       // Both routines start before a frame has passed, so both find isActive off. It is not read
       // again after the wait, which means an owner's callbacks can run twice when activations
       // overlap.
       t.Activate(0);
       t.Activate(0);
       t.Step(2);
     },
     "pre-activate pre-activate post-activate@1 free post-activate@1 free", false, true, 100},
    {"TheControllerWaitsForTheDetectedStateWhenAsked",
     [](T& t) {
       t.b->ActivateOnlyOnSceneDetected = true;
       // The state is not yet detected, so this call starts nothing, and "detected" comes first in
       // the log.
       t.controller->UpdateEnemiesAndCoversFromOleada();
       t.Step(20);
       t.Mark("detected");
       t.controller->estadoescena = SceneController::EstadosEscena::detectado;
       // Moves the origin to the second call, so that @8 measures the activation alone and not the
       // 20 steps before it.
       t.start = engine::Time::frameCount();
       t.controller->UpdateEnemiesAndCoversFromOleada();
       t.Step(20);
     },
     "detected pre-activate post-activate@8 free", false, true, 100},
    // The early show: once, callbacks around the wait, and still immune.
    {"TheEarlyShowRunsOnceAndLeavesItImmune",
     [](T& t) {
       t.b->showOnStart = true;
       t.Show(0.1f);
       // Started while the first show is still waiting. It does nothing, so the request is used up
       // when a show starts and not when it ends.
       t.Show(0.1f);
       t.Step(20);
       // A shown bridge is still inactive, so the hit leaves no mark and the health stays at 100.
       // The show also ends on frame 7, without the extra frame an activation takes.
       t.Hit(50);
     },
     "pre-show post-show@7 free", false, false, 100},
    {"NoShowForAnActiveBridge",
     [](T& t) {
       t.b->isActive = true;
       t.b->showOnStart = true;
       t.Show(0);
       t.Step(2);
       // The refused show leaves the request standing instead of using it up.
       t.Mark(t.b->showOnStart ? "still to show" : "shown");
     },
     "still to show", false, true, 100},
    // The ledger of shots on their way.
    {"ADisabledBridgeBooksNothing",
     [](T& t) {
       // Booking depends on the component being enabled, not on isActive: the other ledger rows
       // book on a bridge that was never activated.
       t.b->setEnabled(false);
       t.b->AccumulateDamage(500);
       t.Ledger();
     },
     "ledger 0 alive", false, false, 100},
    {"ALedgerThatIsGoneTakesNoMore",
     [](T& t) {
       t.b->AccumulateDamage(60);
       t.b->AccumulateDamage(60);
       // The second 60 brings the total to 120, past the 100 of health, so this 50 is refused and
       // the ledger does not reach 170.
       t.b->AccumulateDamage(50);
       t.Ledger();
     },
     "ledger 120 gone", false, false, 100},
    {"ALedgerThatReachedTheHealthStaysGoneWhenTheHealthRises",
     [](T& t) {
       // Reaching the health exactly is enough to be gone. The flag is kept, not worked out anew
       // from the health, so raising it to 500 changes nothing and the next 10 is refused.
       t.b->AccumulateDamage(100);
       t.b->SetCurrentHealth(500);
       t.b->AccumulateDamage(10);
       t.Ledger();
     },
     "ledger 100 gone", false, false, 500},
    {"CleaningADeadBridgesLedgerLeavesItGone",
     [](T& t) {
       t.b->AccumulateDamage(10);
       t.b->Kill();
       // Cleaning zeroes the amount but takes the alive flag from the bridge's own state, so a
       // dead one stays gone.
       t.b->CleanAccumulatedDamage();
       t.Ledger();
     },
     "dead(reports 1) ledger 0 gone", true, false, 0},
    {"CleaningALiveBridgesLedgerMakesItAliveAgain",
     [](T& t) {
       t.b->AccumulateDamage(100);
       t.b->CleanAccumulatedDamage();
       t.Ledger();
     },
     "ledger 0 alive", false, false, 100},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, BridgeEdgeTest, ::testing::ValuesIn(kBridgeCases),
                         [](const ::testing::TestParamInfo<BridgeCase>& info) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // or underscores, so a new row must keep to that.
                           return std::string(info.param.name);
                         });

// The mission controller runs the activation and the show of the enemies it keeps in its
// inactive pool; an enemy destroyed meanwhile ends them.
TEST_F(BridgeTest, TheControllerRunsTheRoutinesOfAPooledEnemyUntilItIsGone) {
  // The bridge's own flag stays on, but under an inactive parent it is inactive in the scene until
  // it leaves the holder.
  holder->SetActive(false);
  b->Wave = 0;
  b->showOnStart = true;
  controller->UpdateEnemiesAndCoversFromOleada();
  RunFor(0.5);
  // One call starts both routines, the show first. The activation ends a frame later because of
  // its extra frame.
  EXPECT_EQ(log, "pre-show pre-activate post-show@7 free post-activate@8 free");
  EXPECT_TRUE(b->isActive);

  auto* gone = engine::GameObject::Create("gone")->AddComponent<CustomEnemy>();
  gone->transform()->SetParent(holder->transform(), false);
  gone->showOnStart = true;
  controller->map_custom_enemies.emplace_back(gone);
  controller->UpdateEnemiesAndCoversFromOleada();
  Step();
  // One step in, the routines are still inside their wait, so the run that follows resumes them
  // with their enemy gone.
  engine::Destroy(gone->gameObject());
  RunFor(0.5);
  // The entry stays in the list and reads as null, so code that walks the list has to expect empty
  // entries.
  EXPECT_EQ(controller->map_custom_enemies.back().get(), nullptr);
}

TEST_F(BridgeTest, WaitAndDestroyRemovesTheObjectAfterItsTime) {
  // The reference turns null when the object is destroyed, whereas the raw pointer b must not be
  // used after that.
  engine::Ref<engine::GameObject> go = b->gameObject();
  b->StartRoutine(&CustomEnemy::waitAndDestroy, 0.5f);
  RunFor(0.45);
  EXPECT_NE(go.get(), nullptr);
  RunFor(0.1);
  EXPECT_EQ(go.get(), nullptr);
}

// The death report: a boss kill, or a kill of the mission that also counts for its wave when it
// is the current one and for the turn once its turn has come; the score is 50 × the level of its
// initial health.
TEST_F(BridgeTest, TheDeathReportCountsByKindWaveAndTurn) {
  struct Case {
    const char* name;
    bool boss;
    int wave, turn;
    int waveKills, turnKills, missionKills, bossKills;
  };
  // With wave 1 and turn 1 current, the turn count ignores the wave: the enemy of wave 2, turn 0
  // adds to the turn but not to the wave. A boss adds to neither, nor to the mission's enemy
  // kills.
  const Case cases[] = {
      {"of the current turn", false, 1, 1, 1, 1, 1, 0},
      {"of an earlier turn", false, 1, 0, 1, 1, 1, 0},
      {"of a later turn", false, 1, 2, 1, 0, 1, 0},
      {"of another wave", false, 2, 0, 0, 1, 1, 0},
      {"a boss", true, 1, 1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kills are kept partly in static data and partly in the controller, so both are reset or
    // one case would add to the next.
    MissionTempData::resetValues();
    controller->resetMissionData();
    controller->id_oleada_actual = 1;
    controller->turnoEnOleadaActual = 1;
    controller->total_turnos_enOleadaActual = 3;
    controller->total_enemigos_enOleadaActual = 5;
    controller->total_bosses_mision = 2;
    auto* e = engine::GameObject::Create("turret")->AddComponent<CustomEnemy>();
    e->isBoss = c.boss;
    e->Wave = c.wave;
    e->Turn = c.turn;
    // Far above the current 20, so the expected score of 900 (50 × 18) can come just from the
    // initial health.
    e->InitialHealth = 1500;
    e->CurrentHealth = 20;
    e->Kill();
    EXPECT_EQ(controller->EnemiesDiedCounter_enOleadaActual, c.waveKills);
    EXPECT_EQ(controller->EnemiesDiedCounter_enTurno, c.turnKills);
    EXPECT_EQ(controller->EnemiesDiedCounter_enMisionActual, c.missionKills);
    EXPECT_EQ(controller->BossesDiedCounter_enMisionActual, c.bossKills);
    EXPECT_EQ(MissionTempData::bossesDied, c.bossKills);
    EXPECT_EQ(MissionTempData::puntosEnemigosEliminados, 50 * 18);
  }
}

// The record as the mission builder copies it, normal and hard.
class CustomEnemyRecordTest : public coverline::testing::EngineTest {
 protected:
  // The mode and factor are static and outlive the test. Left set, they would scale the records of
  // later tests.
  void TearDown() override {
    MissionTempData::isModeHard = false;
    MissionTempData::factorHard = 1;
    EngineTest::TearDown();
  }
};

TEST_F(CustomEnemyRecordTest, TheRecordIsCopiedWithTheHardModeFactors) {
  CustomEnemyData d;
  d.Wave = 2;
  d.Turn = 1;
  d.isBoss = true;
  d.ActivateOnlyOnSceneDetected = true;
  d.showOnStart = true;
  d.Delay = 0.5f;
  d.AlarmTime = 4;
  d.frequencyShootMin = 2;
  d.frequencyShootMax = 4;
  d.ShootingDurationMin = 1;
  d.ShootingDurationMax = 3;
  d.hasTargetMark = true;
  d.AllowTargetMark = false;
  d.speed_interpoints = 0.7f;
  d.speed_onalarm = 0.9f;
  d.Damage = 8;
  d.DamageProbability = 0.4f;
  d.InitialHealth = 200;
  d.Speed = 9;
  struct Case {
    const char* name;
    bool hard;
    float f;
  };
  for (const Case& c : {Case{"normal", false, 1}, Case{"hard", true, 2}}) {
    SCOPED_TRACE(c.name);
    MissionTempData::isModeHard = c.hard;
    MissionTempData::factorHard = c.f;
    CustomEnemy& e = *engine::GameObject::Create("turret")->AddComponent<CustomEnemy>();
    DataUtils::SetNotInSceneData(&e, d);
    // With a factor of 2, shoot is 1.2 and last is 3: the interval of 2 to 4 becomes 2.4 to 4.8,
    // the duration of 1 to 3 becomes 3 to 9, and the health of 200 becomes 600.
    const float shoot = c.hard ? c.f * 0.6f : 1;
    const float last = c.hard ? c.f * 1.5f : 1;
    EXPECT_EQ(e.Wave, 2);
    EXPECT_EQ(e.Turn, 1);
    EXPECT_TRUE(e.isBoss);
    EXPECT_TRUE(e.ActivateOnlyOnSceneDetected);
    EXPECT_TRUE(e.showOnStart);
    EXPECT_FLOAT_EQ(e.Delay, 0.5f);
    EXPECT_FLOAT_EQ(e.AlarmTime, 4);
    EXPECT_FLOAT_EQ(e.frequencyShootMin, 2 * shoot);
    EXPECT_FLOAT_EQ(e.frequencyShootMax, 4 * shoot);
    EXPECT_FLOAT_EQ(e.frequencyShootDurationMin, 1 * last);
    EXPECT_FLOAT_EQ(e.frequencyShootDurationMax, 3 * last);
    EXPECT_TRUE(e.hasTargetMark);
    EXPECT_FALSE(e.AllowTargetMark);
    EXPECT_FLOAT_EQ(e.speed_interpoints, 0.7f);
    EXPECT_FLOAT_EQ(e.speed_onalarm, 0.9f);
    EXPECT_FLOAT_EQ(e.Damage, 8 * (c.hard ? c.f * 1.25f : 1));
    // In hard mode this is 0.4 × 2.7 = 1.08: the copy does not cap the probability at 1.
    EXPECT_FLOAT_EQ(e.DamageProbability, 0.4f * (c.hard ? c.f * 1.35f : 1));
    EXPECT_FLOAT_EQ(e.InitialHealth, 200 * last);
    EXPECT_FLOAT_EQ(e.CurrentHealth, 200 * last);
    EXPECT_FLOAT_EQ(e.Speed, 2);  // not taken from the record
  }
}

// Outside a mission the builder names the copy of its template and finds its points under
// "CoberturasEnemies/"; a template that is missing gives nothing.
TEST_F(CustomEnemyRecordTest, TheBuilderCopiesTheTemplateNamedByTheRecord) {
  engine::GameObject* points = engine::GameObject::Create("CoberturasEnemies");
  engine::GameObject* anchor = engine::GameObject::Create("anchor_a");
  anchor->transform()->SetParent(points->transform(), false);
  CustomEnemyData d;
  d.Id = 4;
  d.Wave = 1;
  d.Turn = 2;
  d.Prefab = "PowerGenerator";
  // The second name matches no object. It is skipped without leaving an empty entry, so the path
  // ends up with one point.
  d.InitialPath = {"anchor_a", "nowhere"};
  d.InitialHealth = 300;
  CustomEnemy* e = DataUtils::CreateCustomEnemyFromData(d);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->gameObject()->name(), "CustomEnemy4_1_2");
  EXPECT_FLOAT_EQ(e->CurrentHealth, 300);
  ASSERT_EQ(e->InitialPath.size(), 1u);
  EXPECT_EQ(e->InitialPath.front().get(), anchor->transform());
  d.Prefab = "NoSuchTemplate";
  EXPECT_EQ(DataUtils::CreateCustomEnemyFromData(d), nullptr);
  // The search includes inactive objects, so a half-built copy left switched off would be counted
  // too.
  EXPECT_EQ(engine::FindObjectsOfType<CustomEnemy>(true).size(), 1u);  // and leaves no object
}

}  // namespace
