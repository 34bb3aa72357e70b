// The mission build from a small hand-written mission document: entities under the inactive
// pool (mechs outside it), names and counts, the first wave refresh 0.2 s later, covers of the
// mission, the turn table shared with the configuration, re-parented cover points, the title,
// the tournament clock, the reading rules of the document and a missing start cover point; a
// rebuild replaces the document's custom enemies and keeps those the level lists.

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawn_slot.h"
#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "core/audio_controller.h"
#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_progress.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/tests/mission_scene.h"
#include "tests/support/engine_fixture.h"

namespace {

using coverline::testing::BuildHud;
using coverline::testing::HudChild;

// Lays out by hand the scene objects that the build looks up by name, then lets a controller build
// a small document on top of them. Tests that need a different scene change these objects before
// calling Build.
class MissionBuildTest : public coverline::testing::EngineTest {
 protected:
  // CoberturasEnemies/{p_a, p_b, c_1 (cover of the mission), c_2 (cover of another)},
  // SpawnsPlayer/{cover_start}, SpawnerA with two soldier slots, a HUD and the camera effect.
  void SetUp() override {
    EngineTest::SetUp();
    hud_ = BuildHud();
    auto* covers = engine::GameObject::Create(LevelCache::kCoversRoot);
    HudChild(covers, "p_a");
    HudChild(covers, "p_b");
    // The mission is deliberately the second entry of the list, so a match has to look through all
    // the associated missions and not just the first.
    HudChild(covers, "c_1")->AddComponent<CoberturaEnemy>()->mission_asociada = {"x",
                                                                                 "runtime_build"};
    // Belongs to another mission only. It is dropped when the level cache filters the covers and
    // kept when there is no cache, which gives the counts of 1 and 2 in the cover test.
    HudChild(covers, "c_2")->AddComponent<CoberturaEnemy>()->mission_asociada = {"other"};
    auto* spawns = engine::GameObject::Create(LevelCache::kSpawnsRoot);
    start_ = HudChild(spawns, "cover_start")->AddComponent<SpawnPlayerValues>();
    auto* spawner = engine::GameObject::Create("SpawnerA");
    spawner->AddComponent<Spawner>();
    HudChild(spawner, "slot1")->AddComponent<EnemySpawnSlot>();
    HudChild(spawner, "slot2")->AddComponent<EnemySpawnSlot>();
    filter_ = engine::GameObject::Create("MainCamera")->AddComponent<Nadir_LookupFilter>();
    // An id that can be recognised later as the player's characterPlayerID.
    character_.id = 7;
    character_.character_prefab_delayed.path = "Prefabs/Characters/TestPlayer";
    // The static points at a member of this fixture, so TearDown must reset it before the fixture
    // is destroyed.
    MLoadMission::SelectedCharacter = &character_;
  }
  void TearDown() override {
    MLoadMission::SelectedCharacter = nullptr;
    EngineTest::TearDown();
  }

  // A controller that starts (and builds) on the next frame.
  SceneController* Build(const std::string& mission, bool withCache = false) {
    // This request is used up by the build, so it has to be set again before each controller that
    // should read a document.
    Centinelas::mission_load = mission;
    auto* go = engine::GameObject::Create("SceneController");
    // Kept inactive while it is being set up: the cache has to be in place before the controller
    // starts, because the build already uses it.
    go->SetActive(false);
    auto* controller = go->AddComponent<SceneController>();
    if (withCache)
      controller->Cache = engine::GameObject::Create("Level")->AddComponent<LevelCache>();
    go->SetActive(true);
    // The controller starts in this frame, and with it the whole build runs. The caller gets back
    // a controller whose lists are filled.
    Step();
    return controller;
  }
  // Turns a path into the names of its points, so that a failed comparison prints readable names
  // and the order of the points is checked as well.
  static std::vector<std::string> Names(const std::vector<engine::Ref<engine::Transform>>& ts) {
    std::vector<std::string> out;
    for (const auto& t : ts) out.push_back(t->gameObject()->name());
    return out;
  }

  // These point at objects owned by the engine's scene; a test that destroys one must not use the
  // pointer afterwards.
  InGameHUD* hud_ = nullptr;
  SpawnPlayerValues* start_ = nullptr;
  Nadir_LookupFilter* filter_ = nullptr;
  DataCharacter character_;
};

TEST_F(MissionBuildTest, EntitiesStartInactiveUnderThePoolExceptMechs) {
  SceneController* c = Build("runtime_build");
  engine::GameObject* pool = c->poolEnemies.get();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->name(), "poolEnemies");
  EXPECT_FALSE(pool->activeSelf());

