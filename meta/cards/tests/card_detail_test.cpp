// The card detail popup from its content template: each layout for cards with and without skill
// changes, the mission list filled over frames (played missions only, the last first, replays
// that ran out, at most five locked ones), the entries' presses and the back protocol.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "meta/cards/canvas_ui_card_mission_info.h"
#include "missions/definitions/m_load_mission.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// Each test opens the popup from its template with cards from a small table set, a fixed clock and
// no mission rewards unless it asks for them.
class CardDetailTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    // The replay periods are measured against the clock, so it is fixed to keep the tests
    // independent of the day they run.
    engine::DeviceClock::SetUtcNow(
        engine::DateTime(2024, 5, 10, 9, 0, 0, engine::DateTimeKind::Utc));
    // Cards with and without skill changes, a character with one perk, a perk card.
    LoadCartas::SetTablesFolder("cards/detail");
    // The folder only names where the tables are; the cards change when initializeCards reads
    // them. A test that switches the folder has to call it again.
    ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
    // With no source, no card drops in any mission. The setter returns the source it replaces,
    // which TearDown needs.
    previous = LoadCartas::SetMissionRewardsSource(nullptr);
  }
  void TearDown() override {
    // The source belongs to LoadCartas and not to the fixture, so one left in place would go on
    // answering in the tests that follow.
    LoadCartas::SetMissionRewardsSource(previous);
    EngineTest::TearDown();
  }
  // Every call makes another popup and leaves earlier ones alive. The card must be set before
  // UpdateInfo, which fills the layout from it. A missing template gives null after a failed
  // expectation.
  CanvasUICardMissionInfo* Open(int card) {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUICardMissionInfo::kTemplate);
    EXPECT_TRUE(tmpl);
    if (!tmpl) return nullptr;
    auto* info = engine::Instantiate(tmpl->root())->GetComponent<CanvasUICardMissionInfo>();
    info->mydatacard = LoadCartas::GetCardById(card);
    info->UpdateInfo();
    return info;
  }
  // Card `id` in the collection at `level`.
  static void Own(int id, int level) {
    // SetDeck replaces the whole collection, so the present one is copied and extended. Calling
    // this twice with one id would leave two entries for the card; to change a level, a test sets
    // the deck itself.
    std::vector<CombinedDataCards> deck = LoadCartas::allyourcards();
    deck.push_back(CombinedDataCards{id, LoadCartas::GetCardById(id), 5, level});
    LoadCartas::SetDeck(deck);
  }
  // Every card `card` drops in these missions, in campaign order.
  static void DropsIn(int card, std::vector<std::string> missions) {
    // The card and the missions are captured by value because LoadCartas calls the source later,
    // when the arguments of this function are gone.
    LoadCartas::SetMissionRewardsSource([card, missions] {
      std::vector<LoadCartas::MissionRewardCards> out;
      for (const std::string& m : missions) out.push_back({m, {card}});
      return out;
    });
  }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  // -1 can never be a real fill amount, so a missing image does not pass for an empty bar.
  static float Fill(const engine::Ref<engine::Image>& i) { return i ? i->fillAmount() : -1; }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  // Empty entries are skipped, and " locked" is added to the name, so one comparison covers the
  // order, the number and the state of the missions.
  static std::vector<std::string> Listed(const CanvasUICardMissionInfo& info) {
    std::vector<std::string> out;
    for (const auto& e : info.listmissions)
      if (e) out.push_back(e->missionstring + (e->isavailable ? "" : " locked"));
    return out;
  }
  LoadCartas::MissionRewardsSource previous;
};

// --- layouts -------------------------------------------------------------------------------

