// The campaign map's content: the catalogue agrees with the mission documents (what the map
// and the briefing show before a mission is read), and the pictures the chapters and entries
// name exist; the recommended combat levels are within the reach of the team's cards.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/definitions/missions_data.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/mission_ui.h"
#include "ui/canvas_ui_inicio.h"

namespace {

using coverline::testing::EngineTest;

class CampaignContentTest : public EngineTest {};

TEST_F(CampaignContentTest, EveryCatalogueRecordAgreesWithItsMissionDocument) {
  auto catalogue = engine::Resources::Load<MissionsData>(MissionsData::kResourcePath);
  ASSERT_NE(catalogue, nullptr);
  for (const std::string& id : MLoadMission::GetListMissionsString()) {
    const MissionData* m = catalogue->Find(id);
    ASSERT_NE(m, nullptr) << id;
    ASSERT_TRUE(MLoadMission::carga_mission(id, 0)) << id;
    const MissionConfigData& doc = *MLoadMission::missionconfigData;
    EXPECT_EQ(m->Scene, doc.scene) << id;
    EXPECT_EQ(m->RecommendedCL, doc.RecommendedCL) << id;
    EXPECT_EQ(m->CombatLevel, doc.RecommendedCL) << id;
    EXPECT_EQ(m->CombatLevelPro, doc.CombatLevelPro) << id;
    EXPECT_EQ(m->EnergyNeeded, doc.energyneeded) << id;
    std::vector<std::string> objectives;
    for (const auto& o : doc.objetives)
      if (o) objectives.push_back(o->Name());
    EXPECT_EQ(m->ObjetivesTexts, objectives) << id;
  }
}

TEST_F(CampaignContentTest, ThePicturesTheChaptersAndEntriesNameAreImages) {
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  ASSERT_NE(chapters, nullptr);
  std::vector<std::string> paths;
  for (const DataChapter& c : chapters->chapterslist)
    paths.insert(paths.end(), {c.image_bgchapter, c.image_bgchapter_m, c.image_bgchapter_ficha});
  auto catalogue = engine::Resources::Load<MissionsData>(MissionsData::kResourcePath);
  ASSERT_NE(catalogue, nullptr);
  for (const MissionData& m : catalogue->MissionsList)
    if (m.Chapter != 0 && !m.IconName.empty())
      paths.push_back(std::string(MissionUI::kImagesFolder) + m.IconName);
  for (const std::string& path : paths) {
    auto bytes = engine::Resources::Load<engine::TextAsset>(path);
    ASSERT_NE(bytes, nullptr) << path;
    auto sprite = TextureSpriteManager::GetSpriteFromAsset(bytes);
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_GT(sprite->rect().width, 0) << path;
  }
}

// The briefing refuses a start more than kMaxGapToStart below the mission's level, and only card
// upgrades raise the level: a mission asking more than the fully upgraded team can reach could
// never be started, and a mission above a new team's level before the team screen opens (with
// the fourth mission's win: no card can be upgraded before it) would stop every new player.
TEST_F(CampaignContentTest, EveryRecommendedLevelIsWithinTheReachOfTheTeamsCards) {
  ASSERT_TRUE(LoadCartas::LoadAllCards()) << LoadCartas::TablesError();
  const int fresh = LoadCartas::CalculateLevelCombat({}, {});
  std::vector<CombinedDataCards> upgraded;
  for (const DataCard& card : LoadCartas::allcards()->cards) {
    CombinedDataCards record;
    record.id = card.id;
    record.datacard = &card;
    record.level = std::max(0, static_cast<int>(card.nivelesMejora.size()) - 1);
    upgraded.push_back(record);
  }
  const int top = LoadCartas::CalculateLevelCombat(upgraded, {});
  ASSERT_GT(top, fresh);
  auto catalogue = engine::Resources::Load<MissionsData>(MissionsData::kResourcePath);
  ASSERT_NE(catalogue, nullptr);
  const std::vector<std::string> campaign = MLoadMission::GetListMissionsString();
  ASSERT_GE(campaign.size(), 2u);
  int previous = 0;
  for (const std::string& id : campaign) {
    const MissionData* m = catalogue->Find(id);
    ASSERT_NE(m, nullptr) << id;
    EXPECT_LE(m->RecommendedCL - top, CanvasUIInicio::kMaxGapToStart) << id;
    EXPECT_LT(m->CombatLevelPro - top, CanvasUIInicio::kLockGap) << id;
    EXPECT_GE(m->RecommendedCL, previous) << id;
    previous = m->RecommendedCL;
  }
  ASSERT_GE(campaign.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_LE(catalogue->Find(campaign[i])->RecommendedCL - fresh, CanvasUIInicio::kMaxGapToStart)
        << campaign[i] << " asks more than a team that could upgrade nothing yet";
}

}  // namespace