  ASSERT_EQ(c->map_enemies.size(), 3u);  // the record without a controller is skipped
  for (const auto& e : c->map_enemies) {
    EXPECT_EQ(e->transform()->parent(), pool->transform());
    // Their parent is the inactive pool, so none of the soldiers can run before it is taken out of
    // there, whatever its own active flag says.
    EXPECT_FALSE(e->gameObject()->activeInHierarchy());
    EXPECT_TRUE(e->initialized);
    EXPECT_EQ(e->myscenecontroller.get(), c);
    // Every soldier gets the same controller and the same player, so the player must be known by
    // the time this wiring is done.
    EXPECT_EQ(e->myplayercontrol.get(), c->myplayercontrol.get());
  }
  EXPECT_EQ(c->map_enemies[0]->name(), "enemy1_0_0");
  EXPECT_EQ(c->map_enemies[2]->name(), "enemy4_1_1");
  EXPECT_TRUE(c->map_enemies[2]->isBoss);
  ASSERT_EQ(c->map_mechs.size(), 1u);
  EXPECT_EQ(c->map_mechs[0]->name(), "Mech1_1_0");
  // A mech outside the pool is not held inactive by it, unlike the soldiers, the drone and the
  // civilian.
  EXPECT_NE(c->map_mechs[0]->transform()->parent(), pool->transform());
  ASSERT_EQ(c->map_drones.size(), 1u);
  EXPECT_EQ(c->map_drones[0]->transform()->parent(), pool->transform());
  ASSERT_NE(c->myplayercontrol.get(), nullptr);
  EXPECT_EQ(c->map_mechs[0]->myscenecontroller.get(), c);
  EXPECT_EQ(c->map_drones[0]->myscenecontroller.get(), c);
  EXPECT_EQ(c->map_mechs[0]->myplayercontroller.get(), c->myplayercontrol.get());
  EXPECT_EQ(c->map_drones[0]->myplayercontroller.get(), c->myplayercontrol.get());

  ASSERT_EQ(c->map_civilians.size(), 1u);
  civilianController* civ = c->map_civilians[0].get();
  EXPECT_EQ(civ->name(), "civilian5_1_2");
  EXPECT_EQ(civ->transform()->parent(), pool->transform());
  EXPECT_EQ(Names(civ->InitialPath), (std::vector<std::string>{"p_a"}));
  // The points keep the order of the document and not that of the scene, where p_a comes first.
  EXPECT_EQ(Names(civ->CaminoDeFuga01), (std::vector<std::string>{"p_b", "p_a"}));
  EXPECT_FALSE(civ->puedeHuir);

  // Soldiers 1 and 4 (2 counts only once the scene is detected), the mech and the drone.
  EXPECT_EQ(c->total_enemigos_mision, 4);
  EXPECT_EQ(c->total_mechs_mision, 1);
  EXPECT_EQ(c->total_drones_mision, 1);
  // ...and the civilian that counts as an enemy.
  EXPECT_EQ(c->total_enemies.size(), 5u);
  EXPECT_EQ(c->map_spawnables.size(), 1u);
}

