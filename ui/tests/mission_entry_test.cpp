// The mission entry's looks (marks, circle, stars) per campaign, its reward-card hint, the
// one-shot keys it consumes, and the briefing's chapter progress row.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/definitions/missions_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "tests/support/engine_fixture.h"
#include "ui/campaign/mission_progress_indicator.h"
#include "ui/campaign/mission_ui.h"

namespace {

using coverline::testing::EngineTest;
using Colour = Centinelas::enumcolores;

// Builds a campaign mission entry and a chapter progress row out of plain objects, feeds them
// mission data and saved values, and checks the marks, colours and positions that result. Most
// entry tests go through Fill(), which passes their data to updateInfo(); RefreshInfo() then
// repaints from what the entry has kept, for instance after the campaign has changed. The row is
// driven by UpdateData(), which reads the saved progress of the chapter's missions. The hard
// campaign flag is static, so the entry fixture clears it afterwards, and saved keys must be
// written before the call that reads them.
class MissionEntryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* obj = engine::GameObject::Create("Entry");
    // The tests never assign mycanvas, so the entry finds this group by itself; it is added first
    // to be there whenever the entry looks.
    obj->AddComponent<engine::CanvasGroup>();
    entry = obj->AddComponent<MissionUI>();
    entry->circle = Child("Circle")->AddComponent<engine::Image>();
    entry->icon = Child("Icon")->AddComponent<engine::Image>();
    for (int k = 0; k < 3; ++k)
      entry->stars_images.emplace_back(Child("Star")->AddComponent<engine::Image>());
    // The marks start hidden, so one that is shown later must have been switched on by the entry.
    entry->noplayed_obj = Child("NotPlayed", false);
    entry->replayed_obj = Child("Replayed", false);
    entry->active_obj = Child("Ring", false);
    entry->icon_cardnearupgrade = Child("NearUpgrade", false);
    // The mission's string is also the start of its saved keys, as in "m_1_actionunlock".
    data.MissionString = "m_1";
    data.Chapter = 1;
    data.ID = 1;
  }
  void TearDown() override {
    MissionTempData::isModeHard = false;
    EngineTest::TearDown();
  }
  engine::GameObject* Child(const char* name, bool active = true) {
    return engine::GameObject::Create(name, entry->transform(), active);
  }
  // Passes false for the four arguments that the tests using it do not vary. Tests that need the
  // hard campaign's values, or a mission open in just one campaign, call updateInfo directly.
  void Fill(bool played, int stars, int starsHard, bool available) {
    entry->updateInfo(data.MissionString, data, played, false, stars, starsHard, available, false,
                      false, false);
  }
  std::vector<int> StarAlphas() const {
    std::vector<int> out;
    for (const auto& s : entry->stars_images)
      out.push_back(static_cast<int>(s->color.a * 255 + 0.5f));
    return out;
  }
  // Reads the object's own flag, so the state of its parents plays no part.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
  static engine::Color Palette(Colour c, int alpha) { return Centinelas::palette(c, alpha); }

  MissionUI* entry = nullptr;
  MissionData data;
};

// The first four values go into Fill() and the rest are the looks expected from them. The ring has
// no field of its own, as it must be shown exactly when the mission is available.
struct LookCase {
  const char* name;
  bool played;
  int stars, starsHard;
  bool available;
  bool notPlayedMark, playedMark;
  float alpha;
  Colour circle;
  int circleAlpha;
  std::vector<int> starAlphas;
  Colour starColour;
};

class EntryLookTest : public MissionEntryTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EntryLookTest, ShowsItsMarksCircleAndStars) {
  const LookCase& c = GetParam();
  Fill(c.played, c.stars, c.starsHard, c.available);
  EXPECT_EQ(Shown(entry->noplayed_obj), c.notPlayedMark);
  EXPECT_EQ(Shown(entry->replayed_obj), c.playedMark);
  EXPECT_FLOAT_EQ(entry->mycanvas->alpha, c.alpha);
  EXPECT_EQ(entry->circle->color, Palette(c.circle, c.circleAlpha));
  EXPECT_EQ(Shown(entry->active_obj), c.available);
  EXPECT_EQ(StarAlphas(), c.starAlphas);
  // Only red is compared because the alpha differs from star to star and is checked separately
  // above.
  EXPECT_EQ(entry->stars_images[0]->color.r, Palette(c.starColour, 255).r);
}

