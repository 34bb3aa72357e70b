// The economy events of BulwarkTallyMetrics: "reward", "levelUp" and "transaction" with their
// product records, the store purchases, and the account of gold bought with real money.

#include <cmath>
#include <stdexcept>

#include "core/cards/data_card.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "platform/analytics/analytics_client.h"
#include "platform/analytics/analytics_event.h"
#include "platform/store/store_product.h"
#include "services/analytics/bulwark_tally_metrics.h"
#include "services/analytics/my_transaction.h"

namespace {

// The first matching test decides, so the multiple-of-100 test catches 0, 100 and 5200 before
// anything else. The ranges below it don't overlap and contain no multiple of 100. For example,
// 150 gives SKILL, 5150 WEAPON, 9915 GAME_FEATURES and 9960 PERK, while 9930 falls between two
// ranges and ends as CARD.
const char* ItemType(int id) {
  if (id % 100 == 0) return "CHARACTER";
  if (id >= 101 && id <= 199) return "SKILL";
  if (id >= 9951 && id <= 9999) return "PERK";
  if (id >= 5101 && id <= 5199) return "WEAPON";
  if (id >= 9910 && id <= 9919) return "GAME_FEATURES";
  return "CARD";
}

// Lists the items first and then the currencies, each in the order of the transaction. A
// transaction with neither gives an empty product record.
AnalyticsProduct Received(const MyTransaction& t) {
  AnalyticsProduct p;
  for (const TradeItem& i : t.items) p.AddItem(i.name, i.type, i.quantity);
  for (const TradeCurrency& c : t.currencies) p.AddVirtualCurrency(c.name, c.type, c.quantity);
  return p;
}

AnalyticsProduct Spent(const MyTransaction& t) {
  AnalyticsProduct p;
  // A transaction without a payment yields an empty record, so a caller can attach the result
  // without testing first.
  if (!t.paid) return p;
  if (t.paid->IsVirtual)
    p.AddVirtualCurrency(t.paid->name, t.paid->type, t.paid->quantity);
  else
    p.SetRealCurrencyAmount(t.paid->type, t.paid->quantity);
  return p;
}

// Spending gold marks whether it came from a store purchase since the last spending.
void GoldSpending(AnalyticsEvent& ev, const TradeCurrency& paid) {
  // Any other payment leaves the event without an isFromIAP field and doesn't touch the account.
  if (!paid.IsVirtual || paid.name != "Gold") return;
  // The flag must be read before it is cleared below. Only the first gold spending after a store
  // purchase reports true; the next one reports false until another purchase sets the flag again.
  const bool recent = BulwarkTallyMetrics::IAP();
  ev.SetBool("isFromIAP", recent);
  if (recent) BulwarkTallyMetrics::IAP(false);
  // The setter stops at zero, so spending more than the bought gold empties the account: a bag of
  // 50 with 80 paid becomes 0, not -30.
  BulwarkTallyMetrics::MoneyBag(BulwarkTallyMetrics::MoneyBag() - paid.quantity);
}

// Builds the event without recording it, for the three reward posts that take a transaction. The
// optional star count separates "no stars field" (nullopt) from a field holding 0.
AnalyticsEvent RewardEvent(const std::string& source, const std::string& name,
                           const std::optional<int>& stars, const MyTransaction& t) {
  AnalyticsEvent ev = BulwarkTallyMetrics::buildBaseEvent("reward");
  ev.SetText("levelUpName", "a");
  ev.SetText("rewardSource", source);
  if (stars) ev.SetInt("missionInitialStars", *stars);
  AnalyticsParams reward;
  reward.SetText("rewardName", name);
  // The products sit inside the nested "reward" parameters, not at the top level as in the
  // transaction events.
  reward.SetProduct("rewardProducts", Received(t));
  ev.SetParams("reward", std::move(reward));
  return ev;
}

// The first three parts of every store purchase: the product, the receipt and the price.
AnalyticsEvent PurchaseEvent(const StoreProduct& product) {
  AnalyticsEvent ev = BulwarkTallyMetrics::buildBaseEvent("transaction");
  ev.SetText("productID", product.storeSpecificId);
  ev.SetText("transactionName", product.id);
  ev.SetBool("isIAP", true);
  ev.SetText("transactionType", "PURCHASE");
  ev.SetText("transactionArea", "IAP");
  // This field tells whether spent gold came from a purchase. The purchase itself spends real
  // money, so the value is fixed and the saved flag is not consulted.
  ev.SetBool("isFromIAP", false);
  ev.SetText("transactionID", product.transactionID);
  ev.SetText("transactionServer", "GOOGLE");
  ev.SetText("transactionReceiptSignature", product.receiptSignature);
  ev.SetText("transactionReceipt", product.receipt);
  return ev;
}

// Real money is given as the store's currency code and localized price, unlike Spent, which passes
// the type and quantity of the transaction's payment.
AnalyticsProduct Price(const StoreProduct& product) {
  AnalyticsProduct spent;
  spent.SetRealCurrency(product.isoCurrencyCode, product.localizedPrice);
  return spent;
}

// The gold of a purchase, added to the account of gold bought.
AnalyticsProduct GoldReceived(const GoldPurchase* p) {
  // Beyond building the record, this function changes saved state: it raises the account and sets
  // the recent-purchase flag. It must therefore run exactly once per purchase; a second call would
  // count the gold twice.
  const auto view = BulwarkTallyMetrics::readers().gold;
  // This check comes before any saved value changes, so a wrong product leaves the account as it
  // was.
  if (!p || !view) throw std::runtime_error("the purchase is not a gold product");
  const TallyReaders::GoldView g = view(*p);
  int amount = g.quantity;
  // The bonus is a fraction of the base quantity, whereas the player's extra gold below is a
  // percentage. Both are worked out from the base and truncated separately. With 250 gold, a
  // first-purchase bonus of 0.5 and 5 percent extra, the sum is 250 + 125 + 12 = 387, the 12
  // coming from 12.5.
  if (g.firstPurchase)
    amount += static_cast<int>(std::trunc(g.firstTimeBonusPerc * static_cast<float>(g.quantity)));
  const int extra = Centinelas::player_CurrentExtraGold() * g.quantity;
  amount += static_cast<int>(std::trunc(static_cast<float>(extra) * 0.01f));
  BulwarkTallyMetrics::MoneyBag(BulwarkTallyMetrics::MoneyBag() + amount);
  // Makes the next gold spending report isFromIAP as true; GoldSpending clears it again.
  BulwarkTallyMetrics::IAP(true);
  AnalyticsProduct received;
  received.AddVirtualCurrency("Gold", "PREMIUM", amount);
  received.AddItem("VIPPoints", "VIP", g.vipPoints);
  return received;
}

}  // namespace

