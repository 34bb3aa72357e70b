// Each chapter's scene holds everything the documents of its missions name: the player's cover
// points, the soldiers' walk-in points and covers, the roads of the soldiers' vehicles, the
// drones', mechs' and mutants' walks, the custom enemies' anchors, the civilians' walk and escape,
// the result and start screens' resources, and the templates; every mission builds with a player
// and without a missing name; and every soldier's walk-in and cover lie inside the view limits of
// the cover the player holds in its wave, so that a player (or the bot) can aim at it.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/cover_view.h"
#include "tests/support/engine_fixture.h"
#include "ui/alarmsignui.h"
#include "ui/custom_ui_position.h"
#include "ui/glint_maker.h"
#include "ui/in_game_hud.h"
#include "ui/pause_menu.h"
#include "ui/targetting_screen.h"
#include "ui/tutorial/tutorial_controller.h"

namespace {

using coverline::testing::InCoverView;

struct MissionCase {
  const char* scene;
  const char* mission;
  // The cover the player holds while the soldiers come in.
  const char* turnCover;
  bool opensWithIntro;
  size_t soldiers;
  size_t civilians;
  // False for a cover point that rides a train or a mech, which turns with its vehicle: its view
  // at the build says nothing.
  bool viewFromCover = true;
  // The cover the player has run on to when the first wave is down (its Front cover), from which
  // it fights the later waves; none: it stays at `turnCover`.
  const char* laterWavesCover = nullptr;
};

std::ostream& operator<<(std::ostream& os, const MissionCase& c) {
  return os << c.mission;
}

class ChapterContentTest : public coverline::testing::EngineTest,
                           public ::testing::WithParamInterface<MissionCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = GetParam().mission;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GetParam().scene));
    Step();
    controller_ = SceneController::_instance;
    ASSERT_NE(controller_, nullptr);
  }
  // A player cover point by name; a vehicle's seat has moved onto its vehicle, where the level
  // cache still knows it.
  SpawnPlayerValues* Cover(const char* name) const {
    if (LevelCache* cache = controller_->Cache.get())
      if (auto* seat = cache->Spawn<SpawnPlayerValues>(name)) return seat;
    engine::GameObject* go = engine::GameObject::Find(std::string("SpawnsPlayer/") + name);
    return go ? go->GetComponent<SpawnPlayerValues>() : nullptr;
  }
  // Every name of `names` is a point of the scene.
  void ExpectPath(const std::vector<std::string>& names, const std::string& who) const {
    const auto path = controller_->CreatePathFromNames(names);
    ASSERT_EQ(path.size(), names.size()) << who;
    for (size_t i = 0; i < path.size(); ++i) EXPECT_NE(path[i], nullptr) << who << " " << names[i];
  }
  SceneController* controller_ = nullptr;
};

