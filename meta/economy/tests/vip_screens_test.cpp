// The VIP screens of the upper bar, in the bar's own template with the game's level table: the
// bottom menu's progress towards the next level, a level's page (points needed, the active look
// with its time left, the completed look of a level that ran out) and the levels panel's animated
// moves from page to page.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "meta/economy/vip_rewards_ui.h"
#include "meta/economy/vip_utils.h"
#include "meta/economy/vips_panel_ui.h"
#include "meta/store/gold_panel_ui.h"
#include "tests/support/engine_fixture.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using engine::TimeSpan;

// The moment at which levels start in these tests; expected times left are worked out from it.
const DateTime kStart(2025, 5, 10, 12, 0, 0, DateTimeKind::Utc);

// A missing label gives a text of its own, so it cannot be mistaken for a label that is there but
// empty.
std::string TextOf(const engine::Ref<engine::Text>& t) {
  return t ? t->text : "<none>";
}

// Looks at the object's own switch, not at its parents', so a widget can be checked while the
// panel around it is closed.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  return go && go->activeSelf();
}

// Builds the real bar from its template. The pointers below are owned by the scene, and are null
// until OpenWith has run.
class VipScreensTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadLanguage::setLanguage("en");
    DeviceClock::SetUtcNow(kStart);
  }
  // The bar with its VIP panel open, the player holding `points`.
  void OpenWith(int points) {
    // Points are given before the bar is made, so its widgets find the level already in place when
    // they first read it.
    if (points > 0) VIPUtils::UpdateVIPPoints(points);
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
    ASSERT_TRUE(tmpl);
    bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
    Step();
    panel = bar->GetComponentInChildren<VipsPanelUI>(true);
    menu = bar->GetComponentInChildren<VIPBottomMenuUI>(true);
    ASSERT_TRUE(panel && menu);
    bar->ShowVIPPanel();
  }
  // Levels count from 1 and the page list from 0; a level without a page throws instead of reading
  // past the end.
  VipRewardsUI* Page(int level) { return panel->vipsLevelsPanels.at(level - 1).get(); }
  // Steps frames until the move ends, with a limit of 120 so that a move that never ends fails the
  // test instead of hanging it.
  void FinishMove() {
    for (int i = 0; i < 120 && panel->positioning; ++i) Step();
    ASSERT_FALSE(panel->positioning);
  }

  CanvasUIUpper* bar = nullptr;
  VipsPanelUI* panel = nullptr;
  VIPBottomMenuUI* menu = nullptr;
};

// One number of points and what the bottom menu has to show for it, down to the texts as the
// player reads them.
struct MenuCase {
  const char* name;
  int points;
  bool vipInfo;
  const char* level;
  const char* levelPoints;
  const char* nextLevel;
  const char* nextPointsInfo;
  bool slider;
  float sliderValue;
};

class VipBottomMenuTest : public VipScreensTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(VipBottomMenuTest, ShowsTheLevelAndThePointsTowardsTheNextOne) {
  const MenuCase& c = GetParam();
  OpenWith(c.points);
  ASSERT_TRUE(menu->gameObject()->activeSelf()) << "the VIP panel opens the bottom menu";
  EXPECT_EQ(Shown(menu->VipInfo), c.vipInfo);
  EXPECT_EQ(Shown(menu->NoVipInfo), !c.vipInfo);
  EXPECT_EQ(TextOf(menu->CurrentVipLevel), c.level);
  EXPECT_EQ(TextOf(menu->VipLevelPoints), c.levelPoints);
  EXPECT_EQ(TextOf(menu->NextVipLevel), c.nextLevel);
  EXPECT_EQ(TextOf(menu->NextVipLevelPointsInfo), c.nextPointsInfo);
  ASSERT_TRUE(menu->NextLevelSlider);
  EXPECT_EQ(menu->NextLevelSlider->gameObject()->activeSelf(), c.slider);
  EXPECT_FLOAT_EQ(menu->NextLevelSlider->value(), c.sliderValue);
}

