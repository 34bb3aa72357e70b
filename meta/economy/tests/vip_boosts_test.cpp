// VIP levels and the timed boosts: the reward table of every kind and form, the level moving up,
// down and staying, the unlimited level, the length running out and a clock set back, one entry
// per reward asset with the larger quantity winning, an overlapping source of the same kind kept
// when another ends, and the caps put back to their base at every start; the content's tables.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "meta/economy/vip_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using engine::TimeSpan;
using T = VipRewardType;
using C = Centinelas;

// A reward asset of each kind, shared by the records of a test.
struct Assets {
  // Indexed by the reward kind's number, 0 to 10. The records made below hold the address of an
  // element here, so this object has to outlive them, and two records of one kind share one asset.
  // The list's rule of one entry per asset rests on that shared address.
  VIPRewardData of[11];
  Assets() {
    for (int i = 0; i < 11; ++i) of[i].RewardType = static_cast<T>(i);
  }
  // With the defaults the record is temporal and absolute: while it is in force the value is set
  // to q, and the base stays as it was.
  VipReward Make(T type, float q, bool temporal = true, bool absolute = true) {
    VipReward r;
    r.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &of[static_cast<int>(type)]);
    r.Quantity = q;
    r.Temporal = temporal;
    r.isAbsoluteValue = absolute;
    return r;
  }
};

class VipTest : public coverline::testing::EngineTest {
 protected:
  // The clock is fixed at noon UTC so that a level's length and the time left can be compared
  // exactly; the tests move it by hand.
  void SetUp() override {
    EngineTest::SetUp();
    DeviceClock::SetUtcNow(DateTime(2025, 5, 10, 12, 0, 0, DateTimeKind::Utc));
  }
  // A table of three levels, each listing one MAX_ENERGY reward of its own quantity; level 3
  // with unlimited length when asked.
  void UseTable(bool unlimitedTop = false) {
    auto table = std::make_shared<VIPLevelList>();
    const int points[] = {10, 50, 150};
    for (int l = 1; l <= 3; ++l) {
      VIPLevel level;
      level.Level = l;
      level.VipPoints = points[l - 1];
      // A negative length stands for a level without an end; the other levels run for 7 days.
      level.LenghtDays = (l == 3 && unlimitedTop) ? -1 : 7;
      // Gives energy caps of 12, 14 and 16 for levels 1, 2 and 3. The three records refer to the
      // same asset, so in the boost list they compete for a single entry.
      level.NotableRewards.push_back(assets.Make(T::MAX_ENERGY, 10.0f + 2 * l));
      level.ExtraRewards.push_back(assets.Make(T::INFINITE_ENERGY, 1));
      table->VipLevels.push_back(std::move(level));
    }
    Install(table);
  }
  void Install(std::shared_ptr<VIPLevelList> table) { VIPUtils::UseVipLevels(std::move(table)); }
  static int EnergyCap() { return C::player_CurrentMAXenergy(); }
  Assets assets;
};

// --- the reward table ---

struct RewardCase {
  // One row of the reward table: the record to apply, then the base and the value in force
  // expected for its kind.
  const char* name;
  T type;
  float q;
  bool temporal, absolute;
  int base, current;  // of the kind's cap after applying, from base 10 / current 10 (energy)
};
std::ostream& operator<<(std::ostream& os, const RewardCase& c) {
  return os << c.name;
}

