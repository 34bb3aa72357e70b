#pragma once
// The pending rewards: every reward the game hands out, kept in the saved store from the moment
// its list is made until the player takes each card on the reward screen. What is left when the
// game closes, or what was granted where no reward screen opened (a purchase delivered in the
// background, a subscription's daily reward), the main menu shows again, five pairs at a time.
//
// The store is an ordered list of (card id, quantity) pairs, duplicates allowed (currencies are
// cards with the ids 991 and up). Saved keys: the flag "PENDING_REWARDS" (some reward pending),
// the count of valid slots "NUM_PENDING_REWARDS", and per slot n "PENDING_REWARDS_<n>" (card id)
// and "PENDING_REWARDS_<n>_QUANTITY". After every write slots 0 to count - 1 hold the list in
// order; slots at or past the count are never cleared and are ignored. The count, not the flag,
// decides what is loaded; a slot whose id or quantity is below 1 is skipped. Writes change the
// store in memory only: the file follows with the next full save (the reward screen saves right
// after it stores its list).

#include <utility>
#include <vector>

struct SortedCards;

class PendingRewardsData {
 public:
  std::vector<std::pair<int, int>> pendingcards;  // (card id, quantity), in insertion order

  bool IsEmpty() const { return pendingcards.empty(); }
};

class RewardsHelper {
 public:
  static constexpr const char* PENDING_REWARDS_KEY = "PENDING_REWARDS";
  static constexpr const char* PENDING_REWARDS_QUANTIY_KEY = "NUM_PENDING_REWARDS";
  static constexpr const char* PENDING_REWARDS_ID_KEY = "PENDING_REWARDS_{0}";
  static constexpr const char* PENDING_REWARDS_CARD_QUANTITY_KEY = "PENDING_REWARDS_{0}_QUANTITY";
  static constexpr int kShownAtOnce = 5;

  // The in-memory record (empty until the first load or add; a fresh one on every load, reset
  // and replace).
  static PendingRewardsData& PendingRewards();
  // The saved flag (default false); reads no slot.
  static bool ExistsPendingRewards();
  // Rebuilds the record from the saved slots; a count below 1 empties the store. Neither the
  // flag nor the count is rewritten.
  static void LoadPendingRewards();
  // Appends one pair per entry (its card's id and its count), behind the pairs an earlier run
  // saved (an empty record is loaded first), and writes every slot, the flag and the count. An
  // entry without a card is left out.
  static void AddPendingRewards(const std::vector<SortedCards>& cards);
  static void AddPendingRewards(const std::vector<std::pair<int, int>>& cards);
  // Replaces the store with the entries.
  static void SetPendingRewards(const std::vector<SortedCards>& cards);
  // Removes the first pair whose id and quantity both match the entry; the later pairs move up
  // one slot. No match removes nothing (the count is written again). The last pair taken empties
  // the store.
  static void ConsumePending(const SortedCards& card);
  static void ConsumePendingPair(int id, int quantity);
  // Empties the store: the flag false, the count 0 (the slot keys stay).
  static void ConsumePendingRewards();
  // Loads; true when a pair is pending and no reward screen is open in the scene.
  static bool CanCollectPendingRewards();
  // Loads, then opens the reward screen with the first five pairs (they stay pending until
  // taken). False, opening nothing, when nothing is pending, a reward screen is already open,
  // the card catalogue or the screen's template cannot be loaded.
  static bool ShowPendingRewards();

  // The engine reset forgets the in-memory record.
  static void Reset();
};
