// The game's start runs the timed advantages' steps in their order, and on a fresh profile they
// clear nothing and grant nothing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/start_up_advantages.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "meta/economy/rewards_helper.h"
#include "meta/economy/temporal_boosts_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs the start-up sequence for timed advantages twice over: once with each step replaced by a
// recorder to see the order, once with the game's own steps on a fresh profile. The steps are
// replaceable functions in one shared object, so the first test must put them back.
class StartUpAdvantagesTest : public coverline::testing::EngineTest {};

TEST_F(StartUpAdvantagesTest, TheStartClearsTheBoostsThenRefreshesBothSubscriptionsInOrder) {
  std::vector<std::string> calls;
  StartUpAdvantages& s = StartUpAdvantages::steps();
  // A copy, not a reference: it keeps the real steps while s is overwritten.
  const StartUpAdvantages game = s;
  auto rec = [&calls](const char* name) { return [&calls, name] { calls.push_back(name); }; };
  s.clearAllActiveBoosts = rec("clearAllActiveBoosts");
  s.refreshSubscription = rec("refreshSubscription");
  s.checkCustomSubscription = rec("checkCustomSubscription");
  s.activateLocalSubscriptionBoosts = rec("activateLocalSubscriptionBoosts");
  StartUpAdvantages::Run();
  // Restored before the check, so later runs get the game's steps even when the order is wrong.
  s = game;
  EXPECT_EQ(calls, (std::vector<std::string>{"clearAllActiveBoosts", "refreshSubscription",
                                             "checkCustomSubscription",
                                             "activateLocalSubscriptionBoosts"}));
}

TEST_F(StartUpAdvantagesTest, AFreshProfileHasNothingToClearOrGrant) {
  StartUpAdvantages::Run();
  EXPECT_TRUE(TemporalBoostsManager::activeBoosts().empty());
  EXPECT_FALSE(RewardsHelper::ExistsPendingRewards());
  EXPECT_FALSE(Centinelas::IsPremiumSubscriptionActive());
  EXPECT_FALSE(SavedData::HasData("SUBSCRIPTION_DATE_KEY"));
}

}  // namespace
