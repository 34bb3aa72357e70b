// The result screen's progress keys: a first win, a loss, hard mode, god mode, a second play, one
// write per screen, and the mark of a save that failed; its template's continue closes it.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/event_system.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"
#include "ui/canvas_ui_final.h"

namespace {

class CanvasUIFinalTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    config = std::make_shared<MissionConfigData>();
    config->missionstring = "m1";
    config->next_mission = "m2";
    MLoadMission::missionconfigData = config;
    SavedData::SaveBool("m1_available", true);
  }
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    MissionTempData::isModeHard = false;
    Centinelas::MODE_DIOS = false;
    EngineTest::TearDown();
  }
  // The screen of a play whose objectives ended so.
  CanvasUIFinal* Result(std::vector<bool> met) {
    std::vector<std::shared_ptr<MissionObjetive>> objectives;
    for (bool m : met) {
      auto o = std::make_shared<MissionObjetive>();
      o->setAccomplished(m);
      objectives.push_back(o);
    }
    auto* screen = engine::GameObject::Create("CanvasUIFinal")->AddComponent<CanvasUIFinal>();
    screen->UpdateValues(objectives, 0);
    return screen;
  }
  static int Int(const std::string& k) { return SavedData::LoadInt(k, 0); }
  static bool Bool(const std::string& k) { return SavedData::LoadBool(k, false); }

  std::shared_ptr<MissionConfigData> config;
};

TEST_F(CanvasUIFinalTest, AFirstWinMarksTheMissionTheObjectivesAndTheNextMission) {
  CanvasUIFinal* s = Result({true, false, true});
  EXPECT_TRUE(s->iscompleted && s->partidaGuardada);
  EXPECT_EQ(s->totalstars, 2);
  EXPECT_EQ(Int("incremento_rankpoints"), s->puntosxp);
  EXPECT_GT(s->puntosxp, 0);
  EXPECT_FALSE(SavedData::HasData("m1_available"));
  EXPECT_TRUE(Bool("m1_isplayed") && Bool("m2_available") && Bool("m2_actionunlock"));
  EXPECT_TRUE(Bool("m1_actioncompleted"));
  EXPECT_EQ(Int("m1_nplayed"), 1);
  EXPECT_EQ(Int("m1_nplayed_OK"), 1);
  EXPECT_EQ(Int("m1_obj_0"), 1);
  EXPECT_FALSE(SavedData::HasData("m1_obj_1"));
  EXPECT_EQ(Int("m1_obj_2"), 1);
  EXPECT_FALSE(SavedData::HasData("m1_nplayed_NOK"));
}

TEST_F(CanvasUIFinalTest, ALossCountsAFailedPlayAndUnlocksNothing) {
  config->RecommendedCL = 1;  // reached by any player
  Result({false, true});
  EXPECT_EQ(Int("m1_nplayed"), 1);
  EXPECT_EQ(Int("m1_nplayed_NOK"), 1);
  EXPECT_EQ(Int("m1_nplayed_NOK_NCR"), 1);
  EXPECT_FALSE(SavedData::HasData("m1_obj_1"));
  EXPECT_FALSE(SavedData::HasData("m2_available") || SavedData::HasData("m2_actionunlock"));
  EXPECT_FALSE(SavedData::HasData("incremento_rankpoints"));
}

TEST_F(CanvasUIFinalTest, HardModeKeepsItsOwnKeys) {
  MissionTempData::isModeHard = true;
  Result({true});
  EXPECT_TRUE(Bool("m1_isplayed_pro") && Bool("m2_available_pro") &&
              Bool("m1_actioncompleted_pro"));
  EXPECT_EQ(Int("m1_nplayed_pro"), 1);
  EXPECT_EQ(Int("m1_nplayed_pro_OK"), 1);
  EXPECT_EQ(Int("m1_obj_pro_0"), 1);
  EXPECT_FALSE(SavedData::HasData("m1_nplayed") || SavedData::HasData("m1_obj_0"));
  EXPECT_TRUE(SavedData::HasData("m1_available"));  // the normal-mode flag stays
}

TEST_F(CanvasUIFinalTest, AGodModeWinSavesNoMarksNorWins) {
  Centinelas::MODE_DIOS = true;
  Result({true});
  EXPECT_TRUE(Bool("m1_GodMode"));
  EXPECT_EQ(Int("m1_nplayed"), 1);
  EXPECT_FALSE(SavedData::HasData("m1_obj_0") || SavedData::HasData("m1_nplayed_OK"));
  Centinelas::MODE_DIOS = false;
  Result({false});
  EXPECT_FALSE(SavedData::HasData("m1_GodMode"));
}

TEST_F(CanvasUIFinalTest, ASecondPlayCountsAgainAndTheFirstPlayMarkIsNotRepeated) {
  Result({true});
  SavedData::RemoveData("m1_actioncompleted");  // consumed by the map
  SavedData::SaveBool("m2_isplayed", true);
  SavedData::RemoveData("m2_actionunlock");
  CanvasUIFinal* s = Result({true});
  EXPECT_EQ(Int("m1_nplayed"), 2);
  EXPECT_EQ(Int("m1_nplayed_OK"), 2);
  EXPECT_FALSE(SavedData::HasData("m1_actioncompleted"));
  EXPECT_FALSE(SavedData::HasData("m2_actionunlock"));
  // An objective met before earns less experience.
  EXPECT_LT(s->puntosxp, static_cast<int>(Centinelas::XPMultiplier() * 250));
  // Once per screen.
  s->UpdateValues(s->objetives, 0);
  EXPECT_EQ(Int("m1_nplayed"), 2);
}

// The keys are written once per screen whatever the disk does; whether the file took them is
// the screen's own mark, read by whoever reports the result.
TEST_F(CanvasUIFinalTest, TheScreenMarksWhetherTheSaveFileTookTheProgress) {
  CanvasUIFinal* saved = Result({true});
  EXPECT_TRUE(saved->partidaGuardada && saved->savedToFile);

  StorageUtils::SetWriteFaultForTesting([](const std::string&) { return true; });
  CanvasUIFinal* failed = Result({true});
  StorageUtils::SetWriteFaultForTesting(nullptr);
  EXPECT_TRUE(failed->partidaGuardada);
  EXPECT_FALSE(failed->savedToFile);
  EXPECT_EQ(Int("m1_nplayed"), 2);  // still in the store, for the next save
}

TEST_F(CanvasUIFinalTest, TheMapAndTheEventsUnlockNoMission) {
  for (const char* next : {"menu", "events"}) {
    config->next_mission = next;
    Result({true});
    EXPECT_FALSE(SavedData::HasData(std::string(next) + "_available")) << next;
    EXPECT_FALSE(SavedData::HasData(std::string(next) + "_actionunlock")) << next;
  }
}

TEST_F(CanvasUIFinalTest, TheTemplatesContinueFadesTheScreenOutAndDestroysIt) {
  auto tmpl = engine::Resources::Load<engine::Template>("CentinelasPrefabs/CanvasUIFinal");
  ASSERT_NE(tmpl, nullptr);
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  engine::Ref<CanvasUIFinal> screen = go->GetComponent<CanvasUIFinal>();
  screen->ShowCanvas(0);
  RunFor(1);
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIFinal(Clone)/Panel/Continue"));
  EXPECT_TRUE(screen->HasDestroy);
  RunFor(2);
  EXPECT_FALSE(screen);
}

}  // namespace
