// The support missions' ally: the campaign form takes the previous mission's character and
// stands on the previous mission's start cover chain (at most 9 Front links on), with its weapon
// by the previous mission's mode; and chapter 2's support mission builds with its ally, which
// runs to its first cover and shoots at the wave's soldiers once the scene is detected.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/bullet_trail_move.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/allies/support_player_tournament.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

// A bullet line's identity, also after an earlier one's memory was reused.
uint64_t Key(const engine::Object* o) {
  return (static_cast<uint64_t>(o->handle().index) << 32) | o->handle().serial;
}
using Skin = MissionConfigData::list_skin_player;
using Mode = MissionConfigData::list_modes_player;

// One row of the campaign test: the previous mission's settings and what the ally must look like
// afterwards.
struct CampaignCase {
  const char* name;
  Skin skin;
  Mode mode;
  // Searched for as a part of the ally's object name, so it need not be the whole name.
  const char* model;  // the character model of the skin's mode
  bool bazooka, sniper;
  int links;         // Front links after the previous mission's start cover
  // The smaller of links and 9: 12 links end at cover 9, 3 links at cover 3.
  int coverReached;  // index of the cover the ally stands on
};

// Sets up the static mission and character data by hand and calls the controller's support step
// directly, without loading a scene.
class CampaignSupportTest : public coverline::testing::EngineTest,
                            public ::testing::WithParamInterface<CampaignCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // These statics outlive the test, so their values are kept here and put back in TearDown;
    // otherwise later tests would run with this test's missions and characters.
    savedConfig_ = MLoadMission::missionconfigData;
    savedPrevious_ = MLoadMission::Previous_missionconfigData;
    // The order submachine, bazooka, sniper, hacker is what the indexes 0 to 3 in TearDown rely
    // on.
    saved_ = {LoadCartas::myselectCharacter_submachine, LoadCartas::myselectCharacter_bazooka,
              LoadCartas::myselectCharacter_sniper, LoadCartas::myselectCharacter_hacker};
    // Each slot gets a different model, Soldier_1 to Soldier_4, so the name of the ally's object
    // tells which slot was chosen.
    for (int i = 0; i < 4; ++i) {
      characters_[i].id = i + 1;
      characters_[i].character_prefab_delayed.path =
          "Prefabs/Characters/Soldier_" + std::to_string(i + 1);
    }
    // These point into the fixture object itself and would dangle once it is destroyed, which is
    // another reason for TearDown to restore them.
    LoadCartas::myselectCharacter_submachine = &characters_[0];
    LoadCartas::myselectCharacter_bazooka = &characters_[1];
    LoadCartas::myselectCharacter_sniper = &characters_[2];
    LoadCartas::myselectCharacter_hacker = &characters_[3];
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    // The component stays disabled; the tests call applySupportMissionModifications themselves at
    // the moment they want.
    controller->setEnabled(false);
  }
  void TearDown() override {
    MLoadMission::missionconfigData = savedConfig_;
    MLoadMission::Previous_missionconfigData = savedPrevious_;
    LoadCartas::myselectCharacter_submachine = saved_[0];
    LoadCartas::myselectCharacter_bazooka = saved_[1];
    LoadCartas::myselectCharacter_sniper = saved_[2];
    LoadCartas::myselectCharacter_hacker = saved_[3];
    EngineTest::TearDown();
  }

  // "SpawnsPlayer/c0" .. "c{links}", each the Front link of the one before.
  std::vector<SpawnPlayerValues*> Chain(int links) {
    auto* root = engine::GameObject::Create("SpawnsPlayer");
    std::vector<SpawnPlayerValues*> covers;
    for (int i = 0; i <= links; ++i) {
      auto* go = engine::GameObject::Create("c" + std::to_string(i));
      go->transform()->SetParent(root->transform(), false);
      // Spreads the covers out so that the position check can tell them apart: c9 stands at (9, 0,
      // 18), and neighbours are about 2.24 units from each other, far more than the 1e-4 allowed.
      go->transform()->setPosition({static_cast<float>(i), 0, static_cast<float>(2 * i)});
      covers.push_back(go->AddComponent<SpawnPlayerValues>());
      if (i > 0) covers[static_cast<size_t>(i - 1)]->nextSpawnPlayerFront = covers.back();
    }
    return covers;
  }

  // Fills both the running mission and the one before it. The previous mission's data is present
  // whatever the arguments are; an empty `previous` just leaves the running mission without a
  // reference to it.
  void Missions(Skin skin, Mode mode, bool apoyo = true, std::string previous = "mission_prev") {
    auto config = std::make_shared<MissionConfigData>();
    config->missionstring = "mission_support";
    config->IsMissionApoyo = apoyo;
    config->Previous_mission = std::move(previous);
    MLoadMission::missionconfigData = config;
    auto prev = std::make_shared<MissionConfigData>();
    prev->missionstring = "mission_prev";
    prev->skin_player = skin;
    prev->mode_player = mode;
    // Matches the first cover made by Chain, so the chain is built before the controller is
    // called.
    prev->SpawnPlayer = "c0";
    MLoadMission::Previous_missionconfigData = prev;
  }

  SceneController* controller = nullptr;

 private:
  // Owned by the fixture, and the LoadCartas pointers refer to it while a test runs.
  DataCharacter characters_[4];
  std::shared_ptr<MissionConfigData> savedConfig_, savedPrevious_;
  std::vector<const DataCharacter*> saved_;
};