class VipRewardTableTest : public VipTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(VipRewardTableTest, EachFormChangesTheBaseAndTheValueInForceAsTheTableSays) {
  const RewardCase& c = GetParam();
  // Base and value in force start apart for energy, 12 and 14, so a row shows which of the two a
  // form builds on. Tickets start equal, 6 and 6.
  C::setplayer_MAXenergy(12);
  C::setplayer_CurrentMAXenergy(14);  // a boost of another source in force
  C::setplayer_MAXtickets(6);
  C::setplayer_CurrentMAXtickets(6);
  VIPUtils::ActivateReward(assets.Make(c.type, c.q, c.temporal, c.absolute));
  if (c.type == T::MAX_ENERGY) {
    EXPECT_EQ(C::player_MAXenergy(), c.base);
    EXPECT_EQ(C::player_CurrentMAXenergy(), c.current);
  } else {
    EXPECT_EQ(C::player_MAXtickets(), c.base);
    EXPECT_EQ(C::player_CurrentMAXtickets(), c.current);
  }
  // This record has the default form whatever form was applied above. Ending a reward depends on
  // its kind and puts the value in force back to the base, which a permanent form has itself
  // raised.
  VIPUtils::deactivateReward(assets.Make(c.type, c.q));
  if (c.type == T::MAX_ENERGY)
    EXPECT_EQ(C::player_CurrentMAXenergy(), C::player_MAXenergy()) << "the revert: the base";
  else
    EXPECT_EQ(C::player_CurrentMAXtickets(), C::player_MAXtickets());
}

// Traced from the starting values: temporal +2.9 on the 14 in force is 16.9, cut to 16, with the
// base still 12. Permanent +3 on energy gives base 12 + 3 = 15 and 14 + 3 = 17 in force. Permanent
// +3 on tickets gives 6 + 3 = 9 for both, and temporal +2 leaves the base at 6 and puts 8 in
// force.
INSTANTIATE_TEST_SUITE_P(
    Forms, VipRewardTableTest,
    ::testing::Values(
        RewardCase{"TemporalAbsolute", T::MAX_ENERGY, 20, true, true, 12, 20},
        RewardCase{"TemporalRelativeTruncates", T::MAX_ENERGY, 2.9f, true, false, 12, 16},
        RewardCase{"PermanentAbsolute", T::MAX_ENERGY, 25, false, true, 25, 25},
        // Energy raises the value in force by the quantity; the other caps take the new base.
        RewardCase{"PermanentRelativeEnergy", T::MAX_ENERGY, 3, false, false, 15, 17},
        RewardCase{"PermanentRelativeTickets", T::MAX_TICKETS, 3, false, false, 9, 9},
        RewardCase{"TemporalRelativeTickets", T::MAX_TICKETS, 2, true, false, 6, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// A multiplier has no stored base of its own to return to: an absolute reward sets it to 1.5, a
// temporal relative one adds 0.25 to make 1.75, and ending either goes to 1, not back to 1.5.
TEST_F(VipTest, MultipliersSetAddAndRevertToOneWhateverRaisedThem) {
  VIPUtils::ActivateReward(assets.Make(T::BONUS_EXP_MULTIPLIER, 1.5f));
  EXPECT_FLOAT_EQ(C::XPMultiplier(), 1.5f);
  EXPECT_TRUE(LogContains("Activating XP multiplier"));
  VIPUtils::ActivateReward(assets.Make(T::BONUS_EXP_MULTIPLIER, 0.25f, true, false));
  EXPECT_FLOAT_EQ(C::XPMultiplier(), 1.75f);
  VIPUtils::deactivateReward(assets.Make(T::BONUS_EXP_MULTIPLIER, 0.25f));
  EXPECT_FLOAT_EQ(C::XPMultiplier(), 1.0f);
  VIPUtils::ActivateReward(assets.Make(T::BONUS_DAILYREWARDS_MULTIPLIER, 2, false, false));
  EXPECT_FLOAT_EQ(C::DRMultiplier(), 2.0f) << "the permanent relative form sets it";
  // Kinds read while listed, or only shown, write nothing.
  const int cap = EnergyCap();
  // The quantity of 50 is far from the energy cap, so a kind that wrongly wrote the cap would show
  // at once.
  for (T kind : {T::INFINITE_ENERGY, T::NO_SKILLS_TIMES, T::DAILY_GOLD, T::PREMIUM_SUBSCRIPTION})
    VIPUtils::ActivateReward(assets.Make(kind, 50));
  EXPECT_EQ(EnergyCap(), cap);
}

// --- levels ---

TEST_F(VipTest, PointsReachingAThresholdActivateThatLevelAndListItsRewards) {
  // Thresholds are inclusive: 9 points leave level 0 and an empty list, the tenth gives level 1
  // with its notable and its extra reward both in force.
  UseTable();
  VIPUtils::UpdateVIPPoints(9);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 0);
  EXPECT_TRUE(TemporalBoostsManager::activeBoosts().empty());
  C::addVIPPoints(1);  // through the core's hook: 10, exactly the first threshold
  EXPECT_EQ(VIPUtils::GetVIPPoints(), 10);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 1);
  EXPECT_TRUE(SavedData::LoadBool(VIPUtils::VIP_ACTIVE));
  EXPECT_EQ(EnergyCap(), 12);
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(T::INFINITE_ENERGY));
  EXPECT_TRUE(C::hooks().isBoostActive(C::kBoostInfiniteEnergy)) << "the core asks the list";
  // A jump over level 2 activates level 3 only; its greater energy cap replaces level 1's.
  VIPUtils::UpdateVIPPoints(200);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 3);
  EXPECT_EQ(C::player_VIPLevel(), 3);
  EXPECT_EQ(EnergyCap(), 16);
}

