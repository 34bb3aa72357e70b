#pragma once
// The scrap market's data. CardItemShop is one catalogue entry (a card line with its prices in
// every currency and its level variants, which are entries of the same kind); ShopCardsList the
// catalogue the market draws from; RuntimeItemShop one offer of a drawn list (a variant and the
// currency it sells for). ShopCardsUtils keeps the shop rounds: "scul_cr" counts the draws (its
// presence marks a save whose saved list holds card ids) and "scula_<card id>" the last round
// a card was offered. DataCardStoreItemsList is the fixed scrap-priced list kept among the
// resources ("Data/cardstoreitems_list"); the market draws from the catalogue instead.
//
// A card item is a product (IPurchaseableProduct) so that its real-money variants can go
// through the store's purchase road; the market grants the card and marks the offer bought when
// the purchase succeeds. Every real-money variant is sold under one product id, so the offer
// being bought is kept in the saved store ("scrap_iap_card", "scrap_iap_qty", "scrap_iap_pos")
// until it is granted: a purchase that completes with no market waiting (a payment that came
// later, the market left before the answer, a purchase the store reports again at the next
// start) gives that offer's card through the pending rewards (OnPending), and the catalogue
// lists each real-money id once (ShopCardsList::kPath) so that the purchaser finds it. The
// product's own purchase report (OnPurchase) grants the same way unless a market waits for the
// answer: a purchase bought again from the upper bar's error panel has no market callback.

#include <string>
#include <vector>

#include "core/cards/data_card.h"
#include "engine/core/event.h"
#include "meta/economy/purchaseable_card.h"
#include "ui/upper_bar/purchaseable_product.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class CardItemShop : public IPurchaseableProduct {
 public:
  std::vector<CardItemShop> Levels;  // the same card in other quantities and prices
  PurchaseableCard Card;
  int Money = 0;
  int Scraps = 0;
  int Gold = 0;
  bool Video = false;
  std::string Id;  // catalogue product id: not empty for a real-money item
  std::string iOS_Id, Android_Id, Amazon_Id, Test_iOS_Id, Test_Android_Id;
  std::string DefaultName, DefaultCurrency;

  const PurchaseableProductMetadata& Metadata() const { return metadata; }
  int AddOnLocalizeListener(std::function<void()> listener) {
    return OnLocalize_Product.AddListener(std::move(listener));
  }
  void RemoveOnLocalizeListener(int id) { OnLocalize_Product.RemoveListener(id); }

  // The card definition of the line (null when the catalogue lacks it).
  const DataCard* CardData() const { return Card.card(); }

  std::string GetiOSId() const override { return iOS_Id; }
  std::string GetGPId() const override { return Android_Id; }
  std::string GetAmazonId() const override { return Amazon_Id; }
  std::string GetTestiOSId() const override { return Test_iOS_Id; }
  std::string GetTestGPId() const override { return Test_Android_Id; }
  std::string GetId() const override { return Id; }
  PurchaseType GetPurchaseType() const override { return Card.Type; }
  bool IsAssetBundle() const override { return false; }
  ProductTypeHelper GetProductType() const override { return ProductTypeHelper::PACK; }
  void LocalizeProduct(const PurchaseableProductMetadata& localData) override;
  // The kept offer, as OnPending, unless a market waits for this answer (it grants itself).
  void OnPurchase() override;
  void OnRestore() override {}
  // The offer kept as waiting for its purchase, to the pending rewards and marked bought.
  void OnPending() override;
  bool IsAvailable() const override { return true; }
  std::string GetStoreSpecificId() const override { return Android_Id; }
  bool IsARenew() const override { return false; }
  bool PurchasedOnce() const override { return false; }

  static void describe(engine::TypeBuilder<CardItemShop>& t);

  // The real-money offer being bought: its card, copies and market position.
  static void KeepWaitingOffer(int card, int quantity, int position);
  static void ForgetWaitingOffer();
  // A market has asked for a purchase and grants its offer when the answer comes.
  static void SetMarketAnswers(bool waits);

 private:
  PurchaseableProductMetadata metadata;  // not stored with the asset
  engine::Event<> OnLocalize_Product;
};

struct ShopCardsList {
  static constexpr const char* kPath = "Data/Shop/ShopCardsList";
  std::vector<CardItemShop> Cards;

  static void describe(engine::TypeBuilder<ShopCardsList>& t);
};

class RuntimeItemShop {
 public:
  enum class Currency { MONEY = 0, GOLD = 1, SCRAPS = 2, IAP = 3, VIDEO = 4 };

  RuntimeItemShop() = default;
  RuntimeItemShop(const CardItemShop* item, Currency currency)
      : ItemCurrency(currency), Item(item) {}

  Currency ItemCurrency = Currency::MONEY;
  const CardItemShop* Item = nullptr;
};

class ShopCardsUtils {
 public:
  static constexpr const char* kRoundKey = "scul_cr";
  static constexpr const char* kLastRoundKeyPrefix = "scula_";  // + the card id

  static int GetCurrentRound();
  // The next round, saved in the in-memory store (the caller writes the file).
  static void NewRound();
  static int GetLastRoundAppearance(const CardItemShop& card);
  static void SetLastRoundAppearance(const CardItemShop& card, int round);
  static bool IsUpdatedToNewStore();
  static void Reset();
};

struct DataCardStoreItem {
  int id = 0;
  std::string name;
  int mycard = 0;  // card id
  int counter_cards = 0;
  int price_scrapcoins = 0;

  static void describe(engine::TypeBuilder<DataCardStoreItem>& t);
};

struct DataCardStoreItemsList {
  static constexpr const char* kResourcePath = "Data/cardstoreitems_list";
  std::vector<DataCardStoreItem> cardstorelist;

  static void describe(engine::TypeBuilder<DataCardStoreItemsList>& t);
};