TEST_P(CampaignSupportTest, ThePreviousMissionsCharacterStandsOnItsCoverChain) {
  const CampaignCase& c = GetParam();
  const auto covers = Chain(c.links);
  Missions(c.skin, c.mode);
  controller->applySupportMissionModifications();
  PlayerIAApoyo* ally = controller->myPlayerApoyo.get();
  // A fatal check, because the lines below dereference the ally.
  ASSERT_NE(ally, nullptr);
  EXPECT_NE(ally->gameObject()->name().find(c.model), std::string::npos)
      << ally->gameObject()->name();
  // Picked by index from the chain, so that the ally's cover reference, position and parent are
  // all compared with the same object.
  SpawnPlayerValues* reached = covers[static_cast<size_t>(c.coverReached)];
  EXPECT_EQ(ally->myspawnplayer.get(), reached);
  EXPECT_LT(Vector3::Distance(ally->transform()->position(), reached->transform()->position()),
            1e-4f);
  EXPECT_EQ(ally->transform()->parent(), reached->transform()) << "a parented cover takes it";
  EXPECT_EQ(ally->hasbazooka, c.bazooka);
  EXPECT_EQ(ally->hasfrancotirador, c.sniper);
  EXPECT_EQ(ally->myscenecontroller.get(), controller);
  ASSERT_NE(ally->AimTr.get(), nullptr);
  EXPECT_EQ(ally->AimTr->parent(), nullptr) << "the aim point is detached from the body";
  EXPECT_NE(ally->weaponModel(), nullptr);
  // Lets the ally run for a step, so the checks below show that it is still enabled and without
  // player control afterwards.
  Step();
  EXPECT_EQ(ally->GetComponent<PlayerControl>(), nullptr);
  EXPECT_TRUE(ally->enabled());
  // The campaign ally has no tour schedule, unlike the one in chapter 2's support mission, where
  // this component is required.
  EXPECT_EQ(ally->gameObject()->GetComponent<SupportPlayerTournament>(), nullptr);
}

// The chain lengths surround the limit of nine: 12 goes beyond it and must stop at c9, 9 reaches
// it exactly at the last cover, 3 ends before it, and 0 stays on the start cover. The skins and
// modes cover all four character slots.
INSTANTIATE_TEST_SUITE_P(
    Skins, CampaignSupportTest,
    ::testing::Values(CampaignCase{"AmericanTwelveLinks", Skin::American, Mode::submachinegun,
                                   "Soldier_1", false, false, 12, 9},
                      CampaignCase{"RusoBazookaThreeLinks", Skin::Ruso, Mode::bazooka, "Soldier_2",
                                   true, false, 3, 3},
                      CampaignCase{"ChineseGirlSniperNineLinks", Skin::ChineseGirl, Mode::sniper,
                                   "Soldier_3", false, true, 9, 9},
                      CampaignCase{"HackerGirlDroneNoLink", Skin::HackerGirl, Mode::drone,
                                   "Soldier_4", false, false, 0, 0}),
    [](const ::testing::TestParamInfo<CampaignCase>& info) {
      // Becomes the last part of the test's name, so `name` must be unique and made of letters and
      // digits.
      return std::string(info.param.name);
    });

using CampaignSupportGateTest = CampaignSupportTest;

// Uses the same fixture under another suite name, because GoogleTest doesn't let TEST_P and TEST_F
// share one. There is no parameter here, so GetParam must not be called.
TEST_F(CampaignSupportGateTest, NoAllyWithoutAPreviousMissionOrOutsideSupportMissions) {
  Chain(2);
  // Each round removes one requirement and keeps the other: first a support mission without a
  // previous mission, then a previous mission without the support flag. Neither alone is enough
  // for an ally.
  for (const bool apoyo : {true, false}) {
    Missions(Skin::American, Mode::submachinegun, apoyo, apoyo ? "" : "mission_prev");
    controller->applySupportMissionModifications();
    EXPECT_EQ(controller->myPlayerApoyo.get(), nullptr) << apoyo;
  }
  // An ally created but not stored in the controller would pass the check above, so the scene is
  // searched as well.
  EXPECT_TRUE(engine::FindObjectsOfType<PlayerIAApoyo>(true).empty());
}