// Both 60 and 70 points fall in level 2, which starts at 50 and ends below 150. After three days 4
// of the 7 days would be left; the new points put the full 7 back although the level did not
// change.
TEST_F(VipTest, PointsWhileALevelIsHeldRestartItsLength) {
  UseTable();
  VIPUtils::UpdateVIPPoints(60);
  DeviceClock::Advance(TimeSpan(3, 0, 0, 0));
  VIPUtils::UpdateVIPPoints(70);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 2);
  EXPECT_EQ(VIPUtils::TimeLeft(*VIPUtils::GetVipLevelData(2)), TimeSpan(7, 0, 0, 0));
}

// Going down is the harder direction. All levels share one MAX_ENERGY asset and the greater
// quantity wins, so level 3's entry of 16 has to leave the list before level 1's 12 is listed, or
// 16 would stay in force.
TEST_F(VipTest, FewerPointsMoveTheLevelDownAndNoneEndIt) {
  UseTable();
  VIPUtils::UpdateVIPPoints(200);
  ASSERT_EQ(EnergyCap(), 16);
  VIPUtils::UpdateVIPPoints(20);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 1);
  EXPECT_EQ(EnergyCap(), 12) << "the lower level's cap, not the old one listed again";
  // With no points the recorded level number is kept, but the level is no longer active, its
  // boosts are gone and the cap is the base. Reading the number alone therefore does not tell
  // whether VIP is running.
  VIPUtils::UpdateVIPPoints(0);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 1) << "the level stays recorded";
  EXPECT_FALSE(VIPUtils::IsVipActive(*VIPUtils::GetVipLevelData(1)));
  EXPECT_EQ(EnergyCap(), C::player_MAXenergy());
  EXPECT_TRUE(TemporalBoostsManager::activeBoosts().empty());
}

// IsVipActive does more than answer: the check that finds the length used up also clears the
// stored flag and reverts the boosts. One minute before the end the level is active; at exactly 7
// days, with zero left, it is over.
TEST_F(VipTest, TheLengthRunsOutOnTheNextCheckAndAPointActivatesTheLevelAgain) {
  UseTable();
  VIPUtils::UpdateVIPPoints(10);
  const VIPLevel& one = *VIPUtils::GetVipLevelData(1);
  DeviceClock::Advance(TimeSpan(6, 23, 59, 0));
  EXPECT_TRUE(VIPUtils::IsVipActive(one));
  DeviceClock::Advance(TimeSpan(0, 0, 1, 0));
  EXPECT_FALSE(VIPUtils::IsVipActive(one));
  // The default of true makes a missing key fail the test, so the flag must really have been
  // written as false.
  EXPECT_FALSE(SavedData::LoadBool(VIPUtils::VIP_ACTIVE, true));
  EXPECT_LE(VIPUtils::TimeLeft(one).ticks, 0);
  EXPECT_EQ(EnergyCap(), C::player_MAXenergy()) << "its boosts reverted";
  VIPUtils::CheckVip();
  EXPECT_TRUE(TemporalBoostsManager::activeBoosts().empty()) << "an ended level lists nothing";
  // Eleven points are still level 1. The update starts the level anew even though its number was
  // already recorded.
  VIPUtils::UpdateVIPPoints(11);
  EXPECT_TRUE(VIPUtils::IsVipActive(one));
  EXPECT_EQ(EnergyCap(), 12);
}