TEST_F(CardDetailTest, ASkillCardShowsItsBonusAndCombatLevelNowAndAtTheNextLevel) {
  // Levels count from 0 in the collection and from 1 on screen: level 1 reads "LEVEL 2" and its
  // next one "LEVEL 3".
  Own(1, 1);  // bonuses 0, 10, 25 %; combat levels 10, 20, 35
  CanvasUICardMissionInfo* info = Open(1);
  EXPECT_EQ(Text(info->titlecard), "SK1");
  EXPECT_EQ(Text(info->levelcard), "LEVEL 2");
  EXPECT_EQ(Text(info->levelcard2), "LEVEL 3");
  // A bar shows the present value as a share of the last level's: 10 of 25 fills 0.4 here, and 20
  // of 35 fills about 0.57 for the combat level.
  EXPECT_FLOAT_EQ(Fill(info->skill_image_fill_01), 10.0f / 25);
  EXPECT_EQ(Text(info->skill_mejora_skill01_text), "SK1");
  EXPECT_EQ(Text(info->skill_mejora_skill01_value_text), "+10%");
  EXPECT_EQ(Text(info->skill_mejora_skill01_next_value_text), "+25%");
  EXPECT_FLOAT_EQ(Fill(info->skill_image_fill_02), 20.0f / 35);
  EXPECT_EQ(Text(info->skill_mejora_NC_text), "COMBAT LEVEL");
  EXPECT_EQ(Text(info->skill_mejora_NC_value_text), "+20");
  EXPECT_EQ(Text(info->skill_mejora_NC_next_value_text), "+35");
  EXPECT_FALSE(Shown(info->perkObj));
  EXPECT_FALSE(Shown(info->character_obj));
}

TEST_F(CardDetailTest, AtLevelZeroTheCurrentValuesAreDashesAndAtTheLastLevelTheNextIsMax) {
  Own(1, 0);
  CanvasUICardMissionInfo* zero = Open(1);
  EXPECT_EQ(Text(zero->skill_mejora_skill01_value_text), "-");
  // The dash depends on the level and not on the value: the combat level is 10 at level 0, yet it
  // is not shown.
  EXPECT_EQ(Text(zero->skill_mejora_NC_value_text), "-");
  EXPECT_EQ(Text(zero->skill_mejora_skill01_next_value_text), "+10%");
  EXPECT_EQ(Text(zero->skill_mejora_NC_next_value_text), "+20");
  // The deck is replaced, because Own would add a second entry for card 1 beside the one at level
  // 0. Level 2 is the last of its three levels.
  LoadCartas::SetDeck({CombinedDataCards{1, LoadCartas::GetCardById(1), 20, 2}});
  CanvasUICardMissionInfo* last = Open(1);
  EXPECT_EQ(Text(last->skill_mejora_skill01_next_value_text), "Max");
  EXPECT_EQ(Text(last->skill_mejora_NC_next_value_text), "Max");
  EXPECT_FLOAT_EQ(Fill(last->skill_image_fill_01), 1);
}

TEST_F(CardDetailTest, ASkillCardWithoutChangesShowsDashesAndEmptyBars) {
  // Both tops are 0, so the bars cannot be worked out as value over top, which would divide by
  // zero.
  Own(2, 1);  // no skill change at any level, combat level 0 everywhere
  CanvasUICardMissionInfo* info = Open(2);
  EXPECT_EQ(Text(info->skill_mejora_skill01_value_text), "-");
  EXPECT_FLOAT_EQ(Fill(info->skill_image_fill_01), 0);
  EXPECT_FLOAT_EQ(Fill(info->skill_image_fill_02), 0) << "a top of 0 gives an empty bar";
  // Unlike the skill bonus, a combat level of 0 is written as a number once the card is above
  // level 0.
  EXPECT_EQ(Text(info->skill_mejora_NC_value_text), "+0");
  EXPECT_EQ(Text(info->skill_mejora_skill01_next_value_text), "Max");
}