TEST_P(ChapterContentTest, EveryNameOfTheDocumentIsInTheScene) {
  const MissionCase& m = GetParam();
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  ASSERT_NE(Cover(config.SpawnPlayer.c_str()), nullptr) << config.SpawnPlayer;
  EXPECT_EQ(Cover(config.SpawnPlayer.c_str())->AutoNextSpawn, m.opensWithIntro);
  ASSERT_EQ(MLoadMission::enemiesData.size(), m.soldiers);
  std::vector<const EnemyData*> soldiers;
  for (const EnemyData& e : MLoadMission::enemiesData) soldiers.push_back(&e);
  for (const EnemySpawnerData& s : MLoadMission::EnemySpawnersData)
    for (const EnemyData& e : s.Slots) soldiers.push_back(&e);
  for (const EnemyData* e : soldiers) {
    const std::string who = "soldier " + std::to_string(e->Id);
    ExpectPath(e->inital_Path, who);
    const auto covers = controller_->FindCoversFromNames(e->Covers_Preferentes);
    ASSERT_EQ(covers.size(), e->Covers_Preferentes.size()) << who;
    for (CoberturaEnemy* c : covers) {
      ASSERT_NE(c, nullptr) << who;
      const auto& missions = c->mission_asociada;
      EXPECT_NE(std::find(missions.begin(), missions.end(), m.mission), missions.end())
          << who << " cover " << c->gameObject()->name() << " is not one of " << m.mission;
    }
    EXPECT_NE(
        engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/" + e->prefab_name),
        nullptr)
        << e->prefab_name;
    // A rider's road, and the vehicle its driver names.
    if (!e->JeepPath.empty())
      EXPECT_NE(engine::GameObject::Find("JeepPaths/" + e->JeepPath), nullptr)
          << who << " road " << e->JeepPath;
    if (!e->JeepPrefab.empty())
      EXPECT_NE(engine::Resources::Load<engine::Template>("CentinelasPrefabs/" + e->JeepPrefab),
                nullptr)
          << who << " vehicle " << e->JeepPrefab;
  }
  for (const DroneData& d : MLoadMission::DronesData) {
    ExpectPath(d.inital_Path, "drone " + std::to_string(d.Id));
    ExpectPath(d.RandomDetectedPaths, "drone " + std::to_string(d.Id));
  }
  for (const MechData& d : MLoadMission::MechsData) {
    ExpectPath(d.inital_Path, "mech " + std::to_string(d.Id));
    ExpectPath(d.second_Path, "mech " + std::to_string(d.Id));
    ExpectPath(d.third_Path, "mech " + std::to_string(d.Id));
    EXPECT_NE(engine::Resources::Load<engine::Template>("CentinelasPrefabs/mechs/" + d.prefab_name),
              nullptr)
        << d.prefab_name;
  }
  for (const MutantData& d : MLoadMission::mutantsData) {
    ExpectPath(d.inital_Path, "mutant " + std::to_string(d.Id));
    ExpectPath(d.RandomDetectedPaths, "mutant " + std::to_string(d.Id));
    EXPECT_NE(
        engine::Resources::Load<engine::Template>("CentinelasPrefabs/Mutants/" + d.prefab_name),
        nullptr)
        << d.prefab_name;
  }
  for (const CustomEnemyData& d : MLoadMission::CustomEnemiesData) {
    ExpectPath(d.InitialPath, "custom enemy " + std::to_string(d.Id));
    EXPECT_NE(engine::Resources::Load<engine::Template>("CentinelasPrefabs/Enemies/" + d.Prefab),
              nullptr)
        << d.Prefab;
  }
  ASSERT_EQ(MLoadMission::civilesData.size(), m.civilians);
  for (const CivilData& c : MLoadMission::civilesData) {
    ExpectPath(c.inital_Path, "civilian");
    ExpectPath(c.CaminoFuga, "civilian's escape");
  }
  // The soldiers' and civilians' spawners, with a slot for each of their records.
  const auto expectSpawner = [](const std::string& name, size_t records) {
    engine::GameObject* go = engine::GameObject::Find(name);
    Spawner* spawner = go ? go->GetComponent<Spawner>() : nullptr;
    ASSERT_NE(spawner, nullptr) << name;
    EXPECT_GE(spawner->slots().size(), records) << name;
  };
  for (const EnemySpawnerData& s : MLoadMission::EnemySpawnersData) {
    expectSpawner(s.Name, s.Slots.size());
    for (const std::string& path : s.Prefabs)
      EXPECT_NE(engine::Resources::Load<engine::Template>(path), nullptr) << s.Name << " " << path;
  }
  // The other kinds' spawners stand in the level as well.
  for (const MechSpawnerData& s : MLoadMission::MechSpawnersData)
    expectSpawner(s.Name, s.Slots.size());
  for (const DroneSpawnerData& s : MLoadMission::DroneSpawnersData)
    expectSpawner(s.Name, s.Slots.size());
  for (const MutantSpawnerData& s : MLoadMission::MutantSpawnersData)
    expectSpawner(s.Name, s.Slots.size());
  for (const SpiderSpawnerData& s : MLoadMission::SpiderSpawnersData)
    expectSpawner(s.Name, s.Slots.size());
  for (const CivilSpawnerData& s : MLoadMission::CivilSpawnersData) {
    expectSpawner(s.Name, s.Slots.size());
    for (const std::string& path : s.Prefabs)
      EXPECT_NE(engine::Resources::Load<engine::Template>(path), nullptr) << s.Name << " " << path;
    for (const CivilData& c : s.Slots) {
      ExpectPath(c.inital_Path, s.Name);
      ExpectPath(c.CaminoFuga, s.Name + "'s escape");
    }
  }
  for (const char* screen : {"CentinelasPrefabs/CanvasUIFinal", "CentinelasPrefabs/CanvasUIInicio"})
    EXPECT_NE(engine::Resources::Load<engine::Template>(screen), nullptr) << screen;
}

TEST_P(ChapterContentTest, BuildsWithAPlayerAndNoMissingName) {
  EXPECT_NE(controller_->myplayercontrol.get(), nullptr);
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  for (const std::string& line : LogLines()) {
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    EXPECT_EQ(line.find("no player cover point"), std::string::npos) << line;
  }
}

