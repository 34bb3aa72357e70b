#pragma once
// What the game's start runs of the time-limited advantages (VIP level, advanced pass,
// subscriptions, daily bonus), in this order: every boost cleared (the saved caps back to their
// base), the current store subscription refreshed (its end, VIP top-up, daily step and boosts),
// the local subscription's daily step, then the local subscription's boosts listed again, so a
// current local subscription keeps its boosts across a restart. The VIP level, the pass and the
// daily bonus list theirs again when the upper bar starts in a menu scene. The main job runs it
// before its first scene. (The focus-return check of the application manager refreshes them
// after five minutes away.)

#include <functional>

struct StartUpAdvantages {
  std::function<void()> clearAllActiveBoosts, refreshSubscription, checkCustomSubscription,
      activateLocalSubscriptionBoosts;

  // The game's own after every engine reset; tests put recording doubles in their place.
  static StartUpAdvantages& steps();
  static void Run();
};