// --- the account of gold bought ------------------------------------------------------------

int BulwarkTallyMetrics::MoneyBag() {
  // A player with no saved entry counts as having bought no gold.
  return SavedData::LoadInt(kIapGoldKey, 0);
}
void BulwarkTallyMetrics::MoneyBag(int value) {
  // Clamping here keeps the saved account from going negative whichever caller computes the new
  // value.
  SavedData::SaveInt(kIapGoldKey, std::max(0, value));
}
bool BulwarkTallyMetrics::IAP() {
  return SavedData::LoadBool(kIapRecentKey, false);
}
void BulwarkTallyMetrics::IAP(bool value) {
  SavedData::SaveBool(kIapRecentKey, value);
}

// --- product lines -------------------------------------------------------------------------

void BulwarkTallyMetrics::FillInfo(const DataCard& card, int quantity, AnalyticsProduct& product) {
  // Ids 991 to 999 are currencies and never reach ItemType. Of these, 992 and 993 are reported as
  // PREMIUM and the rest as GRIND, so card 995 becomes a GRIND currency line while card 990
  // becomes an item.
  if (card.id >= 991 && card.id <= 999) {
    const bool premium = card.id == 992 || card.id == 993;
    product.AddVirtualCurrency(card.name, premium ? "PREMIUM" : "GRIND", quantity);
  } else {
    product.AddItem(card.name, ItemType(card.id), quantity);
  }
}

void BulwarkTallyMetrics::FillPackInfo(const std::vector<TallyReaders::CardLine>& cards,
                                       AnalyticsProduct& product) {
  // Lines without a card are skipped, so the record may hold fewer lines than the pack.
  for (const auto& line : cards)
    if (line.card) FillInfo(*line.card, line.quantity, product);
}

// --- rewards -------------------------------------------------------------------------------

void BulwarkTallyMetrics::PostReward(const std::string& source, const std::string& name,
                                     const MyTransaction& t) {
  if (!AnalyticsClient::Exists()) return;
  // Passing 0 writes missionInitialStars as 0, while PostEventReward omits the field.
  Record(RewardEvent(source, name, 0, t));
}

