/*
 * Registers packs, their lists and announcement times with the engine's type registry, and ties a
 * store product's callbacks to the grant. OnPurchase and OnPending both end in
 * PurchaseablePackUtils::PurchasePack, which records the pack as bought either way; they differ
 * only in whether the reward screen is tried. Availability is worked out from saved data on each
 * call, and the pack caches nothing of it.
 */
#include "meta/store/purchaseable_pack.h"

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "meta/store/purchaseable_pack_utils.h"

void TimeToShowPurchaseablePackOffer::describe(
    engine::TypeBuilder<TimeToShowPurchaseablePackOffer>& t) {
  using T = TimeToShowPurchaseablePackOffer;
  t.field("DaysPassed", &T::DaysPassed)
      .field("HoursPassed", &T::HoursPassed)
      .field("MinutesPassed", &T::MinutesPassed)
      .field("message", &T::message);
}
ENGINE_TYPE(TimeToShowPurchaseablePackOffer);

void PurchaseablePack::LocalizeProduct(const PurchaseableProductMetadata& localData) {
  // Store first, then raise: the event carries no arguments, so a listener has to read Metadata()
  // and must find the new value there.
  metadata = localData;
  onLocalizeProduct.Invoke();
}

void PurchaseablePack::OnPurchase() {
  PurchaseablePackUtils::PurchasePack(*this, true);
}

void PurchaseablePack::OnPending() {
  PurchaseablePackUtils::PurchasePack(*this, false);
}

bool PurchaseablePack::IsAvailable() const {
  // Both conditions must hold; the other pack's record is read only once the mission is cleared.
  return PurchaseablePackUtils::IsMissionUnlocked(*this) &&
         PurchaseablePackUtils::IsOtherPackThatUnlockPurchased(*this);
}

void PurchaseablePack::describe(engine::TypeBuilder<PurchaseablePack>& t) {
  engine::enum_names<PurchaseType>({{"CONSUMABLE", 0}, {"SUBSCRIPTION", 1}, {"NONCONSUMABLE", 2}});
  using P = PurchaseablePack;
  // metadata and onLocalizeProduct are not registered, because they are filled at run time and are
  // not part of the asset.
  t.field("Cards", &P::Cards)
      .field("VipRewards", &P::VipRewards)
      .field("MissionUnlocksIt", &P::MissionUnlocksIt)
      .field("OnlyOnePurchase", &P::OnlyOnePurchase)
      .field("OtherPackUnlocksIt", &P::OtherPackUnlocksIt)
      .field("Id", &P::Id)
      .field("iOS_Id", &P::iOS_Id)
      .field("Android_Id", &P::Android_Id)
      .field("Amazon_Id", &P::Amazon_Id)
      .field("Test_iOS_Id", &P::Test_iOS_Id)
      .field("Test_Android_Id", &P::Test_Android_Id)
      .field("defaultCurrency", &P::defaultCurrency)
      .field("defaultPrize", &P::defaultPrize)
      .field("PrefabUIPackContents", &P::PrefabUIPackContents)
      .field("Info", &P::Info)
      .field("PrefabUIItem", &P::PrefabUIItem)
      .field("PrefabUIPackContentsPrefabName", &P::PrefabUIPackContentsPrefabName)
      .field("PrefabUIItemName", &P::PrefabUIItemName)
      .field("ProductType", &P::ProductType)
      .field("description", &P::description)
      .field("packname", &P::packname)
      .field("purchaserExperienceOnBuy", &P::purchaserExperienceOnBuy)
      .field("purchaserExperienceOnDecline", &P::purchaserExperienceOnDecline);
}
ENGINE_TYPE(PurchaseablePack);

void NonMissionsPack::describe(engine::TypeBuilder<NonMissionsPack>& t) {
  // The base call brings in the fields of PurchaseablePack, so only Condition is added here.
  t.base<PurchaseablePack>().field("Condition", &NonMissionsPack::Condition);
}
ENGINE_TYPE(NonMissionsPack);

void PurchaseablePacksList::describe(engine::TypeBuilder<PurchaseablePacksList>& t) {
  t.field("packs", &PurchaseablePacksList::packs);
}
ENGINE_TYPE(PurchaseablePacksList);