TEST_F(MissionBuildTest, SoldiersPlayerSpawnersAndTheMissionSettings) {
  SceneController* c = Build("runtime_build");
  EnemyController* first = c->map_enemies[0].get();
  EXPECT_EQ(Names(first->InitialPath), (std::vector<std::string>{"p_a", "p_b"}));
  // Preferred covers are turned from names into the cover components of the scene, here c_1.
  ASSERT_EQ(first->coversPreferentes.size(), 1u);
  EXPECT_EQ(first->coversPreferentes[0]->name(), "c_1");
  EXPECT_EQ(first->damage_objetive, 100);

  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->myscenecontroller.get(), c);
  // The id of the character selected in SetUp; it reaches the player through the static and not
  // through the mission document.
  EXPECT_EQ(player->characterPlayerID, 7);
  EXPECT_TRUE(player->hasbazooka);
  EXPECT_FALSE(player->hasfrancotirador);
  EXPECT_EQ(player->ZoomCam, 35);
  EXPECT_EQ(player->myspawnplayer.get(), start_);

  ASSERT_EQ(c->map_spawners.size(), 1u);  // the record naming no scene object is skipped
  Spawner* spawner = c->map_spawners[0].get();
  EXPECT_TRUE(spawner->isInitialized());
  // The spawner exists in the scene already. The build does not create it but finds it by name and
  // fills it from the record.
  EXPECT_EQ(spawner->HordeNumber, 1);
  EXPECT_TRUE(spawner->DisableAfterHorde);
  EXPECT_EQ(spawner->MaxSpawns, 4);
  ASSERT_EQ(spawner->slots().size(), 2u);
  for (EnemySpawnSlot* slot : spawner->GetComponentsInChildren<EnemySpawnSlot>())
    EXPECT_EQ(slot->data.Id, 10);  // one record serves both slots

  EXPECT_EQ(c->mission_name, "runtime_build");
  // Taking the request empties it. A later build without a new request therefore stays with the
  // loaded configuration.
  EXPECT_EQ(Centinelas::mission_load, "");
  EXPECT_EQ(MissionTempData::EpisodioId, 9);
  EXPECT_EQ(MissionTempData::CurrentWaveInMission, 1);
  EXPECT_EQ(c->estadoescena, SceneController::EstadosEscena::normal);
  EXPECT_EQ(filter_->DepthProfundidad, 12);
  EXPECT_EQ(c->CombatLevelRecommended, 530);
  // The factor is the gap between the recommended and the player's own level divided by 15, and 0
  // once the gap is below 1. With an own level of 500 the gap is 30 and the factor 2; with 530 or
  // more it is 0. Both branches are allowed because the own level is not set here.
  const int gap = c->CombatLevelRecommended - c->tuCombatLevel;
  EXPECT_FLOAT_EQ(c->difficultyFactor, gap >= 1 ? gap / 15.0f : 0.0f);
  ASSERT_NE(c->myaudiocontroller.get(), nullptr);  // skin 1 plays the bazooka music
}

TEST_F(MissionBuildTest, TheTurnTableIsTheConfigurationsOwnAndTheFirstRefreshComesLater) {
  SceneController* c = Build("runtime_build");
  ASSERT_NE(MLoadMission::missionconfigData, nullptr);
  // Addresses are compared, not contents: a copy with equal values would fail. A change made to
  // the table through the controller is thus a change to the loaded configuration.
  EXPECT_EQ(c->enemiesDiedToNextTurno_enOleadaActual.get(),
            &MLoadMission::missionconfigData->enemiesDiedToNextTurno_enOleadaActual);
  EXPECT_EQ(c->TurnsInWave(0), 1);
  EXPECT_EQ(c->TurnsInWave(1), 2);
  // A wave outside the table has no turns; asking for it is allowed and gives 0.
  EXPECT_EQ(c->TurnsInWave(5), 0);

  // The first refresh is scheduled 0.2 s after the build. It is still pending after 0.18 s and has
  // run after 0.22 s, so the two checks enclose the moment closely.
  EXPECT_TRUE(c->IsInvoking("UpdateEnemiesAndCoversFromOleada"));
  RunFor(0.18);
  EXPECT_TRUE(c->IsInvoking("UpdateEnemiesAndCoversFromOleada"));
  RunFor(0.04);
  EXPECT_FALSE(c->IsInvoking("UpdateEnemiesAndCoversFromOleada"));
}

TEST_F(MissionBuildTest, CoversOfTheMissionWithTheCacheEveryCoverWithout) {
  SceneController* withoutCache = Build("runtime_build");
  EXPECT_EQ(withoutCache->map_coberturas.size(), 2u);
  // The first controller has to be gone before the second is built in the same scene. Destruction
  // takes effect with the frame, hence the Step.
  engine::Destroy(withoutCache->gameObject());
  Step();
  SceneController* cached = Build("runtime_build", true);
  ASSERT_EQ(cached->map_coberturas.size(), 1u);
  EXPECT_EQ(cached->map_coberturas[0]->name(), "c_1");
  // The soldier's path names a point that the scene does not have. It is left out, the points that
  // do exist keep their order, and its name goes to the log.
  EXPECT_EQ(Names(cached->map_enemies[0]->InitialPath), (std::vector<std::string>{"p_a", "p_b"}));
  EXPECT_TRUE(LogContains("nowhere"));  // the missing point is named
}

