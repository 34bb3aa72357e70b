/*
 * Fills a table of replaceable steps with calls into the economy managers, and Run goes through
 * that table in a fixed order.
 */
#include "app/start_up_advantages.h"

#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"
#include "meta/economy/subscriptions_manager.h"
#include "meta/economy/temporal_boosts_manager.h"

namespace {

void InstallGameSteps() {
  StartUpAdvantages& s = StartUpAdvantages::steps();
  s.clearAllActiveBoosts = [] { TemporalBoostsManager::ClearAllActiveBoosts(); };
  // The manager is looked up when the step runs, not when it is installed; without one the step
  // does nothing.
  s.refreshSubscription = [] {
    if (SubscriptionsManager* m = SubscriptionsManager::Instance())
      m->RefreshSubscription(engine::DeviceClock::UtcNow());
  };
  s.checkCustomSubscription = [] {
    if (SubscriptionsManager* m = SubscriptionsManager::Instance()) m->CheckCustomSubscription();
  };
  s.activateLocalSubscriptionBoosts = [] {
    if (SubscriptionsManager* m = SubscriptionsManager::Instance())
      m->ActivateLocalSubscriptionBoosts();
  };
}

const bool kInstalled = [] {
  InstallGameSteps();
  engine::Runtime::AddAfterResetHook(&InstallGameSteps);
  return true;
}();

void Call(const std::function<void()>& f) {
  // An empty step is skipped, since calling an empty std::function throws.
  if (f) f();
}

}  // namespace

StartUpAdvantages& StartUpAdvantages::steps() {
  // A function-local static exists by its first use, even from the static initialiser above.
  static StartUpAdvantages s;
  return s;
}

void StartUpAdvantages::Run() {
  const StartUpAdvantages& s = steps();
  Call(s.clearAllActiveBoosts);
  Call(s.refreshSubscription);
  Call(s.checkCustomSubscription);
  Call(s.activateLocalSubscriptionBoosts);
}