// For a level without an end the recorded number decides alone: neither the stored flag, forced to
// false here, nor 900 days on the clock end it. Another level is still not active.
TEST_F(VipTest, AnUnlimitedLevelIsActiveWhenRecordedWhateverItsFlag) {
  UseTable(true);
  VIPUtils::UpdateVIPPoints(150);
  SavedData::SaveBool(VIPUtils::VIP_ACTIVE, false);
  DeviceClock::Advance(TimeSpan(900, 0, 0, 0));
  EXPECT_TRUE(VIPUtils::IsVipActive(*VIPUtils::GetVipLevelData(3)));
  EXPECT_FALSE(VIPUtils::IsVipActive(*VIPUtils::GetVipLevelData(2))) << "not the recorded level";
}

// Time left is counted from the latest moment seen, not from the device clock. Five of 7 days are
// used, so 2 remain when the clock goes back to day 1. From there just the time that passes
// between checks is taken off: 1 day 23:59:30 leaves 30 seconds, and 30 more end the level while
// the clock stands at day 3.
TEST_F(VipTest, AClockSetBackCountsDownOnlyTheSecondsThisRunSaw) {
  UseTable();
  VIPUtils::UpdateVIPPoints(10);
  const VIPLevel& one = *VIPUtils::GetVipLevelData(1);
  DeviceClock::Advance(TimeSpan(5, 0, 0, 0));
  ASSERT_TRUE(VIPUtils::IsVipActive(one));      // latest seen: day 5
  DeviceClock::Advance(-TimeSpan(4, 0, 0, 0));  // the player sets the clock back to day 1
  EXPECT_TRUE(VIPUtils::IsVipActive(one));
  EXPECT_EQ(VIPUtils::TimeLeft(one), TimeSpan(2, 0, 0, 0)) << "no time given back";
  DeviceClock::Advance(TimeSpan(1, 23, 59, 30));
  EXPECT_TRUE(VIPUtils::IsVipActive(one));
  EXPECT_EQ(VIPUtils::TimeLeft(one), TimeSpan(0, 0, 0, 30));
  DeviceClock::Advance(TimeSpan(0, 0, 0, 30));
  EXPECT_FALSE(VIPUtils::IsVipActive(one)) << "the seconds seen in this run ran it out";
}

// Without a previous check there is nothing to measure from, so the first check of a run leaves
// the 2 days as they were and only marks the moment. The hour that follows is then taken off,
// leaving 1 day 23 hours.
TEST_F(VipTest, AfterARestartWithTheClockStillBehindTheFirstCheckDoesNotCountDown) {
  UseTable();
  VIPUtils::UpdateVIPPoints(10);
  DeviceClock::Advance(TimeSpan(5, 0, 0, 0));
  ASSERT_TRUE(VIPUtils::IsVipActive(*VIPUtils::GetVipLevelData(1)));
  DeviceClock::Advance(-TimeSpan(4, 0, 0, 0));
  VIPUtils::Reset();  // a new run: no previous check
  // A new table is built after the reset, so the level is looked up again below instead of keeping
  // a reference into the old one.
  UseTable();
  const VIPLevel& one = *VIPUtils::GetVipLevelData(1);
  EXPECT_TRUE(VIPUtils::IsVipActive(one));
  EXPECT_EQ(VIPUtils::TimeLeft(one), TimeSpan(2, 0, 0, 0));
  DeviceClock::Advance(TimeSpan(0, 1, 0, 0));
  EXPECT_TRUE(VIPUtils::IsVipActive(one));
  EXPECT_EQ(VIPUtils::TimeLeft(one), TimeSpan(1, 23, 0, 0)) << "from the second check on";
}

