#pragma once
// PurchaseablePackUtils: the logic behind packs and timed offers. It grants a bought pack (its
// content lines through the reward screen or the pending rewards, its lasting VIP rewards, the
// purchaser level and the payer flag), keeps the saved unlock, purchase and announcement records
// of packs and offers, and answers whether an offer's window is open and which announcement is
// due.
//
// Keys, with {0} the pack's name: "{0}_unlocked" (bool), "{0}_unlocked_date" (long, the unlock
// moment as a UTC file time), "{0}_purchased" (bool), "{0}_{1}_showed" (bool, announcement {1}
// shown); "p_level" (int, the purchaser level, never below 0).
//
// A grant writes everything it owes (purchaser level, "{0}_purchased", VIP rewards, payer flag)
// before the reward screen's list builder saves, and a pack delivered without the reward screen
// (OnPending, or a reward screen that cannot load) puts its lines in the pending rewards and is
// recorded as bought all the same: a stop after any save never leaves a bought once-only pack
// buyable again nor a pack delivered with nothing.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/date_time.h"

class IPurchaseablePack;
class OfferPack;
class PurchaseablePack;
struct OffersPackList;
struct PurchaseablePacksList;
struct PurchaseableCard;

class PurchaseablePackUtils {
 public:
  static constexpr const char* kPacksPath = "Data/products/packs/PacksList";
  static constexpr const char* kPacksAfterGoldPath = "Data/products/packs/PacksListAfterGold";
  static constexpr const char* kOffersPath = "Data/products/packs/OffersPackList";
  static constexpr const char* kRewardScreenInvoker = "PACK";
  static constexpr const char* PURCHASER_LEVEL_KEY = "p_level";

  // --- grants ---
  // The grant of a bought pack: with the reward screen (`showrewardspanel`) or to the pending
  // rewards.
  static void PurchasePack(IPurchaseablePack& p, bool showrewardspanel);
  // Cards a pack gives beyond its lines, asked when the pack is granted (the featured hero's
  // pack: the hero and weapon that were on sale when it was bought). One source a pack name.
  using ExtraCards = std::vector<std::pair<int, int>> (*)();
  static void SetExtraCards(const std::string& packName, ExtraCards source);
  // Shows the reward screen for these lines; nothing else is recorded.
  static void PurchasePack(const std::vector<PurchaseableCard>& purchasedCards);
  // The (card id, quantity) pairs the lines grant now.
  static std::vector<std::pair<int, int>> PairsOf(const std::vector<PurchaseableCard>& cards);
  static void PackOnPurchased(const IPurchaseablePack& p);
  static void PackOnDeclined(const IPurchaseablePack& p);
  static int PurchaserLevel();

  // --- records ---
  static bool IsMissionUnlocked(const IPurchaseablePack& p);
  static bool IsOtherPackThatUnlockPurchased(const IPurchaseablePack& p);
  static bool IsPackUnlocked(const IPurchaseablePack& p);
  static bool IsPackPurchased(const IPurchaseablePack& p);
  static void UnlockPack(const IPurchaseablePack& p);
  // Every pack not yet unlocked whose IsAvailable holds.
  static void UnlockAvailablePacks(const std::vector<const PurchaseablePack*>& packs);
  static void UnlockOffer(const OfferPack& p, engine::DateTime now_utc);
  // Unlocks the in-game offers that became available and the dated ones whose window opened,
  // and clears the dated ones whose window closed. `unlocked`, when given, receives whether each
  // offer of the list is unlocked after its step (the checks that follow need not read it again).
  static void UnlockAvailableOffers(const std::vector<const OfferPack*>& offers,
                                    engine::DateTime now_utc, bool internetTime,
                                    std::vector<char>* unlocked = nullptr);
  static void ClearPackData(const IPurchaseablePack& p);
  static void ClearOfferData(const OfferPack& offer);
  static void ClearExpiredEventOffers(const std::vector<const OfferPack*>& offers,
                                      engine::DateTime now_utc, bool internetTime);

  // --- windows and announcements ---
  // The offer's window holds `now_utc` (an in-game offer from its unlock, a dated one from its
  // day), and it is not a bought once-only offer.
  static bool IsOfferAvailable(const OfferPack& p, engine::DateTime now_utc, bool internetTime);
  // The window test alone.
  static bool HasOfferExpired(const OfferPack& p, engine::DateTime now_utc, bool internetTime);
  // False only for an offer bought once that sells once.
  static bool CanBeBought(const OfferPack& p);
  // The highest due announcement not shown yet, or -1; the ones below it are marked shown.
  static int IsMessageAvailable(const OfferPack& p, engine::DateTime now_utc);
  static bool IsSetMessageShowed(const OfferPack& p, int messageNumber);
  // Marks announcements 0 to messageNumber shown.
  static void SetMessageShowed(const OfferPack& p, int messageNumber);
  // The end of the offer as countdowns show it (local time; none for a dated offer whose day
  // the year lacks).
  static std::optional<engine::DateTime> GetExpirationDate(const OfferPack& pack);

  // --- the lists (null when missing) ---
  static std::shared_ptr<PurchaseablePacksList> LoadPacks();
  static std::shared_ptr<PurchaseablePacksList> LoadPacksAfterGold();
  // The offers' list. An EVENT offer whose day and month are not a date in every year (29
  // February) is left out with an error naming it, and never unlocked or shown.
  static std::shared_ptr<OffersPackList> LoadOffers();
  static void RejectUndatedOffers(OffersPackList& list);
  static bool IsDateOfEveryYear(int day, int month);

  // The id of the first offer to announce: among the offers unlocked whose follow-up is not
  // available, in list order, the first whose current offer (ObtainPack) is available.
  static std::optional<std::string> FirstAvailableOfferId(const OffersPackList& offers,
                                                          engine::DateTime now_utc,
                                                          bool internetTime);
};
