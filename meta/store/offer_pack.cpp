#include "meta/store/offer_pack.h"

#include "engine/registry/type_builder.h"
#include "meta/store/purchaseable_pack_utils.h"

void PurchaseablePack::describe(engine::TypeBuilder<PurchaseablePack>& t) {
  t.field("packname", &PurchaseablePack::packname)
      .field("MissionThatUnlocksIt", &PurchaseablePack::missionThatUnlocksIt)
      .field("OtherPackThatUnlocksIt", &PurchaseablePack::otherPackThatUnlocksIt);
}
ENGINE_TYPE(PurchaseablePack);

void TimeToShowPurchaseablePackOffer::describe(
    engine::TypeBuilder<TimeToShowPurchaseablePackOffer>& t) {
  using T = TimeToShowPurchaseablePackOffer;
  t.field("DaysPassed", &T::DaysPassed)
      .field("HoursPassed", &T::HoursPassed)
      .field("MinutesPassed", &T::MinutesPassed);
}
ENGINE_TYPE(TimeToShowPurchaseablePackOffer);

std::string OfferPack::MissionThatUnlocksIt() const {
  return pack ? pack->MissionThatUnlocksIt() : std::string();
}

std::string OfferPack::OtherPackThatUnlocksIt() const {
  return pack ? pack->OtherPackThatUnlocksIt() : std::string();
}

bool OfferPack::IsAvailable() const {
  return PurchaseablePackUtils::IsMissionUnlocked(*this) &&
         PurchaseablePackUtils::IsOtherPackThatUnlockPurchased(*this);
}

bool OfferPack::IsNextPackAvailable() const {
  return NextPack && NextPack->IsAvailable();
}

const OfferPack* OfferPack::ObtainPack(engine::DateTime now_utc, bool /*internetTime*/) const {
  const OfferPack* current = this;
  // A chain is data: bounded, so that a loop in it cannot hold the game.
  for (int steps = 0; steps < 64; ++steps) {
    const OfferPack* next = current->NextLevelPack.get();
    if (!next) return current;
    bool qualifies = PurchaseablePackUtils::PurchaserLevel() >= next->MinimumPurchaserLevel &&
                     PurchaseablePackUtils::CanBeBought(*next);
    if (qualifies && next->isExclusiveOffer)
      qualifies = PurchaseablePackUtils::IsMessageAvailable(*next, now_utc) >= 0;
    if (!qualifies) return current;
    current = next;
  }
  return current;
}

void OfferPack::describe(engine::TypeBuilder<OfferPack>& t) {
  engine::enum_names<EOfferType>({{"EVENT", 0}, {"INGAME", 1}});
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
      .field("packname", &OfferPack::packname)
      .field("InternetConnection", &OfferPack::InternetConnection)
      .field("MinimumPurchaserLevel", &OfferPack::MinimumPurchaserLevel)
      .field("NextPack", &OfferPack::NextPack)
      .field("NextLevelPack", &OfferPack::NextLevelPack);
}
ENGINE_TYPE(OfferPack);

void OffersPackList::describe(engine::TypeBuilder<OffersPackList>& t) {
  t.field("offers", &OffersPackList::offers);
}
ENGINE_TYPE(OffersPackList);