// The entry's alpha is 1 for an open mission, 0.8 for a played one and 0.5 for one that is not
// available. An earned star has alpha 220 and an unearned one 60, but with no star earned all
// three are at 0. A single hard star takes over from three normal ones: the row shows one lit star
// in the hard colour, not three.
INSTANTIATE_TEST_SUITE_P(Looks, EntryLookTest,
                         ::testing::Values(LookCase{"Open",
                                                    false,
                                                    0,
                                                    0,
                                                    true,
                                                    true,
                                                    false,
                                                    1.0f,
                                                    Colour::azul_oscuro,
                                                    255,
                                                    {0, 0, 0},
                                                    Colour::azul_claro},
                                           LookCase{"PlayedWithoutStarsShowsNeitherMark",
                                                    true,
                                                    0,
                                                    0,
                                                    true,
                                                    false,
                                                    false,
                                                    0.8f,
                                                    Colour::azul_oscuro,
                                                    255,
                                                    {0, 0, 0},
                                                    Colour::azul_claro},
                                           LookCase{"TwoStars",
                                                    true,
                                                    2,
                                                    0,
                                                    true,
                                                    false,
                                                    true,
                                                    0.8f,
                                                    Colour::azul_oscuro,
                                                    255,
                                                    {220, 220, 60},
                                                    Colour::azul_claro},
                                           LookCase{"OneHardStarOverThreeNormalOnes",
                                                    true,
                                                    3,
                                                    1,
                                                    true,
                                                    false,
                                                    true,
                                                    0.8f,
                                                    Colour::azul_oscuro,
                                                    255,
                                                    {220, 60, 60},
                                                    Colour::morado_intenso},
                                           LookCase{"NotAvailable",
                                                    false,
                                                    0,
                                                    0,
                                                    false,
                                                    false,
                                                    false,
                                                    0.5f,
                                                    Colour::negro,
                                                    170,
                                                    {0, 0, 0},
                                                    Colour::azul_claro}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionEntryTest, TheRingTurnsHalfADegreeAFrameWhileShown) {
  // A second ring replaces the fixture's plain one, because the entry turns it through a
  // RectTransform.
  engine::RectTransform* ring = engine::RectTransform::Create("Ring", entry->transform());
  entry->active_obj = ring->gameObject();
  entry->active_rect = ring;
  // Brings the angle into 0 to 360, so the check does not depend on whether the engine reports -2
  // or 358.
  const auto turned = [ring] { return std::fmod(ring->localEulerAngles().z + 360.0f, 360.0f); };
  Step(4);
  // Four frames of half a degree, turning backwards, make -2, which reads as 358.
  EXPECT_NEAR(turned(), 358, 1e-3f);
  ring->gameObject()->SetActive(false);
  Step(4);
  // Four more frames with the ring hidden leave the angle where it was; had it gone on turning, it
  // would read 356.
  EXPECT_NEAR(turned(), 358, 1e-3f);
}

TEST_F(MissionEntryTest, ASecondaryMissionShowsOneStarInTheMiddle) {
  data.SecondaryMission = true;
  Fill(true, 1, 0, true);
  EXPECT_FALSE(entry->stars_images[0]->enabled());
  EXPECT_TRUE(entry->stars_images[1]->enabled());
  EXPECT_FALSE(entry->stars_images[2]->enabled());
  // With one star earned, the middle image would normally be an unearned one. It has to take the
  // look of the first image, which is the lit one but is switched off here.
  EXPECT_EQ(entry->stars_images[1]->color, entry->stars_images[0]->color);
}

TEST_F(MissionEntryTest, TheHardCampaignRepaintsWithItsOwnStarsAndCircle) {
  // The normal campaign has 3 stars and the hard one 2, so the result shows which of the two was
  // painted.
  entry->updateInfo("m_1", data, true, true, 3, 2, true, true, false, false);
  MissionTempData::isModeHard = true;
  // The data is not passed again: the entry must have kept the values of both campaigns to repaint
  // after the switch.
  entry->RefreshInfo();
  EXPECT_EQ(entry->circle->color, Palette(Colour::morado, 255));
  EXPECT_EQ(StarAlphas(), (std::vector<int>{220, 220, 60}));
}

TEST_F(MissionEntryTest, TheIconFollowsTheModeThenTheRideThenTheBoss) {
  // The flags pile up from here on and none is cleared, so each new icon shows that its flag wins
  // over those set before it.
  data.Player = 0;  // sniper
  Fill(false, 0, 0, true);
  EXPECT_EQ(entry->idicon, MissionUI::kIconSniper);
  data.Jeep = true;
  Fill(false, 0, 0, true);
  EXPECT_EQ(entry->idicon, MissionUI::kIconJeep);
  data.FinalBossMission = true;
  Fill(false, 0, 0, true);
  EXPECT_EQ(entry->idicon, MissionUI::kIconFinalBoss);
  // A final boss mission also makes the whole entry a quarter larger.
  EXPECT_EQ(entry->transform()->localScale(), engine::Vector3(1.25f, 1.25f, 1.25f));
}

TEST_F(MissionEntryTest, TheMissionsOwnPictureIsLoadedFromItsIconName) {
  data.IconName = "icon_mission_3";
  Fill(false, 0, 0, true);
  // The width below is taken from the image's sprite, so the test stops here if none was loaded.
  ASSERT_NE(entry->icon->activeSprite(), nullptr);
  EXPECT_FLOAT_EQ(entry->icon->preferredWidth(), 100);
}

TEST_F(MissionEntryTest, OneShotKeysAreReadOnceAndTheNewUnlockPlaysOnRefresh) {
  SavedData::SaveBool("m_1_actionunlock", true);
  SavedData::SaveBool("m_1_actioncompleted", true);
  // Filling the entry moves the two saved keys into its flags and deletes them, so filling it
  // again would not announce the same event twice.
  Fill(true, 1, 0, true);
  EXPECT_TRUE(entry->isnewunlocked);
  EXPECT_TRUE(entry->isnewcompleted);
  EXPECT_FALSE(SavedData::HasData("m_1_actionunlock"));
  EXPECT_FALSE(SavedData::HasData("m_1_actioncompleted"));
  // Looks for the save file itself, as the checks above see only what SavedData answers.
  EXPECT_TRUE(std::ifstream(dataDir() / SavedData::kFileName).good());
  // The glow is assigned after the fill, so it can be lit only by the refresh that follows.
  entry->glow_newUnlocked = Child("GlowUnlocked", false);
  entry->RefreshInfo();
  EXPECT_TRUE(Shown(entry->glow_newUnlocked));
  // The call waiting under this name shows that the refresh has also scheduled the next step of
  // the effect.
  EXPECT_TRUE(entry->IsInvoking("newunlocked"));
}

TEST_F(MissionEntryTest, TheCombatLevelShowsWhenThePlayersIsBelowTheMissions) {
  entry->CombatRequired = Child("CombatRequired", false);
  entry->textCombatRequired = Child("Text")->AddComponent<engine::Text>();
  data.ShowCombatLevel = true;
  // Far above the level of a player with no progress. The text is expected to show the converted
  // requirement, not this raw number.
  data.CombatLevel = 100000;
  Fill(false, 0, 0, true);
  EXPECT_TRUE(Shown(entry->CombatRequired));
  EXPECT_EQ(entry->textCombatRequired->text,
            std::to_string(Centinelas::finalCombatLevelRequired(100000)));
  // The mark is still on from the fill before, so this also checks that it gets switched off
  // again.
  data.CombatLevel = 0;
  Fill(false, 0, 0, true);
  EXPECT_FALSE(Shown(entry->CombatRequired));
}

// The copies are those gained since the card reached its level; the test adds the 6 already used
// when it writes the file.
struct HintCase {
  const char* name;
  int copies;  // of the skill card 1 at its third level (10 copies to go past it)
  int rankpoints;
  bool hint;
};

class NearUpgradeHintTest : public MissionEntryTest,
                            public ::testing::WithParamInterface<HintCase> {};

TEST_P(NearUpgradeHintTest, ShowsForARewardCardCloseToItsNextLevel) {
  // Card 1 at level 2 has used 2 + 4 copies; the rest count towards the 10 of its level.
  std::ofstream(dataDir() / LoadCartas::kFileName)
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cartas>\n  <carta id=\"1\" count=\""
      << 6 + GetParam().copies << "\" level=\"2\"/>\n</cartas>\n";
  // The cards are read from the file just written, so this has to come after it. For the
  // "SixOfTen" case the file holds 12 copies, and 12 - 6 leaves 6 of the 10 needed.
  ASSERT_EQ(LoadCartas::initializeCards(), LoadCartas::kLoaded);
  SavedData::SaveInt("rankpoints", GetParam().rankpoints);
  // The hint looks at the cards the mission may give, so card 1 has to be among them.
  data.PotentialRewards = {1};
  Fill(false, 0, 0, true);
  EXPECT_EQ(Shown(entry->icon_cardnearupgrade), GetParam().hint);
}

// The rows sit on the borders of the rule. Six copies of ten show the hint but exactly half does
// not, and neither does a card that already has all ten. The rank must be at least 4000 points, so
// 3999 hides a hint that the same card would otherwise get.
INSTANTIATE_TEST_SUITE_P(Hints, NearUpgradeHintTest,
                         ::testing::Values(HintCase{"SixOfTen", 6, 4000, true},
                                           HintCase{"FiveOfTen", 5, 4000, false},
                                           HintCase{"TenOfTen", 10, 4000, false},
                                           HintCase{"LowRank", 6, 3999, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionEntryTest, ATapSelectsOnlyAMissionPlayableInTheCurrentCampaign) {
  // Open in the normal campaign only, so the same entry can be tapped in both campaigns with
  // different results.
  entry->updateInfo("m_1", data, false, false, 0, 0, true, false, false, false);
  engine::PointerEventData e;
  entry->OnPointerClick(e);
  EXPECT_TRUE(entry->isselected);
  // A second tap on a selected entry takes the selection back, which also leaves it unselected for
  // the hard campaign's tap below.
  entry->OnPointerClick(e);
  EXPECT_FALSE(entry->isselected);
  MissionTempData::isModeHard = true;
  entry->OnPointerClick(e);
  EXPECT_FALSE(entry->isselected);
}

// The progress row of content chapter 1 (ten missions).
class ProgressRowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* obj = engine::GameObject::Create("Progress");
    row = obj->AddComponent<missionprogressindicator>();
    tmpl = engine::GameObject::Create("Circle", obj->transform(), true);
    // This grey matches none of the row's five colours, so a circle still showing it was left
    // unpainted.
    tmpl->AddComponent<engine::Image>()->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    // The row is laid out around the template's position, so a place away from zero shows that the
    // offset is really applied.
    tmpl->transform()->setLocalPosition(engine::Vector3(10, 20, 0));
    row->circle_template = tmpl;
    boss = engine::GameObject::Create("Boss", obj->transform(), true);
    boss->AddComponent<engine::Image>();
    row->circle_boss = boss;
    marker = engine::GameObject::Create("Marker", obj->transform(), true);
    row->circle_actual = marker->transform();
    // The five colours all differ, so each expectation identifies one state and no other.
    row->color_noplayed = engine::Color(0.1f, 0.1f, 0.1f, 1);
    row->color_missionavailabe = engine::Color(0, 0, 1, 1);
    row->color_mission_blocked = engine::Color(1, 0, 0, 1);
    row->color_playedNotCompleted = engine::Color(0, 1, 0, 1);
    row->color_playerFullCompleted = engine::Color(1, 1, 0, 1);
  }
  // The index counts from zero, so mission n is circle n - 1. The tenth circle is the separate
  // boss object and is not in circles_list.
  engine::Color CircleColour(int k) const {
    engine::GameObject* c = k == 9 ? boss : row->circles_list[static_cast<size_t>(k)].get();
    return c->GetComponent<engine::Image>()->color;
  }

  missionprogressindicator* row = nullptr;
  engine::GameObject* tmpl = nullptr;
  engine::GameObject* boss = nullptr;
  engine::GameObject* marker = nullptr;
};

TEST_F(ProgressRowTest, TenCirclesEveryFortyFiveUnitsWithTheBossLastAndTheMarkerOnTheMission) {
  MissionData m;
  m.Chapter = 1;
  m.ID = 10;
  row->UpdateData(&m);
  // Nine copies of the template and the boss make up the ten missions of the chapter.
  ASSERT_EQ(row->circles_list.size(), 9u);
  // The row starts half of its ten 45-unit steps to the left of the template, 10 - 225 = -215, and
  // its ninth circle stands at 145. The boss follows at 195, which is 50 further on instead of 45.
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(row->circles_list[static_cast<size_t>(k)]->transform()->localPosition(),
              engine::Vector3(10.0f - 225 + 45.0f * k, 20, 0));
  EXPECT_EQ(boss->transform()->localPosition(), engine::Vector3(10 + 185, 20, 0));
  // Mission 10 is the boss, so the marker takes the boss's place, raised by 5.
  EXPECT_EQ(marker->transform()->localPosition(), engine::Vector3(10 + 185, 25, 0));
  EXPECT_EQ(marker->transform()->localScale(), engine::Vector3(1.3f, 1.3f, 1));
  // The template is only copied from; left active it would appear as an extra circle in the middle
  // of the row.
  EXPECT_FALSE(tmpl->activeSelf());
  // Rebuilt from scratch: the copies are replaced, not added to.
  row->UpdateData(&m);
  EXPECT_EQ(row->circles_list.size(), 9u);
}

TEST_F(ProgressRowTest, EachCircleIsColouredByItsMissionsProgress) {
  // Mission 1 gets its three objectives, mission 2 only the first, mission 3 was played without
  // any, and mission 4 is merely available. The other missions have nothing saved.
  for (int j = 0; j < 3; ++j) SavedData::SaveInt("mission_1_obj_" + std::to_string(j), 1);
  SavedData::SaveBool("mission_1_isplayed", true);
  SavedData::SaveBool("mission_2_isplayed", true);
  SavedData::SaveInt("mission_2_obj_0", 1);
  SavedData::SaveBool("mission_3_isplayed", true);
  SavedData::SaveBool("mission_4_available", true);
  MissionData m;
  m.Chapter = 1;
  m.ID = 4;
  m.RecommendedCL = 100000;  // far above the player's
  row->UpdateData(&m);
  EXPECT_EQ(CircleColour(0), row->color_playerFullCompleted);
  EXPECT_EQ(CircleColour(1), row->color_playedNotCompleted);
  EXPECT_EQ(CircleColour(2), engine::Color(0.5f, 0.5f, 0.5f, 1));  // played, main objective missed
  // Mission 4 is available, but its recommended level is out of the player's reach, so it is
  // painted as blocked.
  EXPECT_EQ(CircleColour(3), row->color_mission_blocked);
  EXPECT_EQ(CircleColour(4), row->color_noplayed);
  // The boss does not take the colour of the other unplayed missions; it is red at an alpha of
  // 0.4.
  EXPECT_EQ(CircleColour(9), engine::Color(1, 0, 0, 0.4f));
  // The saved progress stays the same, so the change of colour comes from the recommended level
  // alone.
  m.RecommendedCL = 0;
  row->UpdateData(&m);
  EXPECT_EQ(CircleColour(3), row->color_missionavailabe);
}

TEST_F(ProgressRowTest, HidesWithoutAMissionOrAChapterInTheList) {
  row->UpdateData(nullptr);
  EXPECT_FALSE(row->gameObject()->activeSelf());
  MissionData m;
  m.Chapter = 99;
  m.ID = 1;
  // The call before has hidden the row, so it is shown again to make sure that the unknown chapter
  // hides it too.
  row->gameObject()->SetActive(true);
  row->UpdateData(&m);
  EXPECT_FALSE(row->gameObject()->activeSelf());
}

}  // namespace
