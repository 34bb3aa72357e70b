// Packs and offers: the grant of a bought pack with the reward screen and without it (every
// record written before the screen's save, a screen that cannot load sending the lines to the
// pending rewards), quantities from the saved store, the purchaser level, offer windows across
// time zones (a dated window on local midnight, an in-game one from its unlock), the dated
// window's end clearing the offer, announcements due and marked.

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/vip_reward.h"
#include "meta/store/iap_manager.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using engine::TimeSpan;
using Pairs = std::vector<std::pair<int, int>>;
using U = PurchaseablePackUtils;

// Starts an engine with the cards loaded for each test; the tests then buy packs or move offers
// through their windows and check what ends up in SavedData, the pending rewards and the scene.
// Saved data outlives Restart while objects in the scene do not, so a check made after a restart
// proves that the value had been written, not just held in memory.
class PackGrantTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  // Shared by SetUp and Restart, because a restarted engine needs its cards loaded again. A failed
  // ASSERT leaves only this method: in SetUp googletest then skips the test body, but after
  // Restart the body goes on.
  void Prepare() {
    ASSERT_TRUE(LoadCartas::LoadAllCards());
    LoadCartas::initializeCards();
    SavedData::SaveInt("tutorialMenuActivated", 999);
  }
  void Restart() {
    RestartEngine();
    Prepare();
  }
  // Returned by value, so a test can change its copy. The purchased flag is saved under packname,
  // here "test_purchased", not under Id. Buying adds 10 to the purchaser level and a decline takes
  // 4 off.
  static PurchaseablePack Pack() {
    PurchaseablePack p;
    p.Id = "pack_test";
    p.packname = "test";
    p.purchaserExperienceOnBuy = 10;
    p.purchaserExperienceOnDecline = 4;
    p.Cards = {{991, 500, "", PurchaseType::CONSUMABLE}, {1, 3, "", PurchaseType::CONSUMABLE}};
    return p;
  }
  // Loads before reading, so that the list is also filled after a restart. The pairs are (card,
  // quantity) in the order of the pack's lines, and comparing vectors checks that order too.
  static Pairs Pending() {
    RewardsHelper::LoadPendingRewards();
    return RewardsHelper::PendingRewards().pendingcards;
  }
};

TEST_F(PackGrantTest, ABoughtPackOpensThePackScreenWithEveryRecordInItsSave) {
  VIPRewardData cap{VipRewardType::MAX_ENERGY};
  PurchaseablePack p = Pack();
  VipReward lasting;
  // The reference is given the address of a local. cap is declared before the pack and so is
  // destroyed after it, which keeps the address valid for as long as the pack exists.
  lasting.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &cap);
  lasting.Quantity = 2;
  lasting.isAbsoluteValue = false;  // whatever Temporal says, a pack's reward lasts
  p.VipRewards = {lasting};
  p.OnPurchase();
  auto* screen = engine::FindObjectOfType<CanvasUIRecompensa>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->InvokerScene, "PACK");
  // A stop right after the reward screen's save: the next start has everything.
  Restart();
  EXPECT_TRUE(SavedData::LoadBool("test_purchased"));
  // The level starts at 0, so one purchase gives 0 + 10.
  EXPECT_EQ(U::PurchaserLevel(), 10);
  // The reward's Quantity is 2 and it is not absolute, so it counts on top of a maximum of 10;
  // taken as an absolute value it would give 2.
  EXPECT_EQ(Centinelas::player_MAXenergy(), 12);
  EXPECT_EQ(SavedData::LoadInt(IAPManager::CONSUMER_KEY), 1);
  // The reward screen was never closed before the restart, so both lines must still be waiting
  // here.
  EXPECT_EQ(Pending(), (Pairs{{991, 500}, {1, 3}}));
}

// OnPending takes the same pack without opening a screen. The lines go straight to the pending
// rewards, while the purchased flag and the consumer mark are written as they are for OnPurchase.
TEST_F(PackGrantTest, APackDeliveredWithoutItsBuyerGoesToThePendingRewardsAndIsRecorded) {
  PurchaseablePack p = Pack();
  p.OnPending();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  EXPECT_EQ(Pending(), (Pairs{{991, 500}, {1, 3}}));
  EXPECT_TRUE(U::IsPackPurchased(p)) << "a once-only pack is not sold again";
  EXPECT_TRUE(IAPManager::IsConsumer());
}