TEST_F(CardDetailTest, AFiveUnitPercentShowsAsFiveDespiteTheFloatsRounding) {
  // The content's first skill card adds 5 % at level 1 (1.05, stored as 1.0499999...).
  LoadCartas::SetTablesFolder("Data");
  // SetUp has already read the small tables, so the cards must be read again before the content's
  // own values count.
  ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
  Own(1, 1);
  CanvasUICardMissionInfo* info = Open(1);
  // Taking 1 from the stored factor and multiplying by 100 gives slightly less than 5; cutting off
  // the fraction would show "+4%".
  EXPECT_EQ(Text(info->skill_mejora_skill01_value_text), "+5%");
}

TEST_F(CardDetailTest, TitlesAreInUpperCaseWithTheirAccentedLetters) {
  LoadCartas::SetTablesFolder("Data");
  ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
  ASSERT_TRUE(LoadLanguage::setLanguage("es"));
  // The accented letter takes two bytes in UTF-8, so raising the text byte by byte with the plain
  // ASCII rule would leave a small "á" in the title.
  Own(2, 1);  // "Manos rápidas"
  CanvasUICardMissionInfo* info = Open(2);
  EXPECT_EQ(Text(info->titlecard), "MANOS RÁPIDAS");
  EXPECT_EQ(Text(info->skill_mejora_skill01_text), "MANOS RÁPIDAS");
  EXPECT_EQ(Text(info->skill_mejora_NC_text), "NIVEL DE COMBATE");
}

TEST_F(CardDetailTest, ACharacterCardShowsItsPerksAndBaseBonusesInTheFirstBarsColour) {
  Own(101, 0);
  CanvasUICardMissionInfo* info = Open(101);
  EXPECT_TRUE(Shown(info->character_obj));
  EXPECT_FALSE(Shown(info->panelperk_template));
  // The copies are placed beside the template under the same parent. The template itself stays
  // inactive, so counting the active children leaves it out.
  engine::Transform* row = info->panelperk_template->transform()->parent();
  int copies = 0;
  for (int i = 0; i < row->childCount(); ++i)
    if (row->GetChild(i)->gameObject()->activeSelf()) ++copies;
  EXPECT_EQ(copies, 1) << "one perk";
  EXPECT_EQ(Text(info->levelcard), "");
  EXPECT_EQ(Text(info->skill_mejora_skill01_text), "DMG");
  EXPECT_EQ(Text(info->skill_mejora_skill01_value_text), "+10%");
  EXPECT_EQ(Text(info->skill_mejora_NC_text), "-") << "level 0 has one change only";
  EXPECT_EQ(Text(info->skill_mejora_NC_value_text), "-");
  EXPECT_EQ(info->skill_image_fill_02_bg->color, info->skill_image_fill_01_bg->color);
  EXPECT_FLOAT_EQ(Fill(info->skill_image_fill_01), 0);
  // A skill card shown next puts the second bar's colour back.
  const engine::Color recoloured = info->skill_image_fill_02_bg->color;
  // The same popup is filled again on purpose: a new one would have the template's colour anyway
  // and could not show that the character layout's change is undone.
  info->mydatacard = LoadCartas::GetCardById(1);
  info->UpdateInfo();
  EXPECT_EQ(info->skill_image_fill_02_bg->color, info->original_color_bg);
  EXPECT_NE(info->skill_image_fill_02_bg->color, recoloured);
}

TEST_F(CardDetailTest, ACharacterCardWithoutBaseBonusesShowsDashes) {
  Own(102, 0);
  CanvasUICardMissionInfo* info = Open(102);
  EXPECT_EQ(Text(info->skill_mejora_skill01_text), "-");
  EXPECT_EQ(Text(info->skill_mejora_skill01_value_text), "-");
  EXPECT_EQ(Text(info->skill_mejora_NC_value_text), "-");
}