// Progress counts from zero points, not from the level's own threshold: with 60 points the slider
// is 60 / 150 = 0.4 and 150 - 60 = 90 are missing. One point is enough for the VIP info although
// the level is still 0, and the slider stays at 0 there. At the top level there is no next one, so
// those texts are empty and the slider is hidden, at 1.
INSTANTIATE_TEST_SUITE_P(
    Points, VipBottomMenuTest,
    ::testing::Values(MenuCase{"None", 0, false, "0", "0/10 点", "VIP 1",
                               "Win 10 VIP points to reach the next level", true, 0.0f},
                      MenuCase{"OnePoint", 1, true, "0", "1/10 点", "VIP 1",
                               "Win 9 VIP points to reach the next level", true, 0.0f},
                      MenuCase{"LevelTwo", 60, true, "2", "60/150 点", "VIP 3",
                               "Win 90 VIP points to reach the next level", true, 0.4f},
                      MenuCase{"TopLevel", 1000, true, "5", "", "", "", false, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The points before the bar is made and those held at its next poll, to tell a level found at the
// start from one reached while the bar is up.
struct BadgeCase {
  const char* name;
  int pointsAtOpen;
  int pointsLater;  // given while the bar is shown, before its next poll
  const char* level;  // the badge's text; empty as authored
  bool tableRead;
};

class VipBadgeTest : public VipScreensTest, public ::testing::WithParamInterface<BadgeCase> {};

// The bar is built here without opening the VIP panel, because the badge sits on the bar itself.
TEST_P(VipBadgeTest, ShowsTheLevelInTheActiveColoursAndReadsTheTableOnlyForALevel) {
  const BadgeCase& c = GetParam();
  if (c.pointsAtOpen > 0) VIPUtils::UpdateVIPPoints(c.pointsAtOpen);
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIUpper::kTemplate);
  ASSERT_TRUE(tmpl);
  bar = engine::Instantiate(tmpl->root())->GetComponent<CanvasUIUpper>();
  Step();
  auto* badge = bar->GetComponentInChildren<VIPButtonUpperUI>(true);
  ASSERT_TRUE(badge && badge->VipLevel && badge->VipLabel);
  if (c.pointsLater != c.pointsAtOpen) VIPUtils::UpdateVIPPoints(c.pointsLater);
  RunFor(1.1);  // the badge's poll
  EXPECT_EQ(TextOf(badge->VipLevel), c.level);
  // A player without a level should not cost a load of the level table; the badge's pointer to it
  // shows whether it was read.
  EXPECT_EQ(badge->viplevels != nullptr, c.tableRead);
  if (c.tableRead) {
    EXPECT_TRUE(badge->VipLabel->color == badge->VipActiveColor1);
    EXPECT_TRUE(badge->VipLevel->color == badge->VipActiveColor2);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, VipBadgeTest,
                         ::testing::Values(BadgeCase{"None", 0, 0, "", false},
                                           BadgeCase{"AtTheOpen", 60, 60, "2", true},
                                           BadgeCase{"ReachedWhileShown", 0, 60, "2", true},
                                           BadgeCase{"TopLevel", 1000, 1000, "5", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu offers the way to the other screen: the store button under the VIP panel, the VIP
// button under the store. Opening the store also closes the VIP panel.
TEST_F(VipScreensTest, TheMenuSwitchesToTheStoreUnderThePanelAndBackUnderTheStore) {
  OpenWith(0);
  EXPECT_TRUE(Shown(menu->ShopBt));
  EXPECT_FALSE(Shown(menu->VipBt));
  panel->OpenShopButton();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  GoldPanelUI* gold = bar->GetComponentInChildren<GoldPanelUI>(true);
  ASSERT_TRUE(gold);
  EXPECT_TRUE(gold->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(menu->VipBt));
  EXPECT_FALSE(Shown(menu->ShopBt));
}

TEST_F(VipScreensTest, PagesAboveThePlayersLevelShowThePointsThatReachThem) {
  OpenWith(60);  // level 2, active for 14 days
  ASSERT_EQ(panel->vipsLevelsPanels.size(), 5u);
  VipRewardsUI* above = Page(3);
  EXPECT_EQ(TextOf(above->VipPointsLabel), "OBTAIN 150 POINTS TO REACH LEVEL 3");
  EXPECT_EQ(TextOf(above->VipLengthLabel), "LENGTH: 30 DAYS");
  EXPECT_FALSE(Shown(above->ActiveAnim));
  EXPECT_TRUE(above->UnActiveColor == above->CurrentVipBg1->color);
  EXPECT_TRUE(above->PrimaryRewards[0].UnActiveImg->enabled());
  EXPECT_FALSE(Shown(above->PrimaryRewards[2].RewardRoot)) << "level 3 has two notable rewards";
  EXPECT_FLOAT_EQ(above->RewardsLine->transform()->localScale().x, 0.5f);

  VipRewardsUI* own = Page(2);
  EXPECT_EQ(TextOf(own->VipPointsLabel), "");
  EXPECT_TRUE(Shown(own->ActiveAnim));
  // One hour into the 14 days leaves 13 days and 23 hours, which is shown as 13: the rest is cut
  // off, not rounded.
  DeviceClock::SetUtcNow(kStart + TimeSpan(1, 0, 0));
  own->Refresh();
  EXPECT_EQ(TextOf(own->VipActiveText), "ACTIVE, 13 DAYS LEFT") << "whole days";
  EXPECT_FALSE(own->PrimaryRewards[0].UnActiveImg->enabled());
  EXPECT_EQ(TextOf(Page(5)->VipLengthLabel), "LENGTH: UNLIMITED");
}

// The largest unit that is not zero is shown, cut to a whole number: 1 day 1 hour reads as 1 day,
// 5:30 as 5 hours, 59 minutes as minutes.
TEST_F(VipScreensTest, TheActiveLevelCountsDownInDaysHoursThenMinutes) {
  OpenWith(60);
  VipRewardsUI* own = Page(2);
  const struct {
    TimeSpan left;
    const char* text;
  } cases[] = {{TimeSpan(1, 1, 0, 0), "ACTIVE, 1 DAYS LEFT"},
               {TimeSpan(5, 30, 0), "ACTIVE, 5 HOURS LEFT"},
               {TimeSpan(0, 59, 0), "ACTIVE, 59 MINUTES LEFT"}};
  for (const auto& c : cases) {
    // Sets the clock to the level's end less the time wanted. The cases go from long to short so
    // the clock only moves forward; set back, it would not give time back to the level.
    DeviceClock::SetUtcNow(kStart + TimeSpan(14, 0, 0, 0) - c.left);
    own->Refresh();
    EXPECT_EQ(TextOf(own->VipActiveText), c.text);
  }
}

TEST_F(VipScreensTest, TheOwnLevelThatRanOutShowsTheCompletedLook) {
  OpenWith(60);
  VipRewardsUI* own = Page(2);
  EXPECT_FALSE(Shown(own->CompletedAnim));
  // One minute past the 14 days. No Refresh is called in this test: the page has to notice the end
  // by its own poll.
  DeviceClock::SetUtcNow(kStart + TimeSpan(14, 0, 1, 0));
  RunFor(1.1);  // the page's poll
  EXPECT_FALSE(own->isActive);
  EXPECT_FALSE(Shown(own->ActiveAnim));
  EXPECT_TRUE(Shown(own->CompletedAnim));
  EXPECT_TRUE(own->UnActiveColor == own->CurrentVipBg1->color);
  EXPECT_FALSE(Shown(Page(1)->CompletedAnim)) << "only the player's own level";
}

// The move to page 1 is complete as it begins, so no animation is left running, and the left arrow
// on that page starts none.
TEST_F(VipScreensTest, OpeningWithoutALevelStaysOnTheFirstPage) {
  OpenWith(0);
  EXPECT_FALSE(panel->positioning) << "a move to the page in front ends at once";
  EXPECT_EQ(panel->currentLevel, 1);
  EXPECT_TRUE(Page(1)->InFirstPlane());
  EXPECT_FALSE(Page(2)->InFirstPlane());
  panel->PreviousVip();
  EXPECT_FALSE(panel->positioning) << "no page before the first";
}

// The duration grows with the distance: from page 1 to page 4 it is 3 x 0.1 = 0.3 s. An arrow
// taken during the move would change the target and the duration, so an unchanged duration shows
// it was ignored.
TEST_F(VipScreensTest, OpeningMovesToThePlayersPageAndIgnoresTheArrowsMeanwhile) {
  OpenWith(400);  // level 4
  EXPECT_TRUE(panel->positioning);
  EXPECT_FLOAT_EQ(panel->moveDuration(), 0.3f) << "three pages of 0.1 s";
  panel->NextVip();
  EXPECT_FLOAT_EQ(panel->moveDuration(), 0.3f) << "the arrow is ignored during a move";
  FinishMove();
  // The scroll position is a share of the whole length: page 4 lies three page widths, each with
  // its gap, from the start.
  EXPECT_FLOAT_EQ(panel->VipScroll->horizontalNormalizedPosition(),
                  3 * (panel->panelSize + panel->VipLevelsSep) / panel->totalLength);
  EXPECT_EQ(panel->currentLevel, 4);
  EXPECT_TRUE(Page(4)->InFirstPlane());
  EXPECT_FALSE(Page(1)->InFirstPlane());
  EXPECT_TRUE(Shown(panel->btn_left));
  EXPECT_TRUE(Shown(panel->btn_right));

  // Once the move has ended the arrow works again: one page, 0.1 s, to page 5, where the right
  // arrow disappears.
  panel->NextVip();
  EXPECT_FLOAT_EQ(panel->moveDuration(), 0.1f);
  FinishMove();
  EXPECT_EQ(panel->currentLevel, 5);
  EXPECT_FALSE(Shown(panel->btn_right)) << "the last page";
}

}  // namespace