// The HUD's pause overlay on a canvas of its own, the combat buttons placed by the inverted
// buttons option, the target markers with the UI camera and the hint glint, and the tutorial's
// canvas with every object its lessons show.
TEST_P(ChapterContentTest, TheHudHasItsPauseOverlayTargetMarkersAndGlint) {
  PauseMenu* pause = engine::FindObjectOfType<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->mastercanvasgroup && pause->mastercanvasgroup->GetComponent<engine::Canvas>());
  EXPECT_EQ(pause->mastercanvasgroup->alpha, 0);
  EXPECT_EQ(engine::FindObjectsOfType<customUIPosition>(true).size(), 6u);
  for (customUIPosition* placed : engine::FindObjectsOfType<customUIPosition>(true))
    EXPECT_TRUE(placed->position_default && placed->position_invert) << placed->name();
  TargettingScreen* marks = TargettingScreen::_instance;
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->Targetting_clones.size(), 5u);
  EXPECT_TRUE(marks->CameraUI);
  glint_maker* glint = engine::FindObjectOfType<glint_maker>();
  ASSERT_NE(glint, nullptr);
  EXPECT_EQ(glint->myscenecontroller.get(), static_cast<IMission*>(controller_));
  EXPECT_TRUE(glint->panelmaster && glint->canvas_glint);
  auto tutorial = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUITut");
  ASSERT_NE(tutorial, nullptr);
  const TutorialController* lessons = tutorial->root()->GetComponent<TutorialController>();
  ASSERT_NE(lessons, nullptr);
  for (const auto* list : {&lessons->tut1_objs, &lessons->tut1_ok, &lessons->tut2_objs_3DTouch,
                           &lessons->tut3_ok_3DTouch, &lessons->tut4_hideonOK, &lessons->tut5_objs})
    EXPECT_TRUE(!list->empty() && (*list)[0]);
  EXPECT_TRUE(lessons->tut0A_obj && lessons->tut6_obj && lessons->tut6B_obj && lessons->tut7_obj);
  EXPECT_TRUE(lessons->btn_start && lessons->perkcard3tr && lessons->perkcard3Ref);
  EXPECT_EQ(lessons->perks_images.size(), 5u);
  for (const auto& image : lessons->perks_images) EXPECT_TRUE(image.get());
}

// A soldier raising the alarm shows on the HUD's indicators, and its feet cast shadows away from
// the level's sun.
TEST_P(ChapterContentTest, TheHudShowsAlarmsAndTheLevelHasASun) {
  ASSERT_TRUE(controller_->Hud);
  alarmsignuiController* alarms = controller_->Hud->AlarmSign_Controller.get();
  ASSERT_NE(alarms, nullptr);
  EXPECT_TRUE(alarms->alarmui_template);
  EXPECT_NE(alarms, controller_->Hud->GrenadesSign_Controller.get());
  EXPECT_NE(engine::GameObject::Find("refSun0"), nullptr);
}

// The player holds the turn's cover while the wave's soldiers come (in mission_1 the intro runs
// it there); once the non-bosses are down it runs Front, where a boss must still be seen. In a
// mission that advances, the later waves come while the player holds the cover it ran on to.
TEST_P(ChapterContentTest, EverySoldierWalksInAndTakesCoverInsideThePlayersView) {
  SpawnPlayerValues* turn = Cover(GetParam().turnCover);
  ASSERT_NE(turn, nullptr);
  if (!GetParam().viewFromCover) GTEST_SKIP() << GetParam().turnCover << " rides a vehicle";
  SpawnPlayerValues* later = turn;
  if (const char* name = GetParam().laterWavesCover) {
    later = Cover(name);
    ASSERT_NE(later, nullptr) << name;
    EXPECT_EQ(turn->nextSpawnPlayerFront.get(), later) << "the player runs Front to " << name;
  }
  for (const EnemyData& e : MLoadMission::enemiesData) {
    if (!e.JeepPath.empty()) continue;  // a rider comes in on its vehicle
    SpawnPlayerValues* held = e.oleada_asignada > 0 ? later : turn;
    SpawnPlayerValues* front = held->nextSpawnPlayerFront.get();
    std::vector<engine::Vector3> points;
    for (engine::Transform* p : controller_->CreatePathFromNames(e.inital_Path))
      if (p) points.push_back(p->position());
    for (CoberturaEnemy* c : controller_->FindCoversFromNames(e.Covers_Preferentes))
      if (c) points.push_back(c->transform()->position());
    ASSERT_FALSE(points.empty()) << "soldier " << e.Id;
    for (const engine::Vector3& p : points) {
      EXPECT_TRUE(InCoverView(*held, p)) << "soldier " << e.Id << " at " << p.x << ", " << p.z
                                         << " from " << held->gameObject()->name();
      // A player who stays put (a vehicle's seat) sees the boss from there.
      if (e.isBoss && front)
        EXPECT_TRUE(InCoverView(*front, p)) << "boss " << e.Id << " from the Front cover";
    }
  }
}