TEST_F(MissionBuildTest, AMissingStartCoverInTheCacheStopsTheBuildWithoutAPlayer) {
  // SetUp always creates the start cover, so it is removed here, with a Step to complete the
  // removal before the controller looks for it.
  engine::Destroy(start_->gameObject());
  Step();
  SceneController* c = Build("runtime_build", true);
  EXPECT_TRUE(LogContains("no player cover point 'cover_start'", engine::LogLevel::Error));
  EXPECT_EQ(c->myplayercontrol.get(), nullptr);
  // The build gives up before it adds a soldier, and it does not schedule the first wave refresh,
  // so nothing later runs without a player.
  EXPECT_TRUE(c->map_enemies.empty());
  EXPECT_FALSE(c->IsInvoking("UpdateEnemiesAndCoversFromOleada"));
}

TEST_F(MissionBuildTest, ACoverPointOnACarrierIsStillFoundByItsName) {
  auto* carrier = engine::GameObject::Create("Truck");
  // The build moves the cover under this parent. Its old path below SpawnsPlayer then no longer
  // exists, which is why the lookup by path fails while the one by name has to succeed.
  start_->ObjetoPadre = carrier->transform();
  SceneController* c = Build("runtime_build");
  EXPECT_EQ(start_->transform()->parent(), carrier->transform());
  EXPECT_EQ(engine::GameObject::Find("SpawnsPlayer/cover_start"), nullptr);
  engine::GameObject* found = nullptr;
  c->BuscaObjetoEmparentado(nullptr, "cover_start", found);
  EXPECT_EQ(found, start_->gameObject());
  // An object that was already found is passed straight through, even if its name differs: the
  // search by name is only the fallback for null.
  c->BuscaObjetoEmparentado(carrier, "cover_start", found);
  EXPECT_EQ(found, carrier);
  // The result still holds the carrier from the call before, so this also shows that a failed
  // search resets it to null.
  c->BuscaObjetoEmparentado(nullptr, "unknown", found);
  EXPECT_EQ(found, nullptr);
}

// The chapter number of the document has no entry in the chapter list. The build carries on,
// leaves the difficulty null and logs only a warning, so readers of Difficulty must expect null.
TEST_F(MissionBuildTest, AChapterMissingFromTheChapterListLeavesNoDifficultyAndIsLogged) {
  Build("runtime_build");  // chapter 9 of a three-chapter campaign
  EXPECT_EQ(MissionTempData::Difficulty, nullptr);
  EXPECT_TRUE(LogContains("no chapter 9 in Data/chapters_list", engine::LogLevel::Warning));
}

TEST_F(MissionBuildTest, TitleOfANormalAndOfAFinalBossMission) {
  SceneController* normal = Build("runtime_build");
  EXPECT_TRUE(hud_->PanelTitle_obj->activeSelf());
  EXPECT_EQ(hud_->PanelTitle_text->text, "<size=25>Chapter 9 - 2</size>\nruntime_title");
  EXPECT_EQ(hud_->PanelTitle_text->color, engine::Color(0, 0, 0, 0.65f));
  // Removes the normal mission's controller completely, so that the title checked next can only
  // come from the boss mission.
  engine::Destroy(normal->gameObject());
  Step();

  hud_->PanelTitle_obj->SetActive(false);
  SceneController* boss = Build("runtime_final_boss");
  EXPECT_EQ(hud_->PanelTitle_text->text, "<size=25>CHAPTER 3 FINAL BOSS</size>\nruntime_title");
  EXPECT_EQ(hud_->PanelTitle_text->color, engine::Color(1, 1, 1, 0.65f));
  // The boss mission begins with the player already detected, whereas the normal document begins
  // in the normal state.
  EXPECT_EQ(boss->estadoescena, SceneController::EstadosEscena::detectado);
}

TEST_F(MissionBuildTest, NoTitleInGodModeOrAtAVeryLowTimeScale) {
  Centinelas::MODE_DIOS = true;
  SceneController* god = Build("runtime_build");
  EXPECT_FALSE(hud_->PanelTitle_obj->activeSelf());
  engine::Destroy(god->gameObject());
  Step();
  // Switched off again before the second build, so that the low time scale alone has to keep the
  // title hidden.
  Centinelas::MODE_DIOS = false;
  Centinelas::TIMESCALE_GLOBAL = 0.1f;
  Build("runtime_build");
  EXPECT_FALSE(hud_->PanelTitle_obj->activeSelf());
}