void BulwarkTallyMetrics::PostCampaignReward(const std::string& source, const std::string& name,
                                             int stars, const MyTransaction& t) {
  if (!AnalyticsClient::Exists()) return;
  Record(RewardEvent(source, name, stars, t));
}

void BulwarkTallyMetrics::PostEventReward(const std::string& source, const std::string& name,
                                          const MyTransaction& t) {
  if (!AnalyticsClient::Exists()) return;
  // The empty optional keeps missionInitialStars out of the event.
  Record(RewardEvent(source, name, std::nullopt, t));
}

void BulwarkTallyMetrics::PostDailyRewardCompleted(const DailyReward& dr) {
  if (!AnalyticsClient::Exists()) return;
  // The task's contents come through a reader set on the class. With an analytics client present,
  // a missing reader is an error and not a silent skip.
  const auto view = readers().dailyReward;
  if (!view) throw std::runtime_error("no view of the daily task");
  const TallyReaders::DailyRewardView task = view(dr);
  AnalyticsEvent ev = buildBaseEvent("reward");
  ev.SetText("levelUpName", "a");
  ev.SetText("rewardSource", "DAILY");
  AnalyticsProduct products;
  // Amounts of zero or less get no line, so a task that pays only 100 money reports a single
  // currency.
  if (task.gold > 0) products.AddVirtualCurrency("Gold", "PREMIUM", task.gold);
  if (task.money > 0) products.AddVirtualCurrency("Money", "GRIND", task.money);
  if (task.experience > 0) products.AddVirtualCurrency("Experience", "GRIND", task.experience);
  AnalyticsParams reward;
  // The reward is named by its id as text, since the view supplies a number here.
  reward.SetText("rewardName", std::to_string(task.rewardId));
  reward.SetProduct("rewardProducts", std::move(products));
  ev.SetParams("reward", std::move(reward));
  Record(ev);
}

void BulwarkTallyMetrics::PostLevelUpEvent() {
  AnalyticsEvent ev = buildBaseEvent("levelUp");
  ev.SetText("levelUpName", "a");
  AnalyticsProduct products;
  // The reported amounts are constants of this function, not read from the game's data. A change
  // to the level-up reward must be repeated here.
  products.AddVirtualCurrency("Gold", "PREMIUM", 20).AddVirtualCurrency("Energy", "GRIND", 10);
  AnalyticsParams reward;
  reward.SetText("rewardName", "levelup_rewards");
  reward.SetProduct("rewardProducts", std::move(products));
  ev.SetParams("reward", std::move(reward));
  Record(ev);
}

// --- transactions --------------------------------------------------------------------------

void BulwarkTallyMetrics::PostTransaction(const std::string& name, const std::string& area,
                                          const std::string& type, const MyTransaction& t) {
  // Returning here also skips GoldSpending, so without a client neither the bought-gold account
  // nor its flag changes.
  if (!AnalyticsClient::Exists()) return;
  AnalyticsEvent ev = buildBaseEvent("transaction");
  ev.SetText("transactionType", type);
  ev.SetText("transactionName", name);
  ev.SetBool("isIAP", false);
  ev.SetInt("missionInitialStars", 0);
  ev.SetText("transactionArea", area);
  if (t.paid) {
    if (t.paid->IsVirtual) {
      // May add isFromIAP to the event and lower the saved account, so it has to run once for each
      // transaction.
      GoldSpending(ev, *t.paid);
    } else {
      ev.SetText("transactionReceipt", t.receipt);
      ev.SetText("transactorID", t.transactorId);
      ev.SetText("productID", t.productId);
    }
  }
  // Set even when nothing was paid, in which case the record is empty. The campaign variant below
  // leaves the field out instead.
  ev.SetProduct("productsSpent", Spent(t));
  ev.SetProduct("productsReceived", Received(t));
  Record(ev);
}

void BulwarkTallyMetrics::PostCampaignTransaction(const std::string& name, const std::string& type,
                                                  int stars, const MyTransaction& t) {
  if (!AnalyticsClient::Exists()) return;
  AnalyticsEvent ev = buildBaseEvent("transaction");
  ev.SetText("transactionType", type);
  ev.SetText("transactionName", name);
  ev.SetBool("isIAP", false);
  // The caller's star count goes here, where PostTransaction writes 0. The area is likewise fixed
  // to "mission".
  ev.SetInt("missionInitialStars", stars);
  ev.SetText("transactionArea", "mission");
  if (t.paid) {
    if (t.paid->IsVirtual) {
      GoldSpending(ev, *t.paid);
    } else {
      ev.SetText("transactionReceipt", t.receipt);
      ev.SetText("transactorID", t.transactorId);
    }
    // Inside the payment test, so a transaction that cost nothing has no productsSpent field.
    ev.SetProduct("productsSpent", Spent(t));
  }
  ev.SetProduct("productsReceived", Received(t));
  Record(ev);
}