TEST_F(CardDetailTest, APerkCardShowsItsChargeAndAdvice) {
  // The unlocked mark alone makes the card known; it is not in the collection in this test.
  SavedData::VAR_SET_BOOL_CARDUNLOCKED(301, true);
  CanvasUICardMissionInfo* info = Open(301);
  EXPECT_TRUE(Shown(info->perkObj));
  EXPECT_FALSE(Shown(info->skill_menu_obj));
  EXPECT_EQ(Text(info->titlecard), "PC");
  EXPECT_EQ(Text(info->perk_consejo),
            "This card increases the charge level by <size=30><color=#BFED2EFF>25%</color></size>");
  EXPECT_EQ(Text(info->perkvalue), "+25% charge");
  EXPECT_FLOAT_EQ(Fill(info->perkfillbar), 0.25f);
  // The minimum charge's line lies 40 % of the way from the low mark to the high one.
  const engine::Vector3 low = info->refmin->localPosition(), high = info->refmax->localPosition();
  // With the marks at -100 and 100, for example, the line would lie at -100 * 0.6 + 100 * 0.4 =
  // -20.
  EXPECT_FLOAT_EQ(info->linemin_perk->localPosition().x, low.x * 0.6f + high.x * 0.4f);
}

TEST_F(CardDetailTest, ACardNeverHeldIsUnknownWithTheHiddenFace) {
  CanvasUICardMissionInfo* info = Open(301);
  EXPECT_EQ(Text(info->titlecard), "UNKNOWN CARD");
  EXPECT_EQ(Text(info->descriptioncard), "find the card in the game to show more information");
  auto hidden = engine::Resources::Load<engine::TextAsset>(CanvasUICardMissionInfo::kHiddenFace);
  ASSERT_TRUE(hidden);
  // The sprites are compared by address, so the manager has to hand back the same object for the
  // same asset and size. The size asked for here must match the popup's.
  EXPECT_EQ(info->card_obj_front_image->activeSprite(),
            TextureSpriteManager::GetSpriteFromAsset(hidden, 323, 462).get());
}

struct RareRow {
  const char* what;
  bool owned, marked, known;
};

class CardDetailRareTest : public CardDetailTest, public ::testing::WithParamInterface<RareRow> {};

// Either being held or being marked is enough to make the card known. The three rows take each of
// these alone and then neither.
TEST_P(CardDetailRareTest, ARareCardShowsOnlyItsNameDescriptionAndFaceOnceKnown) {
  const RareRow& row = GetParam();
  if (row.owned) Own(401, 0);
  if (row.marked) SavedData::VAR_SET_BOOL_CARDUNLOCKED(401, true);
  CanvasUICardMissionInfo* info = Open(401);
  EXPECT_EQ(Text(info->titlecard), row.known ? "RC" : "UNKNOWN CARD");
  EXPECT_EQ(Text(info->descriptioncard),
            row.known ? "RC_DESC" : "find the card in the game to show more information");
  EXPECT_EQ(Text(info->levelcard), "");
  auto face = engine::Resources::Load<engine::TextAsset>(
      row.known ? "Cards/card_401" : CanvasUICardMissionInfo::kHiddenFace);
  ASSERT_TRUE(face);
  EXPECT_EQ(info->card_obj_front_image->activeSprite(),
            TextureSpriteManager::GetSpriteFromAsset(face, 323, 462).get());
  EXPECT_FALSE(Shown(info->skill_menu_obj)) << "no skill bars";
  EXPECT_FALSE(Shown(info->perkObj));
  EXPECT_FALSE(Shown(info->character_obj));
  // For other cards the list area appears within 0.8 seconds, so after a full second an empty list
  // is a result and not just a matter of waiting.
  RunFor(1);
  EXPECT_TRUE(info->listmissions.empty()) << "no mission list";
}

INSTANTIATE_TEST_SUITE_P(Known, CardDetailRareTest,
                         ::testing::Values(RareRow{"Held", true, false, true},
                                           RareRow{"MarkedUnlocked", false, true, true},
                                           RareRow{"NeverMet", false, false, false}),
                         [](const ::testing::TestParamInfo<RareRow>& info) {
                           return std::string(info.param.what);
                         });