TEST_F(PackGrantTest, APackScreenThatCannotLoadSendsTheLinesToThePendingRewards) {
  // The roots are static and shared by all resource loading, so they are kept here and put back
  // right after the purchase, before any check runs.
  const auto roots = engine::Resources::Roots();
  engine::Resources::SetRoots({dataDir()});  // no templates here
  PurchaseablePack p = Pack();
  p.OnPurchase();
  engine::Resources::SetRoots(roots);
  EXPECT_EQ(Pending(), (Pairs{{991, 500}, {1, 3}})) << "not delivered with nothing";
  // Pending lines alone would not prove the fallback, since a purchase whose screen does open
  // leaves them pending as well. The log line tells the two paths apart.
  EXPECT_TRUE(LogContains("goes to the pending rewards"));
  EXPECT_TRUE(U::IsPackPurchased(p));
}

// The third field of a line names a saved key. A value above zero under that key replaces the
// line's own 4, it is not added to it: 7 saved grants 7, not 11. A missing key, 0 and -3 all keep
// the 4.
TEST_F(PackGrantTest, ASavedQuantityAboveZeroReplacesTheLinesQuantity) {
  PurchaseableCard line{9910, 4, "refill_to", PurchaseType::CONSUMABLE};
  EXPECT_EQ(line.GrantedQuantity(), 4) << "missing";
  SavedData::SaveInt("refill_to", 0);
  EXPECT_EQ(line.GrantedQuantity(), 4);
  SavedData::SaveInt("refill_to", -3);
  EXPECT_EQ(line.GrantedQuantity(), 4);
  SavedData::SaveInt("refill_to", 7);
  EXPECT_EQ(line.GrantedQuantity(), 7);
  // PairsOf uses the granted quantity, so the saved 7 reaches the pairs and not the 4 written in
  // the line.
  EXPECT_EQ(U::PairsOf({line}), (Pairs{{9910, 7}}));
}

// This overload gets cards without a pack, so there is no experience to add and no buyer to
// record.
TEST_F(PackGrantTest, TheCardListFormShowsTheScreenAndRecordsNothingElse) {
  U::PurchasePack(std::vector<PurchaseableCard>{});
  EXPECT_EQ(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr) << "an empty list: nothing";
  U::PurchasePack(std::vector<PurchaseableCard>{{992, 20, "", PurchaseType::CONSUMABLE}});
  EXPECT_NE(engine::FindObjectOfType<CanvasUIRecompensa>(), nullptr);
  EXPECT_EQ(U::PurchaserLevel(), 0);
  // Asks whether the key exists instead of loading it, since a loaded 0 could also mean that a
  // zero had been written.
  EXPECT_FALSE(SavedData::HasData(IAPManager::CONSUMER_KEY));
}

// Traced: the purchase gives 10, the first decline 10 - 4 = 6, and the second would give 6 - 50 =
// -44, which is held at 0.
TEST_F(PackGrantTest, ADeclineLowersThePurchaserLevelNeverBelowZero) {
  PurchaseablePack p = Pack();
  U::PackOnPurchased(p);
  U::PackOnDeclined(p);
  EXPECT_EQ(U::PurchaserLevel(), 6);
  p.purchaserExperienceOnDecline = 50;
  U::PackOnDeclined(p);
  EXPECT_EQ(U::PurchaserLevel(), 0);
}

// --- windows ---

std::shared_ptr<OfferPack> Offer(const char* name, OfferPack::EOfferType type) {
  // Saved keys are built from packname, as in "bundle_purchased". Id gets a different text, so a
  // key built from the wrong one would make a test fail. The caller owns the offer; the tests hand
  // out references or raw pointers to it.
  auto o = std::make_shared<OfferPack>();
  o->packname = name;
  o->Id = std::string(name) + "_id";
  o->OfferType = type;
  return o;
}

struct ZoneCase {
  const char* name;
  int offsetHours;
};
// googletest prints a parameter through this operator; without it a failing case would show up as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const ZoneCase& c) {
  return os << c.name;
}

