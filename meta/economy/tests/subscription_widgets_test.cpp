// The screen parts that follow the premium subscription: shown or hidden by their two flags,
// hidden on installs without subscriptions, and the energy time a subscriber would wait.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "meta/economy/subscription_widgets.h"
#include "meta/economy/subscriptions_manager.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks which objects stay visible as the premium subscription and the build number change, and
// the energy times that a visible part writes out. The component tests share one pattern: write
// the saved data, create a bare object with the component on it, run a frame with Step, then read
// its active state or its texts. The saves come first because the component must find them in
// place when it starts. The flag combinations run as one parameterised test, while the build and
// time rules have tests of their own.
class SubscriptionWidgetsTest : public coverline::testing::EngineTest {
 protected:
  ShowHideOnSubscription* Part(bool hideOnActive, bool showOnActive) {
    engine::GameObject* go = engine::GameObject::Create("Part");
    auto* part = go->AddComponent<ShowHideOnSubscription>();
    part->HideOnActive = hideOnActive;
    part->ShowOnActive = showOnActive;
    return part;
  }
};

struct VisibilityCase {
  const char* name;
  bool premium, hideOnActive, showOnActive, shown;
};
std::ostream& operator<<(std::ostream& os, const VisibilityCase& c) {
  return os << c.name;
}

class VisibilityTest : public SubscriptionWidgetsTest,
                       public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, ThePartFollowsThePremiumSubscriptionByItsFlags) {
  const VisibilityCase& c = GetParam();
  // The key is written for premium cases alone; a free case leaves it unset, so no subscription at
  // all is what counts as free.
  if (c.premium)
    SavedData::SaveString(SubscriptionsManager::CURRENT_SUBSCRIPTION_KEY, "premiumsubscription2");
  ShowHideOnSubscription* part = Part(c.hideOnActive, c.showOnActive);
  Step();
  EXPECT_EQ(part->gameObject()->activeSelf(), c.shown);
}

// With no flags the part shows either way. HideOnActive hides it for premium only, and
// ShowOnActive hides it for free only. The names become part of the test names, so they must be
// unique and hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Flags, VisibilityTest,
    ::testing::Values(VisibilityCase{"NoFlagsPremium", true, false, false, true},
                      VisibilityCase{"NoFlagsFree", false, false, false, true},
                      VisibilityCase{"HideOnActivePremium", true, true, false, false},
                      VisibilityCase{"HideOnActiveFree", false, true, false, true},
                      VisibilityCase{"ShowOnActivePremium", true, false, true, true},
                      VisibilityCase{"ShowOnActiveFree", false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubscriptionWidgetsTest, InstallsWithoutSubscriptionsHideTheSubscriptionPartsAndKeepTheOld) {
  SavedData::SaveInt("idbuild", 150);
  // Both flags are off, which shows the part in the cases above, so here only the build number can
  // hide it.
  ShowHideOnSubscription* part = Part(false, false);
  auto* older = engine::GameObject::Create("Older")->AddComponent<ShowHideOnVersion156>();
  Step();
  EXPECT_FALSE(part->gameObject()->activeSelf());
  EXPECT_TRUE(older->gameObject()->activeSelf());
  SavedData::SaveInt("idbuild", 169);
  auto* replaced = engine::GameObject::Create("Replaced")->AddComponent<ShowHideOnVersion156>();
  Step();
  EXPECT_FALSE(replaced->gameObject()->activeSelf());
}

TEST_F(SubscriptionWidgetsTest, TheSimulatedTimeIsTheRealTimeScaledAndRefreshedEverySecond) {
  SavedData::SaveInt("exfes", -600);  // 600 s a point
  // 100 s of a 600 s point have gone, which leaves 500 s, or 08:20. The multiplier of 0.5 makes
  // that 250 s, or 04:10.
  SavedData::SaveLong("energylastup", ConvertTime::convert_seconds_timenow() - 100);
  ShowHideOnSubscription* part = Part(false, false);
  part->activeSimulated = true;
  part->multiplierSimulated = 0.5f;
  part->RealTimeText = engine::GameObject::Create("Real")->AddComponent<engine::Text>();
  part->simulateTimeText = engine::GameObject::Create("Sim")->AddComponent<engine::Text>();
  Step();
  EXPECT_EQ(part->RealTimeText->text, "08:20");
  EXPECT_EQ(part->simulateTimeText->text, "04:10");
  // Slightly over two seconds, so that the second refresh has surely run: 500 - 2 = 498 s, or
  // 08:18.
  RunFor(2.05);
  EXPECT_EQ(part->RealTimeText->text, "08:18");
}

}  // namespace