// Chapter 2's support mission, built from its document in its scene.
class SupportMissionTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Names the mission to build, so it has to be set before the scene is loaded.
    Centinelas::mission_load = "mission2_2";
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // controller being there.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter2"));
    Step();
    controller = SceneController::_instance;
    ASSERT_NE(controller, nullptr);
  }
  // Looks a cover up by its level name, so results can be compared by identity with what the ally
  // and its schedule refer to.
  SpawnPlayerValues* Cover(const char* name) const {
    return controller->Cache->Spawn<SpawnPlayerValues>(name);
  }
  SceneController* controller = nullptr;
};

TEST_F(SupportMissionTest, BuildsWithItsAllyWhichRunsToItsFirstCoverAndShootsASoldier) {
  PlayerIAApoyo* ally = controller->myPlayerApoyo.get();
  ASSERT_NE(ally, nullptr);
  Step();  // the ally and its schedule start
  // Read before the mission starts, so it covers the build and the first steps, not the fight
  // later on.
  EXPECT_TRUE(LogLines(engine::LogLevel::Error).empty());
  EXPECT_EQ(ally->GetComponent<PlayerControl>(), nullptr);
  ASSERT_NE(controller->myplayercontrol.get(), nullptr);
  // Player and ally must be two separate characters, with player control on the first one alone.
  EXPECT_NE(controller->myplayercontrol->gameObject(), ally->gameObject());
  auto* schedule = ally->GetComponent<SupportPlayerTournament>();
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(schedule->InitialSpawn.get(), Cover("cover_support"));
  EXPECT_EQ(schedule->tourpath_list.size(), 2u);
  EXPECT_EQ(schedule->coverIdx, 0);
  // The ally begins at cover_support, and the cover it is to run to is already chosen before
  // Start_Mission.
  EXPECT_EQ(ally->nextSpawn.get(), Cover("cover_support_crates"));
  ASSERT_NE(ally->weaponModel(), nullptr);
  EXPECT_NE(ally->weaponModel()->name().find("AK47_game"), std::string::npos);

  controller->Start_Mission();
  // Runs until the waypoints are used up, for at most 300 steps. If the ally gets stuck, the loop
  // still ends and the cover check below fails.
  for (int i = 0; i < 60 * 5 && !ally->waypoints.empty(); ++i) Step();
  EXPECT_EQ(ally->myspawnplayer.get(), Cover("cover_support_crates"));

  // Detected: within a burst cycle a bullet line goes to the head of an active soldier.
  controller->estadoescena = SceneController::EstadosEscena::detectado;
  // Holds the keys of bullet lines already looked at, so each is compared once, when it first
  // appears. Keys are used rather than pointers, since a new line may get the address of an old
  // one.
  std::set<uint64_t> seen;
  bool hit = false;
  // At most 1800 steps, ending early after the first hit.
  for (int i = 0; i < 60 * 30 && !hit; ++i) {
    Step();
    // The insert comes first in the condition, so lines of other shooters are remembered too and
    // skipped from then on. The name then picks out the ally's own lines.
    for (bulletTrailMove* t : engine::FindObjectsOfType<bulletTrailMove>()) {
      if (!seen.insert(Key(t)).second ||
          t->gameObject()->name().find("bulletline_IAPlayer") == std::string::npos)
        continue;
      // Entries may be null or inactive and are passed over. The 1.5 units leave room for a line
      // that doesn't end exactly at the head's present position.
      for (const auto& ref : controller->map_enemies_OleadaActual)
        if (EnemyController* e = ref.get();
            e && e->isActivo && e->Head &&
            Vector3::Distance(t->targetpoint, e->Head->position()) < 1.5f)
          hit = true;
    }
  }
  EXPECT_TRUE(hit) << "the ally never shot at a soldier";
}

}  // namespace

namespace {

// Kills the player alone and never touches the ally directly, so the ally's death must be passed
// on from the player's.
TEST_F(SupportMissionTest, TheAllyFallsWithThePlayer) {
  PlayerIAApoyo* ally = controller->myPlayerApoyo.get();
  PlayerControl* player = controller->myplayercontrol.get();
  ASSERT_NE(ally, nullptr);
  ASSERT_NE(player, nullptr);
  controller->Start_Mission();
  Step();
  // Used as the body part that is hit, and its position as the point of the hit.
  engine::Transform* hips = player->Hips.get();
  ASSERT_NE(hips, nullptr);
  player->ActivarMuerte({0, 0, -2}, hips, hips->position());
  EXPECT_TRUE(player->isDead);
  // No Step lies between the call and these checks: the ally must be dead, and its animator off,
  // by the time ActivarMuerte returns.
  EXPECT_TRUE(ally->isDead);
  EXPECT_FALSE(ally->anim->enabled());
}

}  // namespace
