// The main menu's offers: which announcement pops up (the last qualifying offer of the list with
// a due announcement that can be bought, climbed up its next-level chain), the popup held back
// while the daily bonus is about to appear, pending rewards wait or a reward screen is open, the
// further checks after each close, the badge and label of the offer ending first, the offers
// button, and the offer list leaving out an event dated on a day some years lack.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/device_clock.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/daily_bonus_collection.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/offers_controller.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/tests/offers_test_support.h"
#include "ui/dialogs/dialog_modal.h"

namespace {

using U = PurchaseablePackUtils;

// Tests build the scene in two halves. OffersStage supplies the popup and the upper bar, and SetUp
// adds a controller whose fields it wires by hand. The controller and the fixture hold the same
// list, so an offer passed to Add after SetUp is one the controller can choose. SetUp steps no
// frame after adding the controller, so a test that calls Check straight away gets that call's
// result rather than the start sequence's.
class OffersControllerTest : public coverline::testing::OffersStage {
 protected:
  void SetUp() override {
    // Has to run first, because it creates the popup that is wired into the controller below.
    OffersStage::SetUp();
    // The label tests compare against the English word, so the language is fixed here.
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    auto* go = engine::GameObject::Create("Offers");
    icon = engine::GameObject::Create("Icon");
    // Icon and badge start hidden, so finding one active later shows that the controller turned it
    // on.
    icon->SetActive(false);
    badge = engine::GameObject::Create("Badge");
    badge->SetActive(false);
    label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    controller = go->AddComponent<OffersController>();
    controller->icon_packs = icon;
    controller->NotificationMark = badge;
    controller->notificationTime_text = label;
    controller->OfferPopUp = popup;
    list = std::make_shared<OffersPackList>();
    controller->offers = list;
  }
  void Add(const std::shared_ptr<OfferPack>& o) { list->offers.emplace_back(o); }
  void Check() { controller->CheckOffers(engine::DeviceClock::UtcNow(), false); }
  // Reads the store's state from the bar's gold panel. A panel that is missing or is not a
  // component counts as closed.
  bool StoreOpen() const {
    auto* panel = dynamic_cast<engine::Component*>(bar->GoldPanel.get());
    return panel && panel->gameObject()->activeSelf();
  }
  // The daily bonus about to be offered today.
  static void DailyBonusDue() {
    // The flag, the mission and the not-yet-granted mark are set together. Claiming the bonus
    // through resetdailybonus later ends this state.
    DailyBonusCollection::SetDailyBonusAvailable(true);
    SavedData::SaveInt(DailyBonusCollection::DB_MISSION, 1);
    SavedData::SaveBool(DailyBonusCollection::DB_GRANTED_KEY, false);
  }

