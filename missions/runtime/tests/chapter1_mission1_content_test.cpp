// The chapter 1 scene holds everything mission_1's document names: the player's cover points,
// the soldiers' walk-in points and covers, the civilian's walk and escape, the result and start
// screens' resources, and the templates; and every soldier's walk-in and cover lie inside the
// view limits of the cover the player holds in its turn, so that a player (or the bot) can aim
// at it.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

class Chapter1ContentTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Centinelas::mission_load = "mission_1";
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
    Step();
    controller_ = SceneController::_instance;
    ASSERT_NE(controller_, nullptr);
  }
  static SpawnPlayerValues* Cover(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(std::string("SpawnsPlayer/") + name);
    return go ? go->GetComponent<SpawnPlayerValues>() : nullptr;
  }
  // Whether a soldier's head over `point` is inside the cover's yaw and pitch limits, seen from
  // the cover's camera root at eye height.
  static bool InView(const SpawnPlayerValues& cover, const engine::Vector3& point) {
    const engine::Transform* t = cover.transform();
    const engine::Vector3 eye = t->position() +
                                t->TransformDirection(cover.defaultOffsetCameraRoot) +
                                engine::Vector3(0, 1.5f, 0);
    const engine::Vector3 d = point + engine::Vector3(0, 1.7f, 0) - eye;
    constexpr float kDegrees = 57.29578f;
    float yaw = std::atan2(d.x, d.z) * kDegrees - t->eulerAngles().y;
    while (yaw > 180) yaw -= 360;
    while (yaw < -180) yaw += 360;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
    return yaw >= cover.yaw_min && yaw <= cover.yaw_max && pitch >= cover.pitch_min &&
           pitch <= cover.pitch_max;
  }
  SceneController* controller_ = nullptr;
};

TEST_F(Chapter1ContentTest, EveryNameOfTheDocumentIsInTheScene) {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  ASSERT_NE(Cover(config.SpawnPlayer.c_str()), nullptr) << config.SpawnPlayer;
  EXPECT_TRUE(Cover(config.SpawnPlayer.c_str())->AutoNextSpawn) << "mission_1 opens with its intro";
  ASSERT_EQ(MLoadMission::enemiesData.size(), 3u);
  for (const EnemyData& e : MLoadMission::enemiesData) {
    const auto path = controller_->CreatePathFromNames(e.inital_Path);
    ASSERT_EQ(path.size(), e.inital_Path.size()) << "soldier " << e.Id;
    for (engine::Transform* p : path) EXPECT_NE(p, nullptr) << "soldier " << e.Id;
    const auto covers = controller_->FindCoversFromNames(e.Covers_Preferentes);
    ASSERT_EQ(covers.size(), e.Covers_Preferentes.size()) << "soldier " << e.Id;
    for (CoberturaEnemy* c : covers) EXPECT_NE(c, nullptr) << "soldier " << e.Id;
    EXPECT_NE(
        engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/" + e.prefab_name),
        nullptr)
        << e.prefab_name;
  }
  ASSERT_EQ(MLoadMission::civilesData.size(), 1u);
  for (const CivilData& c : MLoadMission::civilesData) {
    for (const auto* names : {&c.inital_Path, &c.CaminoFuga}) {
      const auto path = controller_->CreatePathFromNames(*names);
      ASSERT_EQ(path.size(), names->size());
      for (engine::Transform* p : path) EXPECT_NE(p, nullptr);
    }
  }
  for (const char* screen : {"CentinelasPrefabs/CanvasUIFinal", "CentinelasPrefabs/CanvasUIInicio"})
    EXPECT_NE(engine::Resources::Load<engine::Template>(screen), nullptr) << screen;
}

// The player holds cover_start while the wave's soldiers come (the intro runs it there); once
// the non-bosses are down it runs Front to cover_market, where the boss must still be seen.
TEST_F(Chapter1ContentTest, EverySoldierWalksInAndTakesCoverInsideThePlayersView) {
  SpawnPlayerValues* start = Cover("cover_start");
  ASSERT_NE(start, nullptr);
  SpawnPlayerValues* front = start->nextSpawnPlayerFront.get();
  ASSERT_NE(front, nullptr);
  for (const EnemyData& e : MLoadMission::enemiesData) {
    std::vector<engine::Vector3> points;
    for (engine::Transform* p : controller_->CreatePathFromNames(e.inital_Path))
      if (p) points.push_back(p->position());
    for (CoberturaEnemy* c : controller_->FindCoversFromNames(e.Covers_Preferentes))
      if (c) points.push_back(c->transform()->position());
    ASSERT_FALSE(points.empty()) << "soldier " << e.Id;
    for (const engine::Vector3& p : points) {
      EXPECT_TRUE(InView(*start, p)) << "soldier " << e.Id << " at " << p.x << ", " << p.z;
      if (e.isBoss) EXPECT_TRUE(InView(*front, p)) << "boss " << e.Id << " from the Front cover";
    }
  }
}

}  // namespace
