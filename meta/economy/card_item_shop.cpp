/*
 * Keeps two records in the saved data: the one real-money offer waiting for its payment, and the
 * shop rounds with the last round each card was offered. An offer stored by KeepWaitingOffer is
 * turned into a pending reward by OnPending, which OnPurchase also calls unless a market has said
 * through SetMarketAnswers that it will grant the offer itself. The round number is cached in
 * g_round, and reset hooks put it and the market flag back to their starting values. The describe
 * functions register the data fields under their stored names.
 */
#include "meta/economy/card_item_shop.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "meta/economy/rewards_helper.h"

namespace {
int g_round = -1;  // the current round as read this run; -1 while not read

// The constant exists only so that its initializer registers the hook before the program uses the
// shop.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { ShopCardsUtils::Reset(); });
  return true;
}();

// "scula_{id}", kept for each card: the draw reads it for every catalogue card and writes it
// for every offer.
const SavedDataKey& LastRoundKey(const CardItemShop& card) {
  // All the keys by card id (a node keeps its key where it is), and the last one asked of each
  // of a few slots before them.
  static std::unordered_map<int, SavedDataKey> kept;
  static std::array<std::pair<int, const SavedDataKey*>, 64> recent{};
  const int id = card.Card.Card;
  // The product wraps at 32 bits and the shift keeps its top 6 bits, which gives a slot from 0 to
  // 63: id 1 lands in 39 and id 2 in 15. Ids that share a slot replace each other there and are
  // found again in the map.
  auto& slot = recent[static_cast<uint32_t>(id) * 2654435761u >> 26];
  // The pointer is tested first because an unused slot has id 0 and would otherwise match a card
  // with that id.
  if (slot.second && slot.first == id) return *slot.second;
  auto it = kept.find(id);
  if (it == kept.end())
    it = kept.emplace(id, SavedDataKey(ShopCardsUtils::kLastRoundKeyPrefix + std::to_string(id)))
             .first;
  slot = {id, &it->second};
  return it->second;
}
}  // namespace

void CardItemShop::LocalizeProduct(const PurchaseableProductMetadata& localData) {
  // Stored before the event, so listeners that read Metadata() get the new values.
  metadata = localData;
  OnLocalize_Product.Invoke();
}

namespace {
constexpr const char* kWaitingCardKey = "scrap_iap_card";
constexpr const char* kWaitingQuantityKey = "scrap_iap_qty";
constexpr const char* kWaitingPositionKey = "scrap_iap_pos";
}  // namespace

// There is room for one offer: keeping another overwrites the three values.
void CardItemShop::KeepWaitingOffer(int card, int quantity, int position) {
  SavedData::SaveInt(kWaitingCardKey, card);
  SavedData::SaveInt(kWaitingQuantityKey, quantity);
  SavedData::SaveInt(kWaitingPositionKey, position);
}

void CardItemShop::ForgetWaitingOffer() {
  SavedData::RemoveData(kWaitingCardKey);
  SavedData::RemoveData(kWaitingQuantityKey);
  SavedData::RemoveData(kWaitingPositionKey);
}

namespace {
bool g_marketAnswers = false;
const bool kMarketAnswersReset = [] {
  engine::Runtime::AddResetHook([] { g_marketAnswers = false; });
  return true;
}();
}  // namespace

void CardItemShop::SetMarketAnswers(bool waits) {
  g_marketAnswers = waits;
}

void CardItemShop::OnPurchase() {
  if (!g_marketAnswers) OnPending();
}

void CardItemShop::OnPending() {
  const int card = SavedData::LoadInt(kWaitingCardKey, 0);
  const int quantity = SavedData::LoadInt(kWaitingQuantityKey, 0);
  // The default is -1 because 0 is a valid market position.
  const int position = SavedData::LoadInt(kWaitingPositionKey, -1);
  if (card <= 0 || quantity <= 0) {
    engine::Debug::LogWarning("[CardItemShop] a purchase of '" + Id +
                              "' with no market offer waiting for it grants nothing");
    return;
  }
  // Forgotten before the grant, so a second report of the same purchase finds card 0 and stops at
  // the check above.
  ForgetWaitingOffer();
  RewardsHelper::AddPendingRewards(std::vector<std::pair<int, int>>{{card, quantity}});
  // The offer is marked bought where the market still lists it.
  if (position >= 0 &&
      SavedData::LoadInt("ScrapStoreItemId_" + std::to_string(position), -1) == card)
    SavedData::SaveBool("ScrapStoreItemId_" + std::to_string(position) + "_sold", true);
}

void CardItemShop::describe(engine::TypeBuilder<CardItemShop>& t) {
  using C = CardItemShop;
  t.field("Levels", &C::Levels)
      .field("Card", &C::Card)
      .field("Money", &C::Money)
      .field("Scraps", &C::Scraps)
      .field("Gold", &C::Gold)
      .field("Video", &C::Video)
      .field("Id", &C::Id)
      .field("iOS_Id", &C::iOS_Id)
      .field("Android_Id", &C::Android_Id)
      .field("Amazon_Id", &C::Amazon_Id)
      .field("Test_iOS_Id", &C::Test_iOS_Id)
      .field("Test_Android_Id", &C::Test_Android_Id)
      .field("DefaultName", &C::DefaultName)
      .field("DefaultCurrency", &C::DefaultCurrency);
}
ENGINE_TYPE(CardItemShop);

void ShopCardsList::describe(engine::TypeBuilder<ShopCardsList>& t) {
  t.field("Cards", &ShopCardsList::Cards);
}
ENGINE_TYPE(ShopCardsList);

int ShopCardsUtils::GetCurrentRound() {
  if (g_round < 0) g_round = SavedData::LoadInt(kRoundKey, 0);
  return g_round;
}

void ShopCardsUtils::NewRound() {
  // Goes through GetCurrentRound so that the saved round is loaded first; adding to an unread -1
  // would restart the count at 0.
  g_round = GetCurrentRound() + 1;
  SavedData::SaveInt(kRoundKey, g_round);
}

int ShopCardsUtils::GetLastRoundAppearance(const CardItemShop& card) {
  // A card with no saved round reads as 0, and the first NewRound on an empty save gives 1.
  return SavedData::LoadInt(LastRoundKey(card), 0);
}

void ShopCardsUtils::SetLastRoundAppearance(const CardItemShop& card, int round) {
  SavedData::SaveInt(LastRoundKey(card), round);
}

bool ShopCardsUtils::IsUpdatedToNewStore() {
  // Tests that the key exists, not its value; reading the round does not create it, while NewRound
  // does.
  return SavedData::HasData(kRoundKey);
}

void ShopCardsUtils::Reset() {
  // Drops only the cached number; the next GetCurrentRound reads the saved one again.
  g_round = -1;
}

void DataCardStoreItem::describe(engine::TypeBuilder<DataCardStoreItem>& t) {
  using C = DataCardStoreItem;
  t.field("id", &C::id)
      .field("name", &C::name)
      .field("mycard", &C::mycard)
      .field("counter_cards", &C::counter_cards)
      .field("price_scrapcoins", &C::price_scrapcoins);
}
ENGINE_TYPE(DataCardStoreItem);

void DataCardStoreItemsList::describe(engine::TypeBuilder<DataCardStoreItemsList>& t) {
  t.field("cardstorelist", &DataCardStoreItemsList::cardstorelist);
}
ENGINE_TYPE(DataCardStoreItemsList);