// The expected clock for one opponent type. In these rows the maximum lies 9 seconds above the
// start time, and the number of crowns is the opponent type plus one.
struct TournamentCase {
  int opponent;
  float time, max;
  int crowns;
  const char* text;
};
// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter;
// without it the struct would appear as raw bytes.
void PrintTo(const TournamentCase& c, std::ostream* os) {
  *os << "opponent " << c.opponent;
}

class TournamentTimerTest : public MissionBuildTest,
                            public ::testing::WithParamInterface<TournamentCase> {};

TEST_P(TournamentTimerTest, TheClockAndTheBarFollowTheOpponentType) {
  const TournamentCase& t = GetParam();
  // Must be set before Build, since the time and the bar are chosen from it while the mission is
  // being built.
  TournamentMissionTempData::OpponentType = t.opponent;
  SceneController* c = Build("runtime_tournament");
  EXPECT_EQ(c->TimeAttack_time, t.time);
  EXPECT_EQ(c->TIME_ATTACK_MAX, t.max);
  // The HUD holds the bar through a more general type, so the cast both reaches the points and
  // proves that the right component is attached.
  const auto* bar = dynamic_cast<const TournamentProgress*>(hud_->TournamentProgress.get());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->points.size(), static_cast<size_t>(t.crowns));
  EXPECT_TRUE(hud_->TimeAttackObj->activeSelf());
  EXPECT_EQ(hud_->txt_TimeAttack->text, t.text);
  // The objectives panel gives way to the progress panel: one is made transparent, the other
  // opaque, and the bar starts at 0%.
  EXPECT_EQ(hud_->ObjetivesPanelCanvasGroup->alpha, 0);
  EXPECT_EQ(hud_->ProgresoPanelCanvasGroup->alpha, 1);
  EXPECT_EQ(hud_->ProgresoText->text, "0%");
  EXPECT_FALSE(hud_->PanelTitle_obj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Opponents, TournamentTimerTest,
                         ::testing::Values(TournamentCase{0, 40, 49, 1, "0:40"},
                                           TournamentCase{1, 35, 44, 2, "0:35"},
                                           TournamentCase{2, 30, 39, 3, "0:30"}),
                         [](const ::testing::TestParamInfo<TournamentCase>& info) {
                           // Gives the names Opponent0 to Opponent2, so a failing opponent can be
                           // seen from the test name.
                           return "Opponent" + std::to_string(info.param.opponent);
                         });

TEST_F(MissionBuildTest, ANamedMissionIsReadAgainAnUnknownOneKeepsTheLoadedConfiguration) {
  SceneController* c = Build("runtime_build");
  auto first = MLoadMission::missionconfigData;
  // Marks the loaded configuration. If the title is back to the document's own after the rebuild,
  // the document really was read again and not taken from memory.
  first->mission_title = "changed during play";

  // A replay names the mission just played: the document is read again.
  Centinelas::mission_load = "runtime_build";
  c->PreCreateMission();
  ASSERT_NE(MLoadMission::missionconfigData, first);
  EXPECT_EQ(MLoadMission::missionconfigData->mission_title, "runtime_title");

  // An id that reads from neither path keeps the configuration and is logged.
  auto second = MLoadMission::missionconfigData;
  Centinelas::mission_load = "no_such_mission";
  c->PreCreateMission();
  EXPECT_EQ(MLoadMission::missionconfigData, second);
  EXPECT_TRUE(LogContains("load_mission: mission 'no_such_mission' read from neither"));
  // The failed request leaves no trace in the mission name either: it still names the mission that
  // is actually loaded.
  EXPECT_EQ(c->mission_name, "runtime_build");

  // No request at all keeps the loaded configuration too.
  c->PreCreateMission();
  EXPECT_EQ(MLoadMission::missionconfigData, second);
}

TEST_F(MissionBuildTest, ARebuildClearsTheEntitiesOfTheEarlierOne) {
  SceneController* c = Build("runtime_build");
  // Held as engine references because they turn false once their object is destroyed; a raw
  // pointer could not be tested for that.
  engine::Ref<EnemyController> old = c->map_enemies[0].get();
  engine::Ref<PlayerControl> oldPlayer = c->myplayercontrol.get();
  Centinelas::mission_load = "runtime_build";
  c->PreCreateMission();
  // The old entities disappear with the end of the frame and not inside PreCreateMission, so the
  // references can only be checked after this.
  Step();
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldPlayer);
  // Three again and not six: the lists are emptied before they are filled.
  EXPECT_EQ(c->map_enemies.size(), 3u);
  EXPECT_TRUE(c->myplayercontrol);
}