class OfferZoneTest : public PackGrantTest, public ::testing::WithParamInterface<ZoneCase> {
 protected:
  void SetUp() override {
    PackGrantTest::SetUp();
    // Set before the test body runs, because Local converts with the device's offset at the moment
    // it is called.
    DeviceClock::SetUtcOffset(TimeSpan(GetParam().offsetHours, 0, 0));
  }
  // A local moment as the UTC moment the game is given.
  static DateTime Local(int month, int day, int h, int m, int s) {
    // Midnight of 24 December is 15:00 UTC on the 23rd in the Tokyo case and 05:00 UTC on the 24th
    // in the NewYork case, so a window counted from UTC midnight would fail in both.
    return DateTime(2024, month, day, h, m, s, DateTimeKind::Local).ToUniversalTime();
  }
};

// The window runs from 24 December 00:00:00 local for two days, and its last second, 26 December
// 00:00:00, still belongs to it. An unlocking pass opens the offer only when the window is open
// and the pack's mission is cleared; a pass after the window locks it again.
TEST_P(OfferZoneTest, ADatedOfferIsOpenFromLocalMidnightAndItsNextPassClearsIt) {
  auto o = Offer("xmas", OfferPack::EOfferType::EVENT);
  o->AvailableDateMonth = 12;
  o->AvailableDateDay = 24;
  o->AvailableDays = 2;
  o->TimesToShow = {{0, 0, 0, ""}, {1, 0, 0, ""}};
  auto contents = std::make_shared<PurchaseablePack>();
  contents->MissionUnlocksIt = "mission_1";
  o->pack = engine::AssetRef<PurchaseablePack>(contents);
  // Raw pointers into the shared offer: o has to stay alive for as long as this list is used.
  const std::vector<const OfferPack*> offers{o.get()};
  U::UnlockAvailableOffers(offers, Local(12, 24, 0, 0, 0), false);
  EXPECT_FALSE(U::IsPackUnlocked(*o)) << "its pack's mission not cleared";
  SavedData::SaveInt("mission_1_nplayed_OK", 1);
  EXPECT_FALSE(U::IsOfferAvailable(*o, Local(12, 23, 23, 59, 59), false));
  U::UnlockAvailableOffers(offers, Local(12, 23, 23, 59, 59), false);
  EXPECT_FALSE(U::IsPackUnlocked(*o));
  // The same moment as the first pass, which left the offer locked. Only the mission's saved value
  // has changed since, so the mission was what held it back.
  U::UnlockAvailableOffers(offers, Local(12, 24, 0, 0, 0), false);
  EXPECT_TRUE(U::IsPackUnlocked(*o));
  EXPECT_TRUE(U::IsOfferAvailable(*o, Local(12, 24, 0, 0, 0), false));
  EXPECT_TRUE(U::IsOfferAvailable(*o, Local(12, 26, 0, 0, 0), false));
  EXPECT_FALSE(U::IsOfferAvailable(*o, Local(12, 26, 0, 0, 1), false));
  // Marks both announcements, so that the two checks after the next pass can show that the marks
  // were removed.
  U::SetMessageShowed(*o, 1);
  U::UnlockAvailableOffers(offers, Local(12, 26, 0, 0, 1), false);
  EXPECT_FALSE(U::IsPackUnlocked(*o)) << "the window is over: back to locked";
  EXPECT_FALSE(U::IsSetMessageShowed(*o, 0)) << "its announcements forgotten";
  EXPECT_FALSE(U::IsSetMessageShowed(*o, 1));
}

// An in-game window starts at the unlock moment and not at a midnight, so it lasts exactly 24
// hours from 22:30 local, with the last second included. The expiration date is handed back in
// local time, hence the conversion before comparing.
TEST_P(OfferZoneTest, AnInGameOfferLastsItsLengthAfterItsUnlockInEveryZone) {
  auto o = Offer("weekend", OfferPack::EOfferType::INGAME);
  o->AvailableDays = 1;
  const DateTime unlock = Local(3, 1, 22, 30, 0);
  U::UnlockOffer(*o, unlock);
  EXPECT_TRUE(U::IsOfferAvailable(*o, unlock + TimeSpan(1, 0, 0, 0), false));
  EXPECT_FALSE(U::IsOfferAvailable(*o, unlock + TimeSpan(1, 0, 0, 1), false));
  EXPECT_EQ(*U::GetExpirationDate(*o), (unlock + TimeSpan(1, 0, 0, 0)).ToLocalTime());
}