// What falls where the soldiers fight (a limb of a ragdoll, on the living soldiers' layer and on
// the dead's) comes to rest on the level's ground or on the cover itself, never through them.
TEST_P(ChapterContentTest, WhatFallsAtAnEnemyCoverLandsThere) {
  std::vector<const EnemyData*> soldiers;
  for (const EnemyData& e : MLoadMission::enemiesData) soldiers.push_back(&e);
  for (const EnemySpawnerData& s : MLoadMission::EnemySpawnersData)
    for (const EnemyData& e : s.Slots) soldiers.push_back(&e);
  std::vector<CoberturaEnemy*> covers;
  for (const EnemyData* e : soldiers)
    for (CoberturaEnemy* c : controller_->FindCoversFromNames(e->Covers_Preferentes))
      if (c && std::find(covers.begin(), covers.end(), c) == covers.end()) covers.push_back(c);
  if (covers.empty()) GTEST_SKIP() << "no soldier of this mission takes a cover";
  struct Drop {
    engine::Rigidbody* limb;
    float coverY;
    std::string what;
  };
  std::vector<Drop> drops;
  for (const char* layer : {"Enemy", "Dead"}) {
    const int l = engine::Project::NameToLayer(layer);
    ASSERT_GE(l, 0) << layer;
    for (CoberturaEnemy* c : covers) {
      const engine::Vector3 at = c->transform()->position();
      engine::GameObject* go = engine::GameObject::Create("dropped_limb");
      go->setLayer(l);
      go->transform()->setPosition(at + engine::Vector3(0, 1.5f, 0));
      go->AddComponent<engine::SphereCollider>()->setRadius(0.12f);
      drops.push_back({go->AddComponent<engine::Rigidbody>(), at.y,
                       c->gameObject()->name() + std::string(" on ") + layer});
    }
  }
  engine::Physics::SyncTransforms();
  RunFor(4);
  for (const Drop& d : drops) {
    const engine::Vector3 p = d.limb->transform()->position();
    EXPECT_GT(p.y, d.coverY - 1.5f) << d.what << " fell to " << p.y;
    EXPECT_LT(d.limb->velocity().magnitude(), 0.5f) << d.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, ChapterContentTest,
    ::testing::Values(
        MissionCase{"chapter1", "mission_1", "cover_start", true, 3, 1},
        MissionCase{"chapter1", "mission_2", "cover_roof", false, 8, 0},
        MissionCase{"chapter1", "mission_3", "cover_hill", false, 7, 0},
        MissionCase{"chapter1", "mission_4", "cover_start", false, 8, 0, true, "cover_market"},
        MissionCase{"chapter1", "mission_5", "cover_start", false, 8, 2, true, "cover_market"},
        MissionCase{"chapter1", "mission_6", "cover_start", false, 9, 0, true, "cover_market"},
        MissionCase{"chapter1", "mission_7", "cover_hill", false, 3, 0},
        MissionCase{"chapter1", "mission_8", "cover_start", false, 8, 0, true, "cover_market"},
        MissionCase{"chapter1", "mission_9", "cover_start", false, 5, 0, true, "cover_market"},
        MissionCase{"chapter1", "mission_10", "cover_start", false, 13, 0, true, "cover_market"},
        MissionCase{"chapter2", "mission2_1", "cover_dock", false, 6, 0},
        MissionCase{"chapter2", "mission2_2", "cover_crane", false, 6, 0},
        MissionCase{"chapter2", "mission2_3", "heli_seat", false, 33, 0},
        MissionCase{"chapter3", "mission3_1", "cover_lab", false, 0, 0},
        MissionCase{"chapter3", "mission3_2", "cover_lab", false, 0, 0},
        MissionCase{"chapter3", "mission3_3", "cover_lab", false, 8, 0},
        MissionCase{"chapter4", "mission4_1", "cover_nest", false, 0, 0},
        MissionCase{"chapter4", "mission4_2", "cover_nest", false, 0, 0},
        MissionCase{"chapter5", "mission5_1", "cover_arena", false, 4, 0},
        MissionCase{"chapter5", "mission5_2", "cover_arena", false, 3, 0},
        MissionCase{"chapter5", "mission5_3", "cover_arena", false, 7, 0},
        MissionCase{"chapter5", "mission5_4", "cover_arena", false, 2, 0},
        MissionCase{"chapter5", "mission5_5", "cover_arena", false, 2, 0},
        MissionCase{"chapter5", "mission5_6", "cover_train", false, 2, 0, false},
        MissionCase{"chapter5", "mission5_7", "cover_mech", false, 2, 0, false}),
    [](const ::testing::TestParamInfo<MissionCase>& info) {
      return std::string(info.param.mission);
    });

}  // namespace
