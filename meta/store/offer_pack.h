#pragma once
// Timed offers: packs sold for a limited time. OfferPack is the data asset of one offer, its
// contents and unlocking conditions taken from a PurchaseablePack; offers chain to a follow-up
// (NextPack, which supersedes this one once available) and to a richer version for players of a
// higher purchaser level (NextLevelPack). OffersPackList ("Data/products/packs/OffersPackList")
// lists them all. Their windows, unlock flags and announcements are PurchaseablePackUtils'. The
// grant of a bought offer comes with the packs' grant.

#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/registry/asset_ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// A pack as its saved records and unlocking conditions see it.
class IPurchaseablePack {
 public:
  virtual ~IPurchaseablePack() = default;
  // The name its saved keys are built from.
  virtual std::string Name() const = 0;
  virtual std::string MissionThatUnlocksIt() const = 0;
  virtual std::string OtherPackThatUnlocksIt() const = 0;
};

// The contents of a pack: what unlocks it.
struct PurchaseablePack : IPurchaseablePack {
  std::string packname;
  std::string missionThatUnlocksIt;
  std::string otherPackThatUnlocksIt;

  std::string Name() const override { return packname; }
  std::string MissionThatUnlocksIt() const override { return missionThatUnlocksIt; }
  std::string OtherPackThatUnlocksIt() const override { return otherPackThatUnlocksIt; }

  static void describe(engine::TypeBuilder<PurchaseablePack>& t);
};

// When an announcement of an offer is due, after the offer opened.
struct TimeToShowPurchaseablePackOffer {
  int DaysPassed = 0;
  int HoursPassed = 0;
  int MinutesPassed = 0;

  static void describe(engine::TypeBuilder<TimeToShowPurchaseablePackOffer>& t);
};

struct OfferPack : IPurchaseablePack {
  enum class EOfferType { EVENT = 0, INGAME = 1 };

  std::vector<TimeToShowPurchaseablePackOffer> TimesToShow;
  EOfferType OfferType = EOfferType::EVENT;
  bool OnlyOnePurchase = true;
  bool isExclusiveOffer = false;
  int AvailableDateDay = 1;
  int AvailableDateMonth = 1;
  int AvailableDays = 2;
  int AvailableHours = 0;
  int AvailableMinutes = 0;
  engine::AssetRef<PurchaseablePack> pack;
  std::string Id;  // the product id
  std::string packname;
  bool InternetConnection = false;  // a dated window needs the internet clock
  int MinimumPurchaserLevel = 0;
  engine::AssetRef<OfferPack> NextPack;
  engine::AssetRef<OfferPack> NextLevelPack;

  std::string Name() const override { return packname; }
  std::string MissionThatUnlocksIt() const override;
  std::string OtherPackThatUnlocksIt() const override;
  bool RequiresInternetTime() const { return InternetConnection; }

  // The contents' mission is cleared and the pack that unlocks it bought.
  bool IsAvailable() const;
  // The follow-up offer is set and available.
  bool IsNextPackAvailable() const;
  // The offer reached by climbing NextLevelPack while the purchaser level, the purchase and (for
  // an exclusive step) a due announcement allow.
  const OfferPack* ObtainPack(engine::DateTime now_utc, bool internetTime) const;

  static void describe(engine::TypeBuilder<OfferPack>& t);
};

struct OffersPackList {
  std::vector<engine::AssetRef<OfferPack>> offers;

  static void describe(engine::TypeBuilder<OffersPackList>& t);
};
