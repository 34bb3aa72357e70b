#pragma once
// The daily login bonus: one prize per day of play along a ladder of days. Each ladder
// (DailyBonusList) lists the prizes of its regular days and ends in a final prize, one card drawn
// from a set of candidates; after the final prize the next ladder begins. A day's prize may carry
// a boost that stays in force for the rest of the local calendar day of its claim. Prizes go to
// the reward screen, never straight to the balances.
//
// The ladders come from one data asset ("Data/DailyBonus/DailyBonusCollection"), loaded on first
// use and kept. The progress lives in six saved keys: "db_active" (the bonus is offered to this
// player), "dbd" (the open day of the ladder, 0 for day 1, the number of regular days for the
// final day, -1 before the first), "dbg" (the open day was claimed), "dbate" (the instant of the
// last claim or reset, a UTC file time), "dbc" (the ladder counter) and "dbr" (the first final
// prize was given). Days are compared on the device's local calendar (year and day of the year).

#include <memory>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"
#include "meta/economy/vip_reward.h"
#include "services/analytics/my_transaction.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// One reward entry of a prize as the data lists it: a card of the catalogue (a currency is a
// card of its own) and its count.
struct DailyBonusCard {
  int card = 0;  // the card's id
  int num_cards = 0;

  static void describe(engine::TypeBuilder<DailyBonusCard>& t);
};

// One day's prize.
struct DailyBonusItem {
  std::vector<DailyBonusCard> cards;  // everything given on that day
  VipReward AssociatedBoost;          // the day's boost; none while its Reward is unset
  int id = 0;
  bool ShowCanvasRewards = true;

  // The entries of `cards` whose card the catalogue holds, in order.
  std::vector<SortedCards> Entries() const;
  bool HasBoost() const { return static_cast<bool>(AssociatedBoost.Reward); }

  static void describe(engine::TypeBuilder<DailyBonusItem>& t);
};

// One ladder.
struct DailyBonusList {
  std::vector<DailyBonusItem> Prizes;   // one per regular day, day 1 first
  DailyBonusItem FinalPrizeCandidates;  // its cards are the candidates of the final prize
  bool CanBeRepeated = true;            // used again once every ladder has been used

  static void describe(engine::TypeBuilder<DailyBonusList>& t);
};

class DailyBonusCollection {
 public:
  static constexpr const char* kAsset = "Data/DailyBonus/DailyBonusCollection";
  static constexpr const char* DB_DAY_KEY = "dbd";
  static constexpr const char* DB_GRANTED_KEY = "dbg";
  static constexpr const char* DB_LAST_DAY_DATE = "dbate";
  static constexpr const char* DB_CURRENT = "dbc";
  static constexpr const char* DB_RND = "dbr";
  static constexpr const char* DB_MISSION = "mission_7_obj_0";

  std::vector<engine::AssetRef<DailyBonusList>> DailyBonus;  // the ladders, in order

  // Both end up holding the one loaded asset (a test may put its own in either).
  static std::shared_ptr<DailyBonusCollection> defaultDailyBonusCollection;
  static std::shared_ptr<DailyBonusCollection> currentDailyBonusCollection;

  // Installs up to build 46 have it; later ones when the saved "db_active" says so.
  static bool IsUserWithDailyBonus();
  // Saves "db_active": whether the daily bonus is offered.
  static void SetDailyBonusAvailable(bool db);
  // The asset, loaded on first use (null when it is missing).
  static std::shared_ptr<DailyBonusCollection> LoadDefaultDailyBonusCollection();
  // The ladder in play (null without ladders).
  static const DailyBonusList* LoadCurrentDailyBonus();
  // The ladder of `dbc` at the saved counter modulo its ladders.
  static const DailyBonusList* CurrentDailyBonus(const DailyBonusCollection* dbc);
  // "dbate" on the local clock.
  static engine::DateTime ObtainLastDayPlayed();
  // On a later local day than the last claim, a claimed day opens the next one; an unclaimed day
  // stays open however long the player was away. A last claim not earlier than now (the clock
  // was set back) resets the ladder: nothing open, counted as claimed now.
  static void UpdateDailyBonus();
  // The saved "dbg" (default false).
  static bool IsDailyBonusPrizeGranted();
  // Whether the popup is about to be offered: the objective achieved and today's day open.
  static bool WillAppear();
  // Day `i` of `db` (the final prize past its regular days) to a new reward screen.
  static void GrantPrize(int i, const DailyBonusList& db);
  static void grant(const DailyBonusItem& db, bool finalPrize);
  static void resetdailybonus();
  // Switches the boost of the last claimed day on for the rest of its day, off afterwards.
  static void CheckDailyBonusBoost();
  // The final prize: the first candidate not owned for the first final prize of a player's life,
  // otherwise (or when all are owned) one candidate drawn uniformly. Empty without candidates.
  static std::vector<SortedCards> PickACard(const DailyBonusItem& prize);

  static void Reset();

  static void describe(engine::TypeBuilder<DailyBonusCollection>& t);

 private:
  // The ladder counter after a final prize: repeatable ladders follow each other once every
  // ladder has been used.
  static void AdvanceLadder();
};
