/*
 * Implements an offer as a sellable product that borrows its contents and unlock conditions from a
 * referenced pack. Purchases are handed on to PurchaseablePackUtils, which also supplies the
 * checks used here. The date methods work out the sales window, while IsAvailable looks only at
 * the unlock conditions, so a caller needs both kinds of test. ObtainPack picks which level of the
 * offer a given player gets to see.
 */
#include "meta/store/offer_pack.h"

#include "engine/core/game_object.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "meta/store/purchaseable_pack_utils.h"

std::string OfferPack::MissionThatUnlocksIt() const {
  return pack ? pack->MissionThatUnlocksIt() : std::string();
}

std::string OfferPack::OtherPackThatUnlocksIt() const {
  return pack ? pack->OtherPackThatUnlocksIt() : std::string();
}

// Returns a reference, so an offer without a pack needs an empty list that outlives the call; the
// static one serves that purpose.
const std::vector<PurchaseableCard>& OfferPack::GetCards() const {
  static const std::vector<PurchaseableCard> kNone;
  return pack ? pack->Cards : kNone;
}

const std::vector<VipReward>& OfferPack::GetVipRewards() const {
  static const std::vector<VipReward> kNone;
  return pack ? pack->VipRewards : kNone;
}

void OfferPack::LocalizeProduct(const PurchaseableProductMetadata& localData) {
  // The data is stored before the event fires, so listeners that read Metadata see the new values.
  metadata = localData;
  onLocalizeProduct.Invoke();
}

// Shares its path with OnPending; only the flag differs, true for a completed purchase and false
// for a pending one.
void OfferPack::OnPurchase() {
  PurchaseablePackUtils::PurchasePack(*this, true);
}

void OfferPack::OnPending() {
  PurchaseablePackUtils::PurchasePack(*this, false);
}

// The asset stores no year, so the same day and month open the offer again in each year. 29
// February gives a date in 2024 but none in 2023. The month is checked before DaysInMonth is
// asked, so that call sees only months 1 to 12.
std::optional<engine::DateTime> OfferPack::GetAvailableDate() const {
  const int year = engine::DeviceClock::Now().Year();
  if (AvailableDateMonth < 1 || AvailableDateMonth > 12 || AvailableDateDay < 1 ||
      AvailableDateDay > engine::DateTime::DaysInMonth(year, AvailableDateMonth))
    return std::nullopt;
  return engine::DateTime(year, AvailableDateMonth, AvailableDateDay, 0, 0, 0,
                          engine::DateTimeKind::Local);
}

// The end is counted from local midnight of the opening day. With the default length of 2 days, an
// opening on 10 May ends on 12 May at 00:00. Without a valid opening there is no end either.
std::optional<engine::DateTime> OfferPack::GetExpirationDate() const {
  const std::optional<engine::DateTime> start = GetAvailableDate();
  if (!start) return std::nullopt;
  return *start + engine::TimeSpan(AvailableDays, AvailableHours, AvailableMinutes, 0);
}

// Both conditions must hold, and the sales window plays no part here.
bool OfferPack::IsAvailable() const {
  return PurchaseablePackUtils::IsMissionUnlocked(*this) &&
         PurchaseablePackUtils::IsOtherPackThatUnlockPurchased(*this);
}

// Asks only for the follow-up's unlock conditions, not its dates.
bool OfferPack::IsNextPackAvailable() const {
  return NextPack && NextPack->IsAvailable();
}

// Climbs one level at a time and stops at the first step that fails, so a later level cannot be
// reached past it. With minimum levels 0, 2 and 5, a player at purchaser level 3 gets the second
// offer. The starting offer is not tested itself and is the result when no step qualifies, so the
// result is never null.
const OfferPack* OfferPack::ObtainPack(engine::DateTime now_utc, bool /*internetTime*/) const {
  const OfferPack* current = this;
  // A chain is data: bounded, so that a loop in it cannot hold the game.
  for (int steps = 0; steps < 64; ++steps) {
    const OfferPack* next = current->NextLevelPack.get();
    if (!next) return current;
    bool qualifies = PurchaseablePackUtils::PurchaserLevel() >= next->MinimumPurchaserLevel &&
                     PurchaseablePackUtils::CanBeBought(*next);
    // An exclusive level must also have a message due now; a negative result means none, and the
    // climb stops below it.
    if (qualifies && next->isExclusiveOffer)
      qualifies = PurchaseablePackUtils::IsMessageAvailable(*next, now_utc) >= 0;
    if (!qualifies) return current;
    current = next;
  }
  // Reached only after 64 successful steps; the offer arrived at is returned as it is.
  return current;
}

// Registers the enum names before the fields that use those types. The store metadata and the
// localisation event are left out, since they exist only at run time.
void OfferPack::describe(engine::TypeBuilder<OfferPack>& t) {
  engine::enum_names<EOfferType>({{"EVENT", 0}, {"INGAME", 1}});
  engine::enum_names<PurchaseType>({{"CONSUMABLE", 0}, {"SUBSCRIPTION", 1}, {"NONCONSUMABLE", 2}});
  t.field("TimesToShow", &OfferPack::TimesToShow)
      .field("OfferType", &OfferPack::OfferType)
      .field("OnlyOnePurchase", &OfferPack::OnlyOnePurchase)
      .field("isExclusiveOffer", &OfferPack::isExclusiveOffer)
      .field("AvailableDateDay", &OfferPack::AvailableDateDay)
      .field("AvailableDateMonth", &OfferPack::AvailableDateMonth)
      .field("AvailableDays", &OfferPack::AvailableDays)
      .field("AvailableHours", &OfferPack::AvailableHours)
      .field("AvailableMinutes", &OfferPack::AvailableMinutes)
      .field("pack", &OfferPack::pack)
      .field("Id", &OfferPack::Id)
      .field("iOS_Id", &OfferPack::iOS_Id)
      .field("Android_Id", &OfferPack::Android_Id)
      .field("Amazon_Id", &OfferPack::Amazon_Id)
      .field("Test_iOS_Id", &OfferPack::Test_iOS_Id)
      .field("Test_Android_Id", &OfferPack::Test_Android_Id)
      .field("defaultCurrency", &OfferPack::defaultCurrency)
      .field("defaultPrize", &OfferPack::defaultPrize)
      .field("Info", &OfferPack::Info)
      .field("PrefabUIItem", &OfferPack::PrefabUIItem)
      .field("ProductType", &OfferPack::ProductType)
      .field("description", &OfferPack::description)
      .field("packname", &OfferPack::packname)
      .field("isAssetBundle", &OfferPack::isAssetBundle)
      .field("InternetConnection", &OfferPack::InternetConnection)
      .field("MinimumPurchaserLevel", &OfferPack::MinimumPurchaserLevel)
      .field("purchaserExperienceOnBuy", &OfferPack::purchaserExperienceOnBuy)
      .field("purchaserExperienceOnDecline", &OfferPack::purchaserExperienceOnDecline)
      .field("NextPack", &OfferPack::NextPack)
      .field("NextLevelPack", &OfferPack::NextLevelPack);
}
ENGINE_TYPE(OfferPack);

// The list has a single registered field, whose order is the order in which the store and the
// catalogue go through the offers.
void OffersPackList::describe(engine::TypeBuilder<OffersPackList>& t) {
  t.field("offers", &OffersPackList::offers);
}
ENGINE_TYPE(OffersPackList);