TEST_F(CardDetailTest, ACardOfAnotherKindLeavesThePopupUnfilled) {
  CanvasUICardMissionInfo* info = Open(501);
  EXPECT_EQ(Text(info->titlecard), "");
  EXPECT_EQ(Text(info->levelcard), "");
  // The skill layout is still visible because this kind of card leaves the template's objects as
  // they are.
  EXPECT_TRUE(Shown(info->skill_menu_obj));
  RunFor(1);
  EXPECT_FALSE(info->myscrollrect->gameObject()->activeSelf());
}

// --- the mission list ----------------------------------------------------------------------

TEST_F(CardDetailTest, TheListShowsOnlyPlayedMissionsLastFirstOverTheNextFrames) {
  Own(1, 1);
  DropsIn(1, {"mission_1", "mission_2", "mission_3"});
  SavedData::SaveBool("mission_1_isplayed", true);
  SavedData::SaveBool("mission_3_isplayed", true);
  CanvasUICardMissionInfo* info = Open(1);
  // The list area opens between 0.7 and 0.8 seconds after the popup, at first with the black
  // market only. The missions then follow one at a time, about 0.1 seconds apart, which is why the
  // waits below are so short.
  RunFor(0.7);
  EXPECT_FALSE(info->myscrollrect->gameObject()->activeSelf());
  RunFor(0.1);
  EXPECT_TRUE(info->myscrollrect->gameObject()->activeSelf());
  EXPECT_EQ(Text(info->blackmarket_detail->mission_name), "Black Market");
  EXPECT_TRUE(Listed(*info).empty());
  RunFor(0.12);
  EXPECT_EQ(Listed(*info), std::vector<std::string>{"mission_3"});
  RunFor(0.1);
  EXPECT_EQ(Listed(*info), (std::vector<std::string>{"mission_3", "mission_1"}));
  EXPECT_EQ(Text(info->listmissions[0]->mission_name),
            MLoadMission::Get_Full_Name_Mission("mission_3"));
  // Two missions leave the content at 892, while the six of the next test widen it to 1430.
  EXPECT_FLOAT_EQ(info->myscrollrect->content->sizeDelta().x, 892);
  EXPECT_FALSE(info->missiondetail_template->gameObject()->activeSelf());
}

TEST_F(CardDetailTest, AMissionOutOfReplaysIsLockedUntilAPeriodPassedAndFiveLockedEndTheList) {
  Own(1, 1);
  std::vector<std::string> missions;
  for (int i = 1; i <= 7; ++i) missions.push_back("m" + std::to_string(i));
  DropsIn(1, missions);
  // The replay times are stored as whole seconds in an int, so the present time is brought to the
  // same form before hours are taken from it.
  const int now = static_cast<int>(Centinelas::datetime_now());
  for (const std::string& m : missions) {
    SavedData::SaveBool(m + "_isplayed", true);
    // No replays are left for any mission, so only the time since the last one decides which are
    // locked: three hours are too few, and the eight given to m7 below are enough.
    SavedData::SaveInt(m + "_numreplaysdisponibles", 0);
    SavedData::SaveInt(m + "_replaylasttime", now - 3 * 3600);
  }
  SavedData::SaveInt("m7_replaylasttime", now - 8 * 3600);  // listed first: a period has passed
  CanvasUICardMissionInfo* info = Open(1);
  // Opening takes up to 0.8 seconds and six entries at about 0.1 each follow, so 1.5 seconds cover
  // the whole list. m1 would be the sixth locked mission and never appears.
  RunFor(1.5);
  EXPECT_EQ(Listed(*info), (std::vector<std::string>{"m7", "m6 locked", "m5 locked", "m4 locked",
                                                     "m3 locked", "m2 locked"}));
  EXPECT_FLOAT_EQ(info->myscrollrect->content->sizeDelta().x, 5 * 250 + 180);
  canvasui_scrollmisiondetail* locked = info->listmissions[1].get();
  EXPECT_TRUE(Shown(locked->locked_icon));
  EXPECT_EQ(locked->mission_name->color, Centinelas::palette(Centinelas::enumcolores::rojo, 100));
  // A press on a locked entry must leave no mark for the map, so the key must not even exist
  // afterwards.
  locked->PressMission();
  EXPECT_FALSE(SavedData::HasData("m6_forceselect"));
}

