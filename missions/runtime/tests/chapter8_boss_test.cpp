// The chapter 8 boss script: living scripted enemies counted per turn of the boss wave, the
// cutscene and stage animation of each cleared turn, the forced next turn, and the boss's death
// with the last scripted enemy.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "combat/effects/animation_scripts.h"
#include "combat/special_enemies/custom_enemy.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scripting/chapter8_boss_events.h"
#include "missions/runtime/scripting/chapter8_events.h"
#include "missions/runtime/tests/mission_scene.h"

namespace {

using coverline::testing::ControllerTest;

// Fixture for the boss script without a level. A test calls Mission() first, then Scripted() and
// Stage() for what the script should know, and Boss() last, because Boss() steps the engine and
// the living are counted as the bridge starts.
class Chapter8BossTest : public ControllerTest {
 protected:
  // The mission in wave `wave`, turn `turn`, with `turnsInTable` turn thresholds for wave 2.
  void Mission(int wave, int turn, int turnsInTable) {
    controller->id_oleada_actual = wave;
    controller->turnoEnOleadaActual = turn;
    // Leaves room above the turns used here (at most 3), so a forced next turn has somewhere to
    // go.
    controller->total_turnos_enOleadaActual = 9;
    // A fresh map for each call, filled for wave 2 alone; a test in another wave must add its own
    // entry. The length of the vector matters to the script: with one threshold it counts turn 0
    // only.
    controller->enemiesDiedToNextTurno_enOleadaActual =
        std::make_shared<std::map<int, std::vector<int>>>();
    (*controller->enemiesDiedToNextTurno_enOleadaActual)[2] =
        std::vector<int>(static_cast<size_t>(turnsInTable), 1);
  }
  CustomEnemy* Scripted(int wave, int turn) {
    auto* e = engine::GameObject::Create("laser")->AddComponent<CustomEnemy>();
    e->Wave = wave;
    e->Turn = turn;
    e->InitialHealth = e->CurrentHealth = 100;
    // Registration with the controller is how the boss script gets to know an enemy; it holds no
    // list of its own that a test fills.
    controller->map_custom_enemies.emplace_back(e);
    return e;
  }
  PlayAnimationOnEnable* Stage(const std::string& name) {
    auto* s = engine::GameObject::Create(name)->AddComponent<PlayAnimationOnEnable>();
    // Disabled at first, so that a later enabled() can only come from the script clearing the
    // stage's turn.
    s->setEnabled(false);
    return s;
  }
  // The boss script over a bridge in wave 2, created as the level creates it (fields first),
  // and the bridge activated.
  Chapter8_Boss_Events* Boss(std::vector<std::string> names, int totalTurns = 2) {
    // The bridge goes through Scripted() too, so it is registered in wave 2, turn 0 like the
    // others, yet the expected counts leave it out.
    bridge = Scripted(2, 0);
    auto* go = engine::GameObject::Create("boss_events");
    // Inactive while the component is added, so the script does not start before its bridge, stage
    // names and total are set.
    go->SetActive(false);
    auto* b = go->AddComponent<Chapter8_Boss_Events>();
    b->EnemyBridge = bridge;
    b->anims_names = std::move(names);
    b->TotalTurns = totalTurns;
    go->SetActive(true);
    bridge->StartRoutine(&CustomEnemy::Activate, 0.0f);
    Step();
    return b;
  }
  // The player's franjas_activas flag stands for a running cutscene in these tests.
  bool Cutscene() const { return player->franjas_activas; }
  // Null until Boss() has run.
  CustomEnemy* bridge = nullptr;
};

TEST_F(Chapter8BossTest, TurnsOfTheBossWaveAreClearedOneByOneAndTheLastDeathKillsTheBoss) {
  Mission(2, 0, 3);
  // Two enemies in turn 0 show that a turn is cleared by its last death: the count goes 2, 1, 0
  // and the cutscene comes only at 0.
  std::vector<CustomEnemy*> t0{Scripted(2, 0), Scripted(2, 0)};
  CustomEnemy* t1 = Scripted(2, 1);
  CustomEnemy* t2 = Scripted(2, 2);
  CustomEnemy* elsewhere = Scripted(1, 0);
  CustomEnemy* dead = Scripted(2, 0);
  dead->isDead = true;
  PlayAnimationOnEnable* s0 = Stage("stage_0");
  PlayAnimationOnEnable* s1 = Stage("stage_1");
  Chapter8_Boss_Events* boss = Boss({"stage_0", "stage_1"});
  EXPECT_TRUE(bridge->isBoss);
  EXPECT_TRUE(bridge->isActive);
  // Turn 0 has four registered enemies: two living, one dead and the bridge. Only the two living
  // count. The total below is 2 + 1 + 1 plus the one in wave 1, so 5.
  EXPECT_EQ(boss->TurnsAlive(), (std::vector<int>{2, 1, 1})) << "the dead one is not counted";
  EXPECT_EQ(boss->EnemiesAlive(), 5) << "every wave counts towards the boss's death";

  t0[0]->Kill();
  EXPECT_FALSE(Cutscene());
  t0[1]->Kill();
  Step();
  EXPECT_TRUE(Cutscene());
  EXPECT_TRUE(s0->enabled());
  EXPECT_FALSE(s1->enabled());
  EXPECT_EQ(boss->CurrentTurn(), 1);
  RunFor(2.2);
  EXPECT_FALSE(Cutscene()) << "a 2 s cutscene";
  EXPECT_EQ(controller->turnoEnOleadaActual, 0) << "the mission is not behind: no forced turn";

  // The mission is put into wave 1 for this one death and back to wave 2 after it. The total drops
  // from 3 to 2 while turn 1 keeps its 1.
  controller->id_oleada_actual = 1;
  elsewhere->Kill();
  controller->id_oleada_actual = 2;
  EXPECT_EQ(boss->TurnsAlive()[1], 1) << "a death in another wave lowers no turn";
  EXPECT_EQ(boss->EnemiesAlive(), 2);

  t1->Kill();
  Step();
  EXPECT_TRUE(s1->enabled());
  EXPECT_EQ(boss->CurrentTurn(), 2);
  RunFor(2.2);
  EXPECT_FALSE(bridge->isDead);
  // The last living scripted enemy: the total goes from 1 to 0, and that kills the bridge.
  t2->Kill();
  Step();
  EXPECT_TRUE(bridge->isDead);
  EXPECT_FALSE(bridge->isActive);
  EXPECT_FALSE(Cutscene()) << "the boss dies without a further cutscene";
}

TEST_F(Chapter8BossTest, AClearedTurnBehindTheMissionForcesTheNextTurnAfterASecond) {
  // The mission is already in turn 2 while the script still stands at turn 0. Clearing turn 0
  // moves the script to 1, still behind 2, so the mission is pushed on from 2 to 3.
  Mission(2, 2, 3);
  CustomEnemy* t0 = Scripted(2, 0);
  // Stays alive so that the death in turn 0 is not the last one, which would kill the boss instead
  // of opening a cutscene.
  Scripted(2, 1);
  Chapter8_Boss_Events* boss = Boss({});
  t0->Kill();
  Step();
  EXPECT_TRUE(Cutscene());
  EXPECT_EQ(boss->CurrentTurn(), 1);
  // The two runs bracket the one second delay: nothing has changed after about 0.8 s, and the turn
  // has moved by about 1.2 s.
  RunFor(0.8);
  EXPECT_EQ(controller->turnoEnOleadaActual, 2);
  RunFor(0.4);
  EXPECT_EQ(controller->turnoEnOleadaActual, 3);
}

TEST_F(Chapter8BossTest, InTheFirstWaveAClearedTurnDoesNotMoveTheScriptOn) {
  Mission(0, 0, 3);
  Chapter8_Boss_Events* boss = Boss({"stage_0"});
  PlayAnimationOnEnable* s0 = Stage("stage_0");
  // Boss() has already started the script with neither this wave nor these enemies, so the wave,
  // its thresholds and its enemies are set first and init() is then run again by hand.
  boss->Wave = 0;
  (*controller->enemiesDiedToNextTurno_enOleadaActual)[0] = {1, 1};
  CustomEnemy* a = Scripted(0, 0);
  Scripted(0, 1);
  boss->init();
  a->Kill();
  // Shorter than the 2 s cutscene, so one started by the kill would still be showing at the check.
  RunFor(1.5);
  EXPECT_EQ(boss->CurrentTurn(), 0);
  EXPECT_FALSE(Cutscene());
  EXPECT_FALSE(s0->enabled());
}

TEST_F(Chapter8BossTest, AStageNameNotFoundLeavesItsTurnWithoutAnimation) {
  Mission(2, 0, 3);
  CustomEnemy* t0 = Scripted(2, 0);
  CustomEnemy* t1 = Scripted(2, 1);
  Scripted(2, 2);
  PlayAnimationOnEnable* hidden = Stage("stage_hidden");
  // Must be hidden before Boss(), which is where the stage names are looked up.
  hidden->gameObject()->SetActive(false);
  PlayAnimationOnEnable* s1 = Stage("stage_1");
  Chapter8_Boss_Events* boss = Boss({"stage_hidden", "stage_1"});
  EXPECT_TRUE(LogContains("stage_hidden"));
  // A name not found keeps an empty slot, so the index still equals the turn: stage_1 stays at 1
  // and plays when turn 1 is cleared.
  ASSERT_EQ(boss->animations.size(), 2u);
  EXPECT_FALSE(boss->animations[0]) << "only active objects are found";
  t0->Kill();
  Step();
  EXPECT_TRUE(Cutscene()) << "the turn is cleared all the same";
  EXPECT_EQ(boss->CurrentTurn(), 1);
  RunFor(2.2);
  t1->Kill();
  Step();
  EXPECT_TRUE(s1->enabled());
}

TEST_F(Chapter8BossTest, ATurnPastTheMissionsTurnsOpensNoNextTurn) {
  // One threshold makes turn 0 the only turn in the table, while two enemies are placed in turn 1.
  Mission(2, 0, 1);
  CustomEnemy* t0 = Scripted(2, 0);
  CustomEnemy* t1 = Scripted(2, 1);
  Scripted(2, 1);
  Chapter8_Boss_Events* boss = Boss({});
  EXPECT_EQ(boss->TurnsAlive(), std::vector<int>{1}) << "a turn beyond the table is not counted";
  t0->Kill();
  RunFor(2.2);
  EXPECT_EQ(boss->CurrentTurn(), 1);
  // Turn 1 has no count to lower, so the script logs it and stays at 1. The death still lowers the
  // total, from 2 to 1, and the remaining enemy keeps the boss alive.
  t1->Kill();
  RunFor(2.2);
  EXPECT_TRUE(LogContains("turn 1 of wave 2"));
  EXPECT_EQ(boss->CurrentTurn(), 1);
  EXPECT_EQ(boss->EnemiesAlive(), 1);
  EXPECT_FALSE(bridge->isDead);
}

// The test level's boss arena: a bridge and four scripted enemies in wave 2 (two in turn 0, one
// each in turns 1 and 2) and the stage animations of turns 0 and 1, activated by the mission's
// wave refresh.
class Chapter8ArenaTest : public coverline::testing::EngineTest {
 protected:
  static CustomEnemy* Named(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<CustomEnemy>() : nullptr;
  }
};

TEST_F(Chapter8ArenaTest, TheWaveRefreshActivatesTheBridgeAndTheArenaPlaysItsStages) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("test_level"));
  Step();
  MissionTempData::resetValues();
  auto* scene = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
  Step();
  scene->resetMissionData();
  // The bridge is registered along with the four lasers, but the total expected below is 4.
  for (const char* name : {"c8_bridge", "c8_laser_0_a", "c8_laser_0_b", "c8_laser_1", "c8_laser_2"})
    scene->map_custom_enemies.emplace_back(Named(name));
  scene->enemiesDiedToNextTurno_enOleadaActual =
      std::make_shared<std::map<int, std::vector<int>>>();
  (*scene->enemiesDiedToNextTurno_enOleadaActual)[2] = {2, 1, 1};
  scene->id_oleada_actual = 2;
  auto* events = engine::GameObject::Find("c8_boss_events")->GetComponent<Chapter8_Boss_Events>();
  ASSERT_TRUE(events);
  ASSERT_EQ(events->animations.size(), 2u);
  EXPECT_TRUE(events->animations[0] && events->animations[1]);
  CustomEnemy* bridge = Named("c8_bridge");
  EXPECT_TRUE(bridge->isBoss);

  scene->UpdateEnemiesAndCoversFromOleada();
  EXPECT_EQ(events->TurnsAlive(), (std::vector<int>{2, 1, 1})) << "counted as the bridge starts";
  EXPECT_EQ(events->EnemiesAlive(), 4);
  RunFor(0.5);
  EXPECT_TRUE(bridge->isActive);
  EXPECT_FALSE(bridge->transform()->parent()) << "an active bridge leaves the arena's hierarchy";

  // No step follows the two kills: the stage component is enabled within the last Kill() itself,
  // while its clip starts only after a delay that the 0.7 s run covers.
  Named("c8_laser_0_a")->Kill();
  Named("c8_laser_0_b")->Kill();
  EXPECT_TRUE(events->animations[0]->enabled());
  RunFor(0.7);
  auto* stage0 = engine::GameObject::Find("c8_stage_0")->GetComponent<engine::Animation>();
  EXPECT_TRUE(stage0->IsPlaying("open")) << "the stage plays after its own delay";
  EXPECT_EQ(events->CurrentTurn(), 1);
  // Turn 1 is cleared only 0.7 s after turn 0, and turn 2 right after it with no time between, so
  // clearing does not wait for the earlier stage to finish.
  Named("c8_laser_1")->Kill();
  EXPECT_TRUE(events->animations[1]->enabled());
  Named("c8_laser_2")->Kill();
  EXPECT_TRUE(bridge->isDead);
}

