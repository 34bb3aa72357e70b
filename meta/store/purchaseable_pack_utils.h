#pragma once
// PurchaseablePackUtils: the saved records of packs and offers and the offers' time windows.
// Keys, with {0} the pack's name: "{0}_unlocked" (bool), "{0}_unlocked_date" (long, the unlock
// moment as a UTC file time), "{0}_purchased" (bool), "{0}_{1}_showed" (bool, announcement {1}
// shown); "p_level" (int, the purchaser level).

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/date_time.h"

class IPurchaseablePack;
struct OfferPack;
struct OffersPackList;

class PurchaseablePackUtils {
 public:
  static constexpr const char* kOffersPath = "Data/products/packs/OffersPackList";

  // The offers list asset; null when missing.
  static std::shared_ptr<OffersPackList> LoadOffers();
  static bool IsPackUnlocked(const IPurchaseablePack& p);
  static bool IsPackPurchased(const IPurchaseablePack& p);
  static bool IsMissionUnlocked(const IPurchaseablePack& p);
  static bool IsOtherPackThatUnlockPurchased(const IPurchaseablePack& p);
  // False only for an offer bought once that sells once.
  static bool CanBeBought(const OfferPack& p);
  // The offer's window holds `now_utc` (an in-game offer from its unlock, a dated one from its
  // day), and it is not a bought once-only offer.
  static bool IsOfferAvailable(const OfferPack& p, engine::DateTime now_utc, bool internetTime);
  // The highest due announcement not shown yet, or -1; the ones below it are marked shown.
  static int IsMessageAvailable(const OfferPack& p, engine::DateTime now_utc);
  static bool IsSetMessageShowed(const OfferPack& p, int messageNumber);
  static void SetMessageShowed(const OfferPack& p, int messageNumber);
  // The purchaser level ("p_level").
  static int PurchaserLevel();

  // The id of the first offer to announce: among the offers unlocked whose follow-up is not
  // available, in list order, the first whose current offer (ObtainPack) is available.
  static std::optional<std::string> FirstAvailableOfferId(const OffersPackList& offers,
                                                          engine::DateTime now_utc,
                                                          bool internetTime);
};