// Both sides are written as virtual currency without checking their kind. The type argument is
// ignored, and GoldSpending is not called, so a trade leaves the bought-gold account alone.
void BulwarkTallyMetrics::PostTransactionTradeEvent(const std::string& /*type*/, const Trade& t) {
  AnalyticsEvent ev = buildBaseEvent("transaction");
  AnalyticsProduct received, spent;
  received.AddVirtualCurrency(t.received.name, t.received.type, t.received.quantity);
  spent.AddVirtualCurrency(t.paid.name, t.paid.type, t.paid.quantity);
  ev.SetProduct("productsReceived", std::move(received));
  ev.SetProduct("productsSpent", std::move(spent));
  Record(ev);
}

// --- store purchases -----------------------------------------------------------------------

void BulwarkTallyMetrics::PostGoldPurchaseTransactionEvent(const PurchaseEventArgs& args,
                                                           const GoldPurchase* p) {
  AnalyticsEvent ev = PurchaseEvent(args.purchasedProduct);
  // Updates the saved account and flag as well as filling the field. It throws for a product that
  // is not gold, and then nothing is recorded.
  ev.SetProduct("productsReceived", GoldReceived(p));
  ev.SetProduct("productsSpent", Price(args.purchasedProduct));
  Record(ev);
}

void BulwarkTallyMetrics::PostGoldPurchaseTransactionEvent(const StoreProduct& product,
                                                           const GoldPurchase* p) {
  AnalyticsEvent ev = PurchaseEvent(product);
  ev.SetProduct("productsSpent", Price(product));
  // The same fields as in the overload above, only set in a different order; a caller uses one or
  // the other for a purchase, since each adds the gold to the account.
  ev.SetProduct("productsReceived", GoldReceived(p));
  Record(ev);
}

void BulwarkTallyMetrics::PostPackPurchaseTransactionEvent(const StoreProduct& product,
                                                           const IPurchaseablePack* p) {
  const auto view = readers().packCards;
  // Checked before the event is built, so a wrong product ends the call with nothing recorded.
  if (!p || !view) throw std::runtime_error("the purchase is not a pack");
  AnalyticsEvent ev = PurchaseEvent(product);
  ev.SetProduct("productsSpent", Price(product));
  AnalyticsProduct received;
  FillPackInfo(view(*p), received);
  ev.SetProduct("productsReceived", std::move(received));
  Record(ev);
}

void BulwarkTallyMetrics::PostSubscriptionPurchaseTransactionEvent(const StoreProduct& product,
                                                                   const Subscription* p) {
  const auto view = readers().subscription;
  if (!p || !view) throw std::runtime_error("the purchase is not a subscription");
  const TallyReaders::SubscriptionView s = view(*p);
  AnalyticsEvent ev = PurchaseEvent(product);
  ev.SetProduct("productsSpent", Price(product));
  AnalyticsProduct received;
  // The subscription is one item under its own id. Its boost cards follow with quantity 1 each,
  // and FillInfo decides whether a card counts as an item or a currency.
  received.AddItem(s.id, "Subscription", 1);
  for (const DataCard* card : s.boostCards)
    if (card) FillInfo(*card, 1, received);
  received.AddItem("VIPPoints", "VIP", s.vipPoints);
  ev.SetProduct("productsReceived", std::move(received));
  Record(ev);
}

void BulwarkTallyMetrics::PostAUPurchaseTransactionEvent(const StoreProduct& product,
                                                         const AdvancedUserIAP* p) {
  const auto view = readers().au;
  if (!p || !view) throw std::runtime_error("the purchase is not an advanced-user pass");
  const TallyReaders::AUView a = view(*p);
  AnalyticsEvent ev = PurchaseEvent(product);
  ev.SetProduct("productsSpent", Price(product));
  AnalyticsProduct received;
  // Pack cards keep their own quantities, while the boost cards after them count as one each. A
  // card present in both lists is added twice, as nothing here merges lines.
  FillPackInfo(a.cards, received);
  for (const DataCard* card : a.boostCards)
    if (card) FillInfo(*card, 1, received);
  ev.SetProduct("productsReceived", std::move(received));
  Record(ev);
}
