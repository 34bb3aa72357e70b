#include "meta/economy/gold_purchases.h"

#include "core/saved_data.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"

void GoldPurchase::describe(engine::TypeBuilder<GoldPurchase>& t) {
  t.field("Id", &GoldPurchase::Id)
      .field("DefaultName", &GoldPurchase::DefaultName)
      .field("Quantity", &GoldPurchase::Quantity)
      .field("VIPPoints", &GoldPurchase::VIPPoints)
      .field("FirstTimeBonusPerc", &GoldPurchase::FirstTimeBonusPerc);
}
ENGINE_TYPE(GoldPurchase);

void GoldPurchasesList::describe(engine::TypeBuilder<GoldPurchasesList>& t) {
  t.field("Purchases", &GoldPurchasesList::Purchases);
}
ENGINE_TYPE(GoldPurchasesList);

std::shared_ptr<GoldPurchasesList> GoldPurchasesUtils::LoadProducts() {
  return engine::Resources::Load<GoldPurchasesList>(kListPath);
}

bool GoldPurchasesUtils::IsFirstPurchase(const GoldPurchase& g) {
  return SavedData::LoadBool(g.Id + "_PURCHASED", true);
}