TEST_F(MissionBuildTest, ARebuildReplacesTheDocumentsCustomEnemiesAndKeepsTheLevelsOwn) {
  // The level lists a custom enemy of its own before the mission is built.
  Centinelas::mission_load = "runtime_custom";
  auto* go = engine::GameObject::Create("SceneController");
  // Inactive until the level's own entry is in the list. The Build helper starts the controller
  // straight away and so cannot be used here.
  go->SetActive(false);
  auto* c = go->AddComponent<SceneController>();
  auto* level = engine::GameObject::Create("LevelTurret")->AddComponent<CustomEnemy>();
  c->map_custom_enemies.emplace_back(level);
  go->SetActive(true);
  Step();
  ASSERT_EQ(c->map_custom_enemies.size(), 2u);
  // The level's entry keeps its place at the front and the enemy from the document is appended
  // behind it.
  EXPECT_EQ(c->map_custom_enemies[0].get(), level);
  engine::Ref<CustomEnemy> built = c->map_custom_enemies[1].get();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->gameObject()->name(), "CustomEnemy1_1_0");

  Centinelas::mission_load = "runtime_custom";
  c->PreCreateMission();
  Step();
  EXPECT_FALSE(built) << "the earlier build's custom enemy is gone";
  // Clearing the whole list would lose the level's entry and leave 1, clearing nothing would give
  // 3. Only removing what the earlier build had added gives 2.
  ASSERT_EQ(c->map_custom_enemies.size(), 2u);
  EXPECT_EQ(c->map_custom_enemies[0].get(), level) << "the level's own stays";
  ASSERT_TRUE(c->map_custom_enemies[1]);
  EXPECT_NE(c->map_custom_enemies[1].get(), level);
}

TEST_F(MissionBuildTest, TheSkinChoosesTheMusicAndTheCharacterOfItsMode) {
  SceneController* c = Build("runtime_build");
  // The reference stays usable through the loop because no row names a mission, so the same
  // configuration is built each time and the skin written here is what the build sees.
  MissionConfigData& config = *MLoadMission::missionconfigData;
  using Skin = MissionConfigData::list_skin_player;
  // The character is held as the address of the static and read only at the check, so the row
  // follows whatever the static holds after the build.
  struct Row {
    Skin skin;
    const char* music;
    const DataCharacter* const* character;
  };
  const Row rows[] = {
      {Skin::American, "AudioSource_Assault", &LoadCartas::myselectCharacter_submachine},
      {Skin::Ruso, "AudioSource_Bazooka", &LoadCartas::myselectCharacter_bazooka},
      {Skin::ChineseGirl, "AudioSource_Sniper", &LoadCartas::myselectCharacter_sniper},
      {Skin::HackerGirl, "AudioSource_Hacker", &LoadCartas::myselectCharacter_hacker},
      {static_cast<Skin>(7), "AudioSource_Assault", &LoadCartas::myselectCharacter_submachine}};
  // All rows reuse one controller, so each pass also shows that the music and the player of the
  // previous skin are replaced. The last row uses a value outside the named skins and must end up
  // with the same music and character as American.
  for (const Row& r : rows) {
    config.skin_player = r.skin;
    c->PreCreateMission();  // no mission named: the loaded configuration is built again
    ASSERT_NE(c->myaudiocontroller.get(), nullptr);
    // The engine adds (Clone) to the name of an object made from a prefab, so the name shows which
    // music prefab was used.
    EXPECT_EQ(c->myaudiocontroller->name(), std::string(r.music) + "(Clone)")
        << static_cast<int>(r.skin);
    ASSERT_NE(c->myplayercontrol.get(), nullptr);
    // The data comes from the character of the skin's mode, while the model id checked next still
    // comes from the selected character; the two are independent.
    EXPECT_EQ(c->myplayercontrol->mydatacharacter, *r.character) << static_cast<int>(r.skin);
    EXPECT_EQ(c->myplayercontrol->characterPlayerID, 7);  // the chosen character's model
    // Lets the objects replaced in this pass go before the next one builds.
    Step();
  }
}

}  // namespace