// The pillars' movements: the events' sources, the stop of a looping clip only, the reveals.
struct PillarCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // The start and end are method names sent to the object as messages, so a misspelt one is not
  // caught by the compiler.
  const char* start;
  const char* end;
  int pillar;            // 1..3
  const char* revealed;  // the object the end shows, or null
};

// GoogleTest finds this by argument lookup and prints the case's name rather than the raw bytes of
// the struct.
void PrintTo(const PillarCase& c, std::ostream* os) {
  *os << c.name;
}

class Chapter8PillarTest : public coverline::testing::EngineTest,
                           public ::testing::WithParamInterface<PillarCase> {};

TEST_P(Chapter8PillarTest, AMovementPlaysItsPillarsClipAndOnlyALoopStopsAtItsEnd) {
  const PillarCase& c = GetParam();
  // Both passes run in one test and the first pass's objects are not destroyed; each pass works
  // through its own pointers, so the repeated names do no harm.
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "not looping");
    auto* go = engine::GameObject::Create("chapter8");
    auto* events = go->AddComponent<chapter8_events>();
    engine::AudioSource* sources[3];
    for (auto*& src : sources)
      src = engine::GameObject::Create("pillar")->AddComponent<engine::AudioSource>();
    events->AudioPillar1 = sources[0];
    events->AudioPillar2 = sources[1];
    events->AudioPillar3 = sources[2];
    // 441000 samples at 44100 Hz, ten seconds of mono. No time is run in the test, so a clip found
    // stopped was stopped by the end message and did not run out.
    const engine::AssetRef<engine::AudioClip> clip(
        engine::AudioClip::Create("pillar_move", 44100 * 10, 1, 44100));
    // Only the Up fields are set, yet the Down cases expect sound and the same loop flag: a pillar
    // uses one clip both ways.
    events->Pillar1UpClip = events->Pillar2UpClip = events->Pillar3UpClip = clip;
    events->Pillar1UpClipLoop = events->Pillar2UpClipLoop = events->Pillar3UpClipLoop = loop;
    engine::GameObject* shown[2] = {engine::GameObject::Create("shown_on_1"),
                                    engine::GameObject::Create("shown_on_2")};
    for (engine::GameObject* o : shown) o->SetActive(false);
    events->ObjectToShowOnPillar1Down = shown[0];
    events->ObjectToShowOnPillar2Down = shown[1];

    go->SendMessage(c.start);
    engine::AudioSource* mine = sources[c.pillar - 1];
    EXPECT_TRUE(mine->isPlaying());
    EXPECT_EQ(mine->loop, loop);
    for (engine::AudioSource* other : sources)
      if (other != mine) EXPECT_FALSE(other->isPlaying());
    go->SendMessage(c.end);
    EXPECT_EQ(mine->isPlaying(), !loop) << "a clip that does not loop plays out";
    // The null test must come first, since comparing a string with a null pointer is undefined.
    // With no revealed name both objects must stay hidden; otherwise just the named one shows.
    for (engine::GameObject* o : shown)
      EXPECT_EQ(o->activeSelf(), c.revealed && o->name() == c.revealed) << o->name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pillars, Chapter8PillarTest,
    ::testing::Values(
        PillarCase{"Pillar1Up", "Pillar1Up_Start", "Pillar1Up_End", 1, nullptr},
        PillarCase{"Pillar1Down", "Pillar1Down_Start", "Pillar1Down_End", 1, "shown_on_1"},
        PillarCase{"Pillar2Up", "Pillar2Up_Start", "Pillar2Up_End", 2, nullptr},
        PillarCase{"Pillar2Down", "Pillar2Down_Start", "Pillar2Down_End", 2, "shown_on_2"},
        PillarCase{"Pillar3Up", "Pillar3Up_Start", "Pillar3Up_End", 3, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