  OffersController* controller = nullptr;
  engine::GameObject* icon = nullptr;
  engine::GameObject* badge = nullptr;
  engine::Text* label = nullptr;
  std::shared_ptr<OffersPackList> list;
};

// --- which announcement pops up ---

enum class Hold { None, DailyBonus, Pending, RewardScreenWithPending };

struct CheckCase {
  const char* name;
  bool unlocked;
  // Offer announces at 0 and at 60 minutes, so 0 makes the first announcement due and 61 the
  // second.
  double minutesSinceUnlock;  // the window is a day
  bool allShown;
  bool nextPackAvailable;
  bool bought;
  bool onlyOnce;
  Hold hold;
  bool chosen;
  // Index into TimesToShow. It is -1 where nothing is chosen, and is not compared then.
  int message;
  bool lastChance;
};
std::ostream& operator<<(std::ostream& os, const CheckCase& c) {
  return os << c.name;
}

class CheckOffersTest : public OffersControllerTest,
                        public ::testing::WithParamInterface<CheckCase> {};

// Saved state is prepared first, then a single check runs. Being chosen and being open are tested
// apart: under a hold the controller already has its offer while the popup stays closed, and the
// popup must open by itself once the hold ends.
TEST_P(CheckOffersTest, TheDueAnnouncementPopsUpOrWaitsOrNothingShows) {
  const CheckCase& c = GetParam();
  auto o = Offer("kit");
  o->OnlyOnePurchase = c.onlyOnce;
  if (c.nextPackAvailable) {
    // The follow-up is unlocked by mission_1, and the saved count of 1 below makes it available.
    // The check must then leave "kit" alone although its own announcement is due.
    o->NextPack = engine::AssetRef<OfferPack>(Offer("kit2", "mission_1"));
    SavedData::SaveInt("mission_1_nplayed_OK", 1);
  }
  Add(o);
  if (c.unlocked) Unlock(*o, c.minutesSinceUnlock);
  // Index 1 is the last of the two announcements, so 61 minutes after the unlock nothing is left
  // to show.
  if (c.allShown) U::SetMessageShowed(*o, 1);
  // The key is the pack name plus "_purchased". It rules the offer out when OnlyOnePurchase is
  // set, and an offer sold repeatedly still pops up.
  if (c.bought) SavedData::SaveBool("kit_purchased", true);
  engine::GameObject* rewardScreen = nullptr;
  if (c.hold == Hold::DailyBonus) DailyBonusDue();
  // The reward screen case also has pending rewards, so its two reasons to wait can be lifted one
  // after the other.
  if (c.hold == Hold::Pending || c.hold == Hold::RewardScreenWithPending)
    RewardsHelper::AddPendingRewards({{991, 10}});
  if (c.hold == Hold::RewardScreenWithPending) rewardScreen = engine::GameObject::Create("Rewards");
  if (rewardScreen) rewardScreen->AddComponent<CanvasUIRecompensa>();

  Check();
  EXPECT_EQ(controller->chosen() != nullptr, c.chosen);
  const bool now = c.chosen && c.hold == Hold::None;
  EXPECT_EQ(popup->isOpen(), now);
  // With nothing chosen there is no message or popup content to compare.
  if (!c.chosen) return;
  EXPECT_EQ(controller->chosen(), o.get());
  EXPECT_EQ(controller->chosenMessage(), c.message);
  if (c.hold != Hold::None) {
    RunFor(3);
    EXPECT_FALSE(popup->isOpen()) << "held back while the hold lasts";
    if (c.hold == Hold::DailyBonus) DailyBonusCollection::resetdailybonus();  // claimed
    // Consuming the rewards ends the Pending hold, but in the reward screen case the open screen
    // must go on holding the popup.
    if (c.hold != Hold::DailyBonus) RewardsHelper::ConsumePendingRewards();
    RunFor(1.5);
    if (rewardScreen) {
      EXPECT_FALSE(popup->isOpen()) << "the reward screen is still open";
      // Removing the screen lifts the last reason to wait. The popup then has 1.5 + 1.1 = 2.6
      // seconds to appear, the same time the other holds get after their release.
      engine::Destroy(rewardScreen);
      RunFor(1.5);
    }
    RunFor(1.1);
    EXPECT_TRUE(popup->isOpen()) << "shown once the hold ends";
  }
  EXPECT_EQ(popup->isLastChance, c.lastChance);
  EXPECT_EQ(popup->pack(), static_cast<IPurchaseablePack*>(o.get()));
  // Showing announcement 1 also records announcement 0, so an earlier one that was skipped cannot
  // come up afterwards.
  for (int i = 0; i <= c.message; ++i) EXPECT_TRUE(U::IsSetMessageShowed(*o, i)) << i;
  EXPECT_TRUE(popup->LastChanceText->gameObject()->activeSelf() == c.lastChance);
}

// Cases differ from "JustUnlocked" mostly in one condition. At 61 minutes the due announcement is
// index 1, the last of the list, which is what makes it the last chance.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckOffersTest,
    ::testing::Values(
        CheckCase{"Locked", false, 0, false, false, false, true, Hold::None, false, -1, false},
        CheckCase{"JustUnlocked", true, 0, false, false, false, true, Hold::None, true, 0, false},
        CheckCase{"LastAnnouncementIsTheLastChance", true, 61, false, false, false, true,
                  Hold::None, true, 1, true},
        CheckCase{"EveryAnnouncementShown", true, 61, true, false, false, true, Hold::None, false,
                  -1, false},
        CheckCase{"FollowUpAvailable", true, 0, false, true, false, true, Hold::None, false, -1,
                  false},
        CheckCase{"BoughtAndSoldOnce", true, 0, false, false, true, true, Hold::None, false, -1,
                  false},
        CheckCase{"BoughtAndSoldAgain", true, 0, false, false, true, false, Hold::None, true, 0,
                  false},
        CheckCase{"DailyBonusAboutToAppear", true, 0, false, false, false, true, Hold::DailyBonus,
                  true, 0, false},
        CheckCase{"PendingRewards", true, 0, false, false, false, true, Hold::Pending, true, 0,
                  false},
        CheckCase{"RewardScreenOpen", true, 0, false, false, false, true,
                  Hold::RewardScreenWithPending, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both offers have announcement 1 due, and b wins by standing later in the list. For a, the
// overdue announcement 0 is written off while 1 stays unrecorded, so a can still show it at a
// later check.
TEST_F(OffersControllerTest, TheLastQualifyingOfferWinsAndBothRecordTheirSkippedAnnouncements) {
  auto a = Offer("a");
  auto b = Offer("b");
  Add(a);
  Add(b);
  Unlock(*a, 61);
  Unlock(*b, 61);
  Check();
  EXPECT_EQ(controller->chosen(), b.get());
  EXPECT_TRUE(U::IsSetMessageShowed(*a, 0));
  EXPECT_FALSE(U::IsSetMessageShowed(*a, 1)) << "a's due one was not shown";
  EXPECT_TRUE(U::IsSetMessageShowed(*b, 1));
}

TEST_F(OffersControllerTest, TheChainClimbsWhileThePurchaserLevelAllowsAndStopsAtAnExclusiveStep) {
  auto a = Offer("a");
  auto b = Offer("b");
  auto c = Offer("c");
  // With steps at 10 and 20, a purchaser level of 15 climbs from a to b and stops, and 25 goes on
  // to c. No unlock is saved for c, yet it is reached.
  b->MinimumPurchaserLevel = 10;
  c->MinimumPurchaserLevel = 20;
  a->NextLevelPack = engine::AssetRef<OfferPack>(b);
  b->NextLevelPack = engine::AssetRef<OfferPack>(c);
  Add(a);
  Unlock(*a);
  Unlock(*b);
  SavedData::SaveInt("p_level", 15);
  const auto now = engine::DeviceClock::UtcNow();
  EXPECT_EQ(a->ObtainPack(now, false), b.get());
  SavedData::SaveInt("p_level", 25);
  EXPECT_EQ(a->ObtainPack(now, false), c.get());
  // From here b is exclusive with nothing due, so the climb falls back to a even though level 25
  // would be enough for c.
  b->isExclusiveOffer = true;
  U::SetMessageShowed(*b, 1);  // no announcement of b is due
  EXPECT_EQ(a->ObtainPack(now, false), a.get()) << "c is never reached past b";
}

// All six offers have their first announcement due at once, more than the cap lets through, so the
// count is stopped by the cap and not by a lack of offers.
TEST_F(OffersControllerTest, EachCloseAllowsOneMoreCheckUpToMaxOffersPopUp) {
  std::vector<std::shared_ptr<OfferPack>> offers;
  for (int i = 0; i < 6; ++i) {
    offers.push_back(Offer("o" + std::to_string(i)));
    offers.back()->TimesToShow = {{0, 0, 0, ""}, {0, 23, 0, ""}};
    Add(offers.back());
    Unlock(*offers.back());
  }
  Step(2);  // the controller's start sequence
  RunFor(0.5);
  int shown = 0;
  // Six rounds leave room for all six offers. Without the cap shown would reach 6, and with it the
  // popup stays closed after the fourth close and ends the loop.
  for (int round = 0; round < 6 && popup->isOpen(); ++round) {
    ++shown;
    popup->Close();
    // Gives the check that follows a close time to open the next popup.
    RunFor(0.5);
  }
  EXPECT_EQ(shown, 4) << "the start's popup and three further checks";
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(controller->offersCounter, 4);
}

// --- badge, label and the offers button ---

struct BadgeCase {
  const char* name;
  double hoursLeft;
  bool pressedJustBefore;
  bool badge;
};
std::ostream& operator<<(std::ostream& os, const BadgeCase& c) {
  return os << c.name;
}
class BadgeTest : public OffersControllerTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BadgeTest, TheBadgeShowsInTheLastDayUnlessTheButtonWasJustPressed) {
  const BadgeCase& c = GetParam();
  auto o = Offer("kit");
  o->AvailableDays = 2;
  Add(o);
  // Turns hours left into minutes since the unlock within a 48-hour window: 30 hours left is 18 *
  // 60 = 1080 minutes ago, 10 hours left is 2280.
  Unlock(*o, (48 - c.hoursLeft) * 60);
  RunFor(30);  // past the first 20 s of the game
  // A value of 0 reads as a press at the start of the game, now 30 seconds back. Five seconds ago
  // is recent enough to keep the badge hidden.
  Centinelas::lasttimePressShowOfferMainMenu =
      c.pressedJustBefore ? engine::Time::realtimeSinceStartup() - 5 : 0;
  controller->CheckNotification(engine::DeviceClock::UtcNow(), false);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(badge->activeSelf(), c.badge);
  const std::string word = "OFFERS\n";
  // Compares just the first line, as the text after the line break is a running countdown.
  EXPECT_EQ(label->text.substr(0, word.size()), word);
  EXPECT_FALSE(controller->uct.done()) << "it counts down";
  // A static value that would otherwise carry over into the tests that follow.
  Centinelas::lasttimePressShowOfferMainMenu = 0;
}

INSTANTIATE_TEST_SUITE_P(Badges, BadgeTest,
                         ::testing::Values(BadgeCase{"ThirtyHoursLeft", 30, false, false},
                                           BadgeCase{"LastDay", 10, false, true},
                                           BadgeCase{"LastDayJustPressed", 10, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffersControllerTest, WithoutAnOfferTheLabelIsTheOffersWordAndTheButtonOpensTheStore) {
  RunFor(0.3);
  // Makes sure the store is closed beforehand, so that finding it open at the end is the button's
  // doing.
  ASSERT_FALSE(StoreOpen());
  controller->CheckNotification(engine::DeviceClock::UtcNow(), false);
  EXPECT_EQ(label->text, "OFFERS");
  EXPECT_FALSE(badge->activeSelf());
  controller->ShowCurrentOffer();
  RunFor(0.2);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_TRUE(StoreOpen());
}

struct ButtonCase {
  const char* name;
  double minutesLeft;
  bool popup;
};
std::ostream& operator<<(std::ostream& os, const ButtonCase& c) {
  return os << c.name;
}
class OffersButtonTest : public OffersControllerTest,
                         public ::testing::WithParamInterface<ButtonCase> {};

// Exactly one of the two opens: the offer's popup with 50 minutes left, the store with 120.
TEST_P(OffersButtonTest, TheButtonOpensTheOfferInItsLastHourElseTheStore) {
  const ButtonCase& c = GetParam();
  auto o = Offer("kit");
  Add(o);
  // The window is 24 * 60 = 1440 minutes, so 120 left means unlocked 1320 minutes ago and 50 left
  // means 1390.
  Unlock(*o, 24 * 60 - c.minutesLeft);
  // With the last announcement recorded, the menu's start has nothing to pop up, and an open popup
  // can be put down to the button.
  U::SetMessageShowed(*o, 1);
  RunFor(0.3);  // the menu's start
  ASSERT_FALSE(popup->isOpen());
  controller->ShowCurrentOffer();
  RunFor(0.2);
  EXPECT_EQ(popup->isOpen(), c.popup);
  if (c.popup) {
    // Opening by the button is not an announcement, so it is not marked as the last chance even
    // this late.
    EXPECT_FALSE(popup->isLastChance);
    EXPECT_TRUE(badge->activeSelf());
  }
  EXPECT_EQ(StoreOpen(), !c.popup);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OffersButtonTest,
                         ::testing::Values(ButtonCase{"TwoHoursLeft", 120, false},
                                           ButtonCase{"FiftyMinutesLeft", 50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the list ---

TEST_F(OffersControllerTest, AnEventOnADaySomeYearsLackIsLeftOutWithAnErrorNamingIt) {
  OffersPackList l;
  auto leap = Offer("leap");
  leap->OfferType = OfferPack::EOfferType::EVENT;
  // 29 February exists in leap years alone, 28 February in every year, and 31 April, used for
  // "bad", in none.
  leap->AvailableDateDay = 29;
  leap->AvailableDateMonth = 2;
  auto fine = Offer("fine");
  fine->OfferType = OfferPack::EOfferType::EVENT;
  fine->AvailableDateDay = 28;
  fine->AvailableDateMonth = 2;
  auto bad = Offer("bad");
  bad->OfferType = OfferPack::EOfferType::EVENT;
  bad->AvailableDateDay = 31;
  bad->AvailableDateMonth = 4;
  // The list never holds "bad" itself. It is reachable through this link, so the rejection has to
  // follow the chains too.
  fine->NextLevelPack = engine::AssetRef<OfferPack>(bad);
  l.offers.emplace_back(leap);
  l.offers.emplace_back(fine);
  U::RejectUndatedOffers(l);
  // Fatal on a mismatch, because the next line reads the first element.
  ASSERT_EQ(l.offers.size(), 1u);
  EXPECT_EQ(l.offers[0].get(), fine.get());
  EXPECT_FALSE(fine->NextLevelPack) << "its chain ends before the undated step";
  EXPECT_TRUE(LogContains("Offer 'leap'", engine::LogLevel::Error));
  EXPECT_TRUE(LogContains("Offer 'bad'", engine::LogLevel::Error));
}

TEST_F(OffersControllerTest, TheContentsOffersAllLoad) {
  const auto offers = U::LoadOffers();
  ASSERT_TRUE(offers);
  // Tied to the shipped content: adding or removing an offer there means changing this count.
  EXPECT_EQ(offers->offers.size(), 4u);
  EXPECT_FALSE(LogContains("is not a date in every year"));
  for (const auto& o : offers->offers) {
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->Info) << o->Id;
    EXPECT_TRUE(o->PrefabUIItem) << o->Id;
  }
}

}  // namespace