// The name function ends each test's name with the zone, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Zones, OfferZoneTest,
                         ::testing::Values(ZoneCase{"Utc", 0}, ZoneCase{"Tokyo", 9},
                                           ZoneCase{"NewYork", -5}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no unlock date saved, the window is counted from the moment asked about and the offer is
// open. With AvailableDays at 0 the start is also the end; since the end is included, the offer is
// open at the unlock second and closed one second later.
TEST_F(PackGrantTest, AnInGameOfferWithoutAnUnlockDateCountsFromNowAndAZeroLengthOneSecond) {
  DeviceClock::SetUtcNow(DateTime(2024, 6, 1, 9, 0, 0, DateTimeKind::Utc));
  auto o = Offer("open", OfferPack::EOfferType::INGAME);
  o->AvailableDays = 1;
  EXPECT_TRUE(U::IsOfferAvailable(*o, DeviceClock::UtcNow(), false));
  o->AvailableDays = 0;
  U::UnlockOffer(*o, DeviceClock::UtcNow());
  EXPECT_TRUE(U::IsOfferAvailable(*o, DeviceClock::UtcNow(), false));
  EXPECT_FALSE(U::IsOfferAvailable(*o, DeviceClock::UtcNow().AddSeconds(1), false));
}

// Both offers start on 1 April and are unlocked by hand. They differ only in InternetConnection,
// and the last argument says there is no internet time, so only the offer that can do without it
// is cleared.
TEST_F(PackGrantTest, ExpiredEventOffersAreClearedUnlessTheyWaitForTheInternetClock) {
  auto dated = Offer("spring", OfferPack::EOfferType::EVENT);
  dated->AvailableDateMonth = 4;
  dated->AvailableDateDay = 1;
  auto online = Offer("online", OfferPack::EOfferType::EVENT);
  online->AvailableDateMonth = 4;
  online->AvailableDateDay = 1;
  online->InternetConnection = true;
  U::UnlockPack(*dated);
  U::UnlockPack(*online);
  U::ClearExpiredEventOffers({dated.get(), online.get()}, DateTime(2024, 5, 1, 0, 0, 0), false);
  EXPECT_FALSE(U::IsPackUnlocked(*dated));
  EXPECT_TRUE(U::IsPackUnlocked(*online)) << "no trusted clock: left as it is";
  EXPECT_FALSE(U::HasOfferExpired(*online, DateTime(2024, 4, 1, 12, 0, 0), false));
}

// The third field of an entry is in minutes, so this announcement is due 600 seconds after the
// unlock. At 580 it is 20 seconds away, within the 30 allowed, and its index 0 comes back; at 560
// it is 40 away and the answer is -1.
TEST_F(PackGrantTest, AnnouncementsAreDueWithin30SecondsAndMarkedUpToTheOneShown) {
  auto o = Offer("soon", OfferPack::EOfferType::INGAME);
  o->TimesToShow = {{0, 0, 10, ""}};
  const DateTime start(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc);
  U::UnlockOffer(*o, start);
  EXPECT_EQ(U::IsMessageAvailable(*o, start.AddSeconds(580)), 0) << "20 s ahead";
  EXPECT_EQ(U::IsMessageAvailable(*o, start.AddSeconds(560)), -1) << "40 s ahead";
  auto three = Offer("three", OfferPack::EOfferType::INGAME);
  three->TimesToShow = {{0, 0, 0, ""}, {0, 1, 0, ""}, {1, 0, 0, ""}, {2, 0, 0, ""}};
  // Marking index 2 also marks 0 and 1, so an older announcement cannot turn up after a newer one.
  // Index 3 stays unmarked.
  U::SetMessageShowed(*three, 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(U::IsSetMessageShowed(*three, i)) << i;
  EXPECT_FALSE(U::IsSetMessageShowed(*three, 3));
}

TEST_F(PackGrantTest, APurchasedOfferCanBeBoughtAgainUnlessItSellsOnce) {
  auto o = Offer("bundle", OfferPack::EOfferType::INGAME);
  // The purchase is written straight into the saved data and stays the same for both checks, so
  // OnlyOnePurchase alone decides the answer.
  SavedData::SaveBool("bundle_purchased", true);
  o->OnlyOnePurchase = false;
  EXPECT_TRUE(U::CanBeBought(*o));
  o->OnlyOnePurchase = true;
  EXPECT_FALSE(U::CanBeBought(*o));
}

}  // namespace
