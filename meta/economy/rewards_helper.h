#pragma once
// The pending rewards: rewards granted where no reward screen opened, kept in the saved store
// until the main menu shows them. The store is the flag "PENDING_REWARDS", the count of valid
// slots "NUM_PENDING_REWARDS" and per slot n the card id "PENDING_REWARDS_<n>" and its quantity
// "PENDING_REWARDS_<n>_QUANTITY"; a slot whose id or quantity is below 1 is skipped.
//
// ShowPendingRewards opens the reward screen with the first five pending pairs. That screen
// grants what it shows at once, so the pairs it took leave the store then: the others move to
// the first slots with their count, and an empty store clears the flag.

class RewardsHelper {
 public:
  static constexpr const char* PENDING_REWARDS_KEY = "PENDING_REWARDS";
  static constexpr const char* PENDING_REWARDS_QUANTIY_KEY = "NUM_PENDING_REWARDS";
  static constexpr int kShownAtOnce = 5;

  // The saved flag (default false); reads no slot.
  static bool ExistsPendingRewards();
  // False when nothing is pending, a reward screen is already open in the scene or its template
  // cannot be loaded; otherwise opens it with up to five pending pairs and answers true.
  static bool ShowPendingRewards();
};