// A stored number outside 0 to 5 is brought to the nearest end when it is read: 7 becomes 5 and -2
// becomes 0. Points of -30 end as 0.
TEST_F(VipTest, StoredLevelsReadWithinTheirBoundsAndPointsNeverBelowZero) {
  SavedData::SaveInt(VIPUtils::VIP_LEVEL, 7);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 5);
  SavedData::SaveInt(VIPUtils::VIP_LEVEL, -2);
  EXPECT_EQ(VIPUtils::GetVIPLevel(), 0);
  UseTable();
  VIPUtils::UpdateVIPPoints(-30);
  EXPECT_EQ(VIPUtils::GetVIPPoints(), 0);
}

// --- boosts ---

TEST_F(VipTest, OneEntryPerRewardAssetAndAGreaterQuantityReplacesIt) {
  // All four records point to the same asset and differ only in quantity. The list keeps the
  // record's address, so they have to live as long as they are listed.
  const VipReward vip = assets.Make(T::MAX_ENERGY, 15), pass = assets.Make(T::MAX_ENERGY, 20),
                  same = assets.Make(T::MAX_ENERGY, 20), small = assets.Make(T::MAX_ENERGY, 10);
  TemporalBoostsManager::ActivateBoost(&vip);
  TemporalBoostsManager::ActivateBoost(&pass);
  EXPECT_EQ(EnergyCap(), 20);
  TemporalBoostsManager::ActivateBoost(&same);
  TemporalBoostsManager::ActivateBoost(&small);
  ASSERT_EQ(TemporalBoostsManager::activeBoosts().size(), 1u);
  // The address shows which record won: the equal one, activated later, did not take the place of
  // the first 20.
  EXPECT_EQ(TemporalBoostsManager::activeBoosts()[0], &pass);
  EXPECT_EQ(EnergyCap(), 20) << "an equal or smaller one changes nothing";
}

// Records of different assets do not compete, even when they are of one kind. Both are absolute,
// so each sets the cap in turn: 18 first, then 13, and the smaller value stands because it came
// last.
TEST_F(VipTest, TwoAssetsOfOneKindStandSideBySideAndTheLastAppliedDecides) {
  VIPRewardData other{T::MAX_ENERGY};
  VipReward a = assets.Make(T::MAX_ENERGY, 18);
  VipReward b = a;
  b.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &other);
  b.Quantity = 13;
  TemporalBoostsManager::ActivateBoosts(std::vector<const VipReward*>{&a, &b});
  EXPECT_EQ(TemporalBoostsManager::activeBoosts().size(), 2u);
  EXPECT_EQ(EnergyCap(), 13);
}

// Ending a boost reverts the whole kind to its base and then applies what is still listed. Here 16
// + 3 = 19 with both sources, and after the absolute one ends 10 + 3 = 13. Without the second step
// the other source would stay listed but have no effect.
TEST_F(VipTest, EndingOneSourceKeepsAnOverlappingSourceOfTheSameKind) {
  VIPRewardData passAsset{T::MAX_ENERGY};
  const VipReward vip = assets.Make(T::MAX_ENERGY, 16);
  VipReward pass = vip;
  pass.Reward = engine::AssetRef<VIPRewardData>("", nullptr, &passAsset);
  pass.Quantity = 3;
  pass.isAbsoluteValue = false;
  TemporalBoostsManager::ActivateBoost(&vip);
  TemporalBoostsManager::ActivateBoost(&pass);
  ASSERT_EQ(EnergyCap(), 19);
  TemporalBoostsManager::DeactivateBoost(&vip);  // the VIP level ends
  EXPECT_EQ(EnergyCap(), 13) << "the pass's +3 on the base, not the bare base";
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(T::MAX_ENERGY));
}

// The revert follows from the record's kind and does not need an entry in the list, so a cap of 30
// raised elsewhere still goes back to the base.
TEST_F(VipTest, DeactivatingARecordNeverListedStillRevertsItsKind) {
  C::setplayer_CurrentMAXenergy(30);
  const VipReward daily = assets.Make(T::MAX_ENERGY, 30);
  TemporalBoostsManager::DeactivateBoost(&daily);
  EXPECT_EQ(EnergyCap(), C::player_MAXenergy());
}