TEST_F(CardDetailTest, ACardThatDropsNowhereListsOnlyTheBlackMarket) {
  Own(1, 1);
  CanvasUICardMissionInfo* info = Open(1);
  RunFor(1.5);
  EXPECT_TRUE(info->listmissions.empty());
  EXPECT_TRUE(info->myscrollrect->gameObject()->activeSelf());
}

TEST_F(CardDetailTest, PressingAMissionMarksItForTheMapAndLeavesForTheCampaign) {
  Own(1, 1);
  DropsIn(1, {"mission_1"});
  SavedData::SaveBool("mission_1_isplayed", true);
  CanvasUICardMissionInfo* info = Open(1);
  RunFor(1.0);
  ASSERT_EQ(Listed(*info), std::vector<std::string>{"mission_1"});
  // The press does two things: it saves the mission's own "_forceselect" key and changes the
  // current screen to the battle map.
  info->listmissions[0]->PressMission();
  EXPECT_TRUE(SavedData::LoadBool("mission_1_forceselect", false));
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::battleMap);
  EXPECT_TRUE(LogContains("missioin Presionada:mission_1"));
}

TEST_F(CardDetailTest, TheBlackMarketEntryOpensOnlyAfterItsMissionAndOnlyLogsWithoutItsScene) {
  CanvasUICardMissionInfo* info = Open(1);
  RunFor(1.0);
  // The mission's key is not saved yet, so this press is ignored and not even logged.
  info->blackmarket_detail->PressMission();
  EXPECT_FALSE(LogContains("missioin Presionada:market"));
  SavedData::SaveInt("mission_7_obj_0", 1);
  // Another popup is opened so that its entry is filled with the mission's key in place; the first
  // popup is still there and was filled without it.
  CanvasUICardMissionInfo* open = Open(1);
  RunFor(1.0);
  EXPECT_EQ(open->blackmarket_detail->mission_name->color,
            Centinelas::palette(Centinelas::enumcolores::amarillo, 250));
  // The screen is noted just before the press, since the press may log but must not lead anywhere.
  const auto screen = Centinelas::CurrentScreen();
  open->blackmarket_detail->PressMission();
  EXPECT_TRUE(LogContains("missioin Presionada:market"));
  EXPECT_EQ(CountLog("the market is not in this build"), 1u);
  EXPECT_EQ(Centinelas::CurrentScreen(), screen);
}

// --- back ----------------------------------------------------------------------------------

TEST_F(CardDetailTest, TheBackKeyClosesThePopupRaisingOnCloseDetail) {
  CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate();
  ASSERT_NE(bar, nullptr);
  Own(1, 1);
  CanvasUICardMissionInfo* info = Open(1);
  int closed = 0;
  // The counter is captured by reference, which holds because the popup is gone before the test
  // ends.
  info->OnCloseDetail.AddListener([&] { ++closed; });
  // The popup needs a moment before it takes part in the back protocol; the key is pressed only
  // once its counter is 1.
  RunFor(0.6);
  EXPECT_EQ(info->BacksCounter(), 1);
  TapKey(engine::KeyCode::Escape);
  // One more frame lets the closing finish, so that the search below no longer finds the popup.
  Step();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(engine::FindObjectOfType<CanvasUICardMissionInfo>(), nullptr);
}

}  // namespace