// The caps are saved between runs and the list is not, so clearing has to write the bases whether
// or not something is listed: energy 10, tickets 5, multiplier 1. Activating +3, clearing and
// activating it again then gives 13, not 16.
TEST_F(VipTest, ClearingPutsEveryValueBackToItsBaseEvenWithAnEmptyList) {
  // A run that ended with a relative boost applied: the saved cap holds it, the list is empty.
  C::setplayer_CurrentMAXenergy(13);
  C::setplayer_CurrentMAXtickets(9);
  C::setXPMultiplier(1.5f);
  TemporalBoostsManager::ClearAllActiveBoosts();
  EXPECT_EQ(EnergyCap(), 10);
  EXPECT_EQ(C::player_CurrentMAXtickets(), 5);
  EXPECT_FLOAT_EQ(C::XPMultiplier(), 1.0f);
  // So a relative boost listed again at the next start is not added twice.
  const VipReward plus = assets.Make(T::MAX_ENERGY, 3, true, false);
  TemporalBoostsManager::ActivateBoost(&plus);
  TemporalBoostsManager::ClearAllActiveBoosts();
  TemporalBoostsManager::ActivateBoost(&plus);
  EXPECT_EQ(EnergyCap(), 13);
}

TEST_F(VipTest, AListedRecordOutlivesItsTableBeingUnloaded) {
  UseTable();
  // A weak pointer is needed here: a shared one would keep the table alive by itself and the
  // checks below would prove nothing.
  std::weak_ptr<const VIPLevelList> table = VIPUtils::LoadVipLevels();
  VIPUtils::UpdateVIPPoints(10);
  VIPUtils::UnloadVipLevels();
  EXPECT_FALSE(table.expired()) << "the boost list holds the table its records are in";
  EXPECT_TRUE(TemporalBoostsManager::IsBoostActive(T::INFINITE_ENERGY));
  // Emptying the list drops the last owner, and the table goes with it.
  TemporalBoostsManager::ClearAllActiveBoosts();
  EXPECT_TRUE(table.expired());
}

// --- the content ---

TEST_F(VipTest, TheContentsLevelsAscendFromOneToFiveWithAnUnlimitedTop) {
  // No table is installed in this test, so the one loaded is the game's own.
  const auto table = VIPUtils::LoadVipLevels();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->VipLevels.size(), 5u);
  int points = 0;
  for (size_t i = 0; i < 5; ++i) {
    const VIPLevel& l = table->VipLevels[i];
    EXPECT_EQ(l.Level, static_cast<int>(i) + 1);
    // The comparison starts from 0 and is strict, so the first level needs at least one point and
    // no two levels share a threshold.
    EXPECT_GT(l.VipPoints, points);
    points = l.VipPoints;
    // Every listed reward has to resolve to its asset; a broken link in the content would show
    // here with the level it belongs to.
    for (const auto* list : {&l.NotableRewards, &l.ExtraRewards})
      for (const VipReward& r : *list) EXPECT_NE(r.reward(), nullptr) << "level " << l.Level;
  }
  EXPECT_LT(table->VipLevels.back().LenghtDays, 0);
  TemporalBoostsManager::LoadAllBoosts();
  ASSERT_NE(TemporalBoostsManager::allboosts(), nullptr);
  EXPECT_EQ(TemporalBoostsManager::allboosts()->Boosts.size(), 11u);
  for (const auto& b : TemporalBoostsManager::allboosts()->Boosts) EXPECT_TRUE(b);
}

// The check run with nothing stored must not invent a level or list a boost, and the core's
// question about infinite energy gets a no.
TEST_F(VipTest, AFreshProfileHasNoLevelAndNoBoost) {
  VIPUtils::CheckVip();
  EXPECT_EQ(C::player_VIPLevel(), 0);
  EXPECT_TRUE(TemporalBoostsManager::activeBoosts().empty());
  EXPECT_FALSE(C::hooks().isBoostActive(C::kBoostInfiniteEnergy));
}

}  // namespace
