// The scrap market's screen: the tiles of the saved list, buying an offer for its currency, the
// renewal for gold and the back action.

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "meta/cards/carta_ui.h"
#include "meta/cards/rewarded_videos.h"
#include "meta/economy/canvas_cards_market.h"
#include "meta/economy/canvas_ui_convert_gold_to_cash.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/market_controller.h"
#include "meta/economy/reward_screen_factory.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;
using Cur = RuntimeItemShop::Currency;

// Walks the tree level by level through a queue, so of two descendants with the same name the one
// nearer the tile is returned. The tile itself is not compared. A null tile gives null, which lets
// callers pass a tile that has gone without testing it first.
engine::GameObject* Child(engine::GameObject* tile, std::string_view name) {
  if (!tile) return nullptr;
  // Depth first, direct children before their own.
  std::vector<engine::Transform*> open = {tile->transform()};
  while (!open.empty()) {
    engine::Transform* t = open.front();
    open.erase(open.begin());
    for (engine::Transform* c : t->children()) {
      if (c->gameObject()->name() == name) return c->gameObject();
      open.push_back(c);
    }
  }
  return nullptr;
}

// The overlays are switched by alpha and not by their active state. A CanvasGroup is preferred
// because it fades everything beneath it; a lone Graphic has only its own colour changed, keeping
// red, green and blue.
void SetOpacity(engine::GameObject* overlay, float alpha) {
  if (!overlay) return;
  if (auto* group = overlay->GetComponent<engine::CanvasGroup>()) {
    group->alpha = alpha;
    return;
  }
  if (auto* graphic = overlay->GetComponent<engine::Graphic>()) {
    engine::Color c = graphic->color;
    c.a = alpha;
    graphic->SetColor(c);
  }
}

void ShowChild(engine::GameObject* tile, std::string_view name, bool shown) {
  if (engine::GameObject* c = Child(tile, name)) c->SetActive(shown);
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}

// Only weapon and character cards can count as unlocked; other categories give false and so stay
// on sale. A card not owned counts as 0. With 10 copies needed, 9 owned is still locked and 10 is
// unlocked.
bool Unlocked(const DataCard& card) {
  const CombinedDataCards* owned = LoadCartas::FindOwnedCard(&card);
  const int count = owned ? owned->count : 0;
  if (card.categoria == Categoria::carta_weapon && card.weapon_owned)
    return count >= card.weapon_owned->numCardsToUnlock;
  if (card.categoria == Categoria::carta_personaje && card.character_owned)
    return count >= card.character_owned->numCardsToUnlock;
  return false;
}

}  // namespace

// Builds the key sets on demand up to the position asked for: a first call with 2 creates those of
// 0, 1 and 2, the last one starting with "ScrapStoreItemId_2". The position must not be negative,
// since the cast to size_t would turn it into a huge count.
const CanvasCardsMarket::OfferKeys& CanvasCardsMarket::KeysAt(int position) {
  // A deque keeps the keys where they are as it grows.
  static std::deque<OfferKeys> kept;
  while (kept.size() <= static_cast<size_t>(position)) {
    const std::string n = std::to_string(kept.size());
    kept.push_back({SavedDataKey("ScrapStoreItemId_" + n), SavedDataKey("ScrapStoreItemQty_" + n),
                    SavedDataKey("ScrapStoreItemCur_" + n),
                    SavedDataKey("ScrapStoreItemId_" + n + "_sold")});
  }
  return kept[static_cast<size_t>(position)];
}

// PressThisItem closes input here before it does anything else, so each way a purchase can end has
// to come back with true, or the screen stays dead.
void CanvasCardsMarket::SetInput(bool accepts) {
  if (engine::CanvasGroup* group = rootCanvas.get()) {
    group->interactable = accepts;
    group->blocksRaycasts = accepts;
  }
}

void CanvasCardsMarket::ShowScraps() {
  SetLabel(Scraps, std::to_string(Centinelas::scrap()));
}

void CanvasCardsMarket::Start() {
  if (!UIUpper) {
    UIUpper = CanvasUIUpper::instance();
    if (CanvasUIUpper* bar = UIUpper.get()) {
      bar->showScrapObj();
      bar->show_backButton(this);
    }
  }
  ShowScraps();
  if (PreferableCard_SkillMax <= 0) SettingsAccepted();  // refused once, at load
  // Without autorefresh this screen neither lists anything at start nor runs a timer.
  if (!autorefresh) return;
  if (!SavedData::HasData(kFirstEntryKey))
    SavedData::SaveLong(kFirstEntryKey, Centinelas::datetime_now() + kRenewalSeconds);
  // A missing timestamp loads as 0 and means there is no list to show. A saved list from before
  // the new store is dropped the same way, by zeroing the time, so that the first check, which
  // InvokeRepeating runs without delay, finds the time past and draws afresh.
  TimeStampNextRefresh = SavedData::LoadLong(kRefreshKey, 0);
  if (TimeStampNextRefresh > 0) {
    if (ShopCardsUtils::IsUpdatedToNewStore())
      create_cards();
    else
      TimeStampNextRefresh = 0;
  }
  InvokeRepeating("CheckCounterRefreshItems", 0, 1);
  SetLabel(costrefresh, std::to_string(Centinelas::coste_refresh_card_market));
}

void CanvasCardsMarket::CheckCounterRefreshItems() {
  int64_t d = ConvertTime::diference_inseconds_to_timefuture(TimeStampNextRefresh);
  // The list renews once the store or the video has answered for the offer being bought, so
  // that the offer is marked bought in the list it was bought from.
  if (d < 0 && !AwaitsAnswer()) {
    generate_new_cards();
    // Measured again because the renewal sets a new deadline, and the label should show that one.
    d = ConvertTime::diference_inseconds_to_timefuture(TimeStampNextRefresh);
  }
  SetLabel(counterTime_refresh, ConvertTime::convertLongToTimeString(d));
}

void CanvasCardsMarket::ClearTiles() {
  // Tiles placed in advance are reused by the next list and are only hidden, while copies of the
  // template belong to this list and are destroyed. The four lists cleared below are parallel, one
  // entry a tile, and must be emptied together.
  const bool precreated = !precreated_cards.empty();
  for (engine::Ref<engine::GameObject>& tile : items_generated_obj)
    if (engine::GameObject* go = tile.get()) {
      if (precreated)
        go->SetActive(false);
      else
        engine::Destroy(go);
    }
  items_generated_obj.clear();
  items_cards.clear();
  cards_generated.clear();
  saved_positions.clear();
  if (!precreated)
    if (engine::GameObject* tmpl = item_template.get()) tmpl->SetActive(true);
}

void CanvasCardsMarket::create_cards() {
  // Passing no draw makes ShowList read the offers back from the saved keys.
  ShowList(nullptr);
}

// Turns a draw, or the saved offers, into tiles. The index of a saved offer and that of its tile
// can differ, because skipped offers add nothing to the parallel lists: if offer 1 is skipped,
// offer 2 becomes tile 1 and saved_positions[1] is 2. Saved keys go by the first number, the lists
// by the second.
void CanvasCardsMarket::ShowList(const std::vector<RuntimeItemShop>* drawn) {
  ClearTiles();
  const ShopCardsList* products = Products.get();
  int n = drawn ? static_cast<int>(drawn->size()) : SavedData::LoadInt(kCountKey, NumCards);
  // A draw holds one offer a quota slot at most: a saved count beyond them (a damaged file)
  // would make tiles and keys by the billion.
  const int most = std::max(0, VideosPerRefresh + MoneyItemsPerRefresh + GoldItemsPerRefresh +
                                   ScrapItemsPerRefresh + IAPsPerRefresh);
  // With quotas of 1, 2, 2, 1 and 0, for example, a saved count of 500 is cut to 6. A fresh draw
  // is not cut.
  if (!drawn && n > most) {
    engine::Debug::LogWarning("[CanvasCardsMarket] saved \"" + std::string(kCountKey) + "\" " +
                              std::to_string(n) + " is beyond the " + std::to_string(most) +
                              " offers a draw holds: the first " + std::to_string(most) +
                              " are shown");
    n = most;
  }
  Metricas::AddUIInteraction("ScrapMarket", Centinelas::CurrentScreenName(), "show");
  // A negative saved count gets past the cap above, and cast to size_t it would ask for an
  // enormous block. With the floor of 0 nothing is reserved and the loop does not run.
  cards_generated.reserve(static_cast<size_t>(std::max(0, n)));
  for (int i = 0; i < n; ++i) {
    const OfferKeys& keys = KeysAt(i);
    int id, qty, cur;
    if (drawn) {
      // What SaveList has just written under the keys.
      const RuntimeItemShop& offer = (*drawn)[static_cast<size_t>(i)];
      id = offer.Item->Card.Card;
      qty = offer.Item->Card.Quantity;
      cur = static_cast<int>(offer.ItemCurrency);
    } else {
      // The defaults keep a missing key harmless to the loop: the id falls back to the slot's
      // index, and a quantity of -1 is meant to match no level, which leaves the entry's first
      // level chosen further down.
      id = SavedData::LoadInt(keys.id, i);
      qty = SavedData::LoadInt(keys.qty, -1);
      cur = SavedData::LoadInt(keys.cur, 0);
    }
    engine::GameObject* tile = nullptr;
    const bool precreated = !precreated_cards.empty();
    if (precreated) {
      // There are no more places to fill, so the remaining offers are not shown.
      if (static_cast<size_t>(i) >= precreated_cards.size()) break;
      tile = precreated_cards[static_cast<size_t>(i)].get();
    } else if (engine::GameObject* tmpl = item_template.get()) {
      // The shop may not have been shown yet: its layout gives the template's place.
      if (auto* rect = engine::RectTransform::Cast(tmpl->transform())) rect->EnsureLayout();
      engine::Transform* parent = tmpl->transform()->parent();
      tile = engine::Instantiate(tmpl, parent);
      // Offsets are counted from the template by offer index, so offer 2 sits two pitches to its
      // right, whether or not offer 1 got a tile.
      tile->transform()->setLocalPosition(
          tmpl->transform()->localPosition() +
          engine::Vector3(kTilePitch * static_cast<float>(i), 0, 0));
      tile->transform()->setLocalScale(tmpl->transform()->localScale());
    }
    if (!tile) continue;
    CartaUI* widget = tile->GetComponentInChildren<CartaUI>(true);
    // The kind flags below are only ever raised here, so a reused widget must lose those of its
    // previous card first.
    if (widget) widget->ClearData();
    const CardItemShop* entry = nullptr;
    if (products)
      for (const CardItemShop& item : products->Cards)
        if (item.Card.Card == id) {
          entry = &item;
          break;
        }
    const DataCard* card = entry ? entry->CardData() : nullptr;
    if (!card || !widget) {
      // An id the catalogue lacks: this tile stays hidden, the others keep their places.
      tile->SetActive(false);
      if (!precreated) engine::Destroy(tile);
      continue;
    }
    // Looks for the level sold in the saved quantity. With levels of 5, 10 and 20, a saved 10
    // picks the second, and a quantity that none of them has falls back to the first. An entry
    // without levels is sold as it stands.
    const CardItemShop* variant = entry;
    if (!entry->Levels.empty()) {
      variant = &entry->Levels.front();
      for (const CardItemShop& level : entry->Levels)
        if (level.Card.Quantity == qty) variant = &level;
    }
    // The clamp keeps a damaged currency within the range the enum is cast from: a saved 9 becomes
    // 4. The offer holds a pointer into the catalogue, not a copy of the item.
    cards_generated.emplace_back(variant, static_cast<Cur>(std::clamp(cur, 0, 4)));
    saved_positions.push_back(i);
    const int q = variant->Card.Quantity;
    // The four counted rewards carry their amount in a field of their own and keep their picture's
    // proportions. The default case, which includes money and gold, lets the picture fill its
    // frame.
    bool aspect = true;
    switch (card->rareza) {
      case Rareza::cups:
        widget->isCardCups = true;
        widget->reward_cups = q;
        break;
      case Rareza::energy:
        widget->isCardEnergy = true;
        widget->reward_energy = q;
        break;
      case Rareza::tickets:
        widget->isCardTickets = true;
        widget->reward_tickets = q;
        break;
      case Rareza::eventtickets:
        widget->isCardEventTickets = true;
        widget->reward_eventtickets = q;
        break;
      default:
        aspect = false;
        break;
    }
    if (engine::Image* front = widget->card_obj_front_image.get()) front->preserveAspect = aspect;
    widget->gameObject()->SetActive(true);
    widget->isActiva = true;
    widget->UpdateCarta(card, true, q);

    // The price by currency.
    if (engine::GameObject* price = Child(tile, "price")) {
      engine::Text* label = price->GetComponent<engine::Text>();
      // Shows the one named icon and hides the other three, so a reused tile does not keep the
      // icon of its former currency.
      auto marks = [&](const char* shown) {
        for (const char* m : {"iconmoney", "icongold", "iconcup", "see_a_video"})
          ShowChild(tile, m, std::string_view(m) == shown);
      };
      switch (cards_generated.back().ItemCurrency) {
        case Cur::MONEY:
          if (label) {
            label->SetText(std::to_string(variant->Money));
            label->SetColor(engine::Color(engine::Color32(67, 165, 96)));
          }
          marks("iconmoney");
          break;
        case Cur::GOLD:
          if (label) {
            label->SetText(std::to_string(variant->Gold));
            label->SetColor(engine::Color(engine::Color32(255, 179, 0)));
          }
          marks("icongold");
          break;
        case Cur::SCRAPS:
          if (label) {
            label->SetText(std::to_string(variant->Scraps));
            label->SetColor(engine::Color(engine::Color32(250, 125, 20)));
          }
          marks("iconcup");
          break;
        case Cur::IAP:
          if (label) {
            label->SetText(variant->Metadata().localizedPriceString);
            label->SetColor(engine::Color::white());
          }
          break;
        case Cur::VIDEO:
          if (label) label->SetText("");
          marks("see_a_video");
          break;
      }
    }
    // Taken before the push, so it is the index this tile is about to get in the parallel lists.
    // The click listener captures it in place of the offer's index i.
    const int position = static_cast<int>(items_cards.size());
    items_cards.emplace_back(widget);
    items_generated_obj.emplace_back(tile);
    // A reused tile may still show the overlays of the last list, so they are cleared. It gets no
    // listener here: one more would be added with each list, and a single press would then fire
    // several times.
    if (precreated) {
      CleanSoldAndAvailable(position);
    } else if (engine::Button* button = tile->GetComponentInChildren<engine::Button>(true)) {
      // The listener holds a reference it can test, because the button may still be pressed after
      // the market has gone.
      engine::Ref<CanvasCardsMarket> self(this);
      button->onClick.AddListener([self, position] {
        if (CanvasCardsMarket* market = self.get()) market->PressThisItem(position);
      });
    }
    // Each tile starts hidden and showitems reveals it. The marks below can be set meanwhile,
    // since they reach the overlays through the tile's children whether or not it is active.
    tile->SetActive(false);
    if (SavedData::LoadBool(keys.sold, false)) MarkAsSold(position);
    // Applied independently of the sold mark. It covers cards the player has already unlocked and
    // those whose appearance rate is 0, and it clears isActiva, which PressThisItem tests.
    if (Unlocked(*card) || card->porcentajeAparicion == 0) MarkAsNotAvailable(position);
  }
  for (size_t i = items_generated_obj.size(); i < precreated_cards.size(); ++i)
    if (engine::GameObject* go = precreated_cards[i].get()) go->SetActive(false);
  if (engine::GameObject* tmpl = item_template.get()) tmpl->SetActive(false);
  StartRoutine(showitems());
}

// Reveals the tiles one after another: the first after one kRevealSeconds, the third after three.
engine::Routine<> CanvasCardsMarket::showitems() {
  for (size_t i = 0; i < items_generated_obj.size(); ++i) {
    co_await engine::WaitSeconds(kRevealSeconds);
    // The list may have been cleared or shortened during the wait, so the loop's own test no
    // longer holds and the index is checked again.
    if (i < items_generated_obj.size())
      if (engine::GameObject* tile = items_generated_obj[i].get()) tile->SetActive(true);
  }
}

// Changes only what is on screen: full opacity for the overlay and a widget that no longer accepts
// a press. Saving the sold flag is left to sellCard, since ShowList also calls this for offers
// already saved as sold.
void CanvasCardsMarket::MarkAsSold(int i) {
  if (i < 0 || static_cast<size_t>(i) >= items_generated_obj.size()) return;
  SetOpacity(Child(items_generated_obj[static_cast<size_t>(i)].get(), "sold"), 1);
  if (CartaUI* w = items_cards[static_cast<size_t>(i)].get()) w->isActiva = false;
}

void CanvasCardsMarket::MarkAsNotAvailable(int i) {
  if (i < 0 || static_cast<size_t>(i) >= items_generated_obj.size()) return;
  SetOpacity(Child(items_generated_obj[static_cast<size_t>(i)].get(), "notavailable"), 1);
  if (CartaUI* w = items_cards[static_cast<size_t>(i)].get()) w->isActiva = false;
}

// Resets the overlays alone; ShowList has already set the widget's isActiva back to true by the
// time it calls this.
void CanvasCardsMarket::CleanSoldAndAvailable(int i) {
  if (i < 0 || static_cast<size_t>(i) >= items_generated_obj.size()) return;
  engine::GameObject* tile = items_generated_obj[static_cast<size_t>(i)].get();
  SetOpacity(Child(tile, "sold"), 0);
  SetOpacity(Child(tile, "notavailable"), 0);
}

// -----------------------------------------------------------------------------------------
// Buying.

void CanvasCardsMarket::PressThisItem(int i) {
  if (i < 0 || static_cast<size_t>(i) >= items_cards.size()) return;
  // Closed before the checks so that a second tap cannot start another purchase. Refusals open it
  // again at once, sellCard does so at its end, and the store and video roads do so when their
  // answer arrives.
  SetInput(false);
  engine::Debug::Log("Press item:" + std::to_string(i));
  CartaUI* widget = items_cards[static_cast<size_t>(i)].get();
  const int saved = saved_positions[static_cast<size_t>(i)];
  // The saved flag is looked up by the offer's saved position, not by the tile index. The widget's
  // flag also stops cards marked as not available, which have no saved flag.
  if (SavedData::LoadBool(KeysAt(saved).sold, false) || !widget || !widget->isActiva) {
    SetInput(true);
    return;
  }
  // Drops an offer left from an earlier video attempt, so that a later video answer cannot sell
  // it.
  pendingItem.reset();
  const RuntimeItemShop& offer = cards_generated[static_cast<size_t>(i)];
  const CardItemShop& item = *offer.Item;
  CanvasUIUpper* bar = UIUpper.get();
  switch (offer.ItemCurrency) {
    case Cur::MONEY:
      // The exchange screen is told only what is missing: with a price of 500 and 320 held it gets
      // 180. Nothing has been taken at this point, so the player can simply press the tile again
      // afterwards.
      if (Centinelas::monedas() < item.Money) {
        if (canvasuiconvertgoldtocash* exchange = convertToGold.get()) {
          exchange->gameObject()->SetActive(true);
          exchange->UpdateInfo(item.Money - Centinelas::monedas());
        }
        SetInput(true);
        return;
      }
      // The price is taken once, through the bar when there is one and directly otherwise. It has
      // to happen before sellCard, which hands over the card without looking at the balance.
      if (bar)
        bar->QuitaMoney(item.Money);
      else
        Centinelas::quitacoins(item.Money);
      sellCard(offer);
      return;
    case Cur::GOLD:
      if (Centinelas::gold() < item.Gold) {
        if (bar) bar->OpenGoldProducts();
        SetInput(true);
        return;
      }
      if (bar)
        bar->QuitaGold(item.Gold);
      else
        Centinelas::quitagold(item.Gold);
      sellCard(offer);
      return;
    case Cur::SCRAPS:
      // Unlike money and gold, a lack of scraps opens no other screen; the press just ends.
      if (Centinelas::scrap() < item.Scraps) {
        SetInput(true);
        return;
      }
      if (bar)
        bar->QuitaScraps(item.Scraps);
      else
        Centinelas::quitascraps(item.Scraps);
      sellCard(offer);
      return;
    case Cur::IAP: {
      if (!bar) {
        SetInput(true);
        return;
      }
      // The variant lives in the catalogue, which the product keeps alive.
      std::shared_ptr<IPurchaseableProduct> product(Products.holder(),
                                                    const_cast<CardItemShop*>(offer.Item));
      engine::Ref<CanvasCardsMarket> self(this);
      // A copy, because offer refers into cards_generated, which is emptied whenever the list is
      // rebuilt, and the store may answer long after that.
      const RuntimeItemShop bought = offer;
      // Raised before the purchase begins because the callback lowers it: set afterwards, it would
      // stay up for good if the answer came within the call.
      iapWaiting_ = true;
      // Kept until granted: the purchase may complete when no market waits for it.
      CardItemShop::KeepWaitingOffer(offer.Item->Card.Card, offer.Item->Card.Quantity, saved);
      SavedData::saveAllDataLocal();
      CardItemShop::SetMarketAnswers(true);
      bar->PurchaseProduct(product,
                           std::function<void(bool)>([self, bought, product](bool success) {
                             CardItemShop::SetMarketAnswers(false);
                             if (CanvasCardsMarket* market = self.get())
                               market->purchase_iapcard_callback(success, bought);
                             else if (success)
                               product->OnPending();  // the market went: the card waits
                           }));
      return;
    }
    case Cur::VIDEO:
      // Kept by value until VideoCallback, which receives only success or failure and needs to
      // know what was being bought.
      pendingItem = offer;
      if (!Centinelas::ShowVideos()) {
        SetInput(true);
        return;
      }
      StartRoutine(requestAndSeeVideo());
      return;
  }
}

void CanvasCardsMarket::purchase_iapcard_callback(bool success, const RuntimeItemShop& offer) {
  iapWaiting_ = false;
  // The waiting note is removed only on success, and before the sale, so the same purchase is not
  // left to be granted a second time. sellCard then saves the data. After a failure the note stays
  // and only the input is given back.
  if (success) {
    CardItemShop::ForgetWaitingOffer();
    sellCard(offer);
  } else {
    SetInput(true);
  }
}

engine::Routine<> CanvasCardsMarket::requestAndSeeVideo() {
  IRewardedVideos* videos = IRewardedVideos::Handler();
  const bool hasVideo = videos && videos->HasVideo();
  const bool showing = videos && videos->IsShowingVideo();
  engine::Debug::Log(
      TextFormat::Format("[CanvasCardMarket:requestAndSeeVideo] hasvideo={0} isshowingad={1}",
                         hasVideo ? "True" : "False", showing ? "True" : "False"));
  // With no handler, no video ready or one already playing, the attempt ends through
  // VideoCallback(false), which reopens the input that PressThisItem closed.
  if (!hasVideo || showing) {
    VideoCallback(false);
    co_return;
  }
  SetNativePopup(true);
  // The flag spans exactly the time the routine is suspended on the video. Only kFinished earns
  // the card; a video that ends with another result counts as a failure.
  videoWaiting_ = true;
  const int result = co_await videos->ShowAdCoroutine(IRewardedVideos::kRewardedPlacement);
  videoWaiting_ = false;
  VideoCallback(result == IRewardedVideos::kFinished);
}

void CanvasCardsMarket::VideoCallback(bool success) {
  if (success && pendingItem) {
    // Copied and cleared before the sale, so a second callback would find nothing to sell. The two
    // calls after the block run on failure as well, giving back the input and undoing the popup
    // flag.
    const RuntimeItemShop offer = *pendingItem;
    pendingItem.reset();
    sellCard(offer);
  }
  SetInput(true);
  SetNativePopup(false);
}

// Hands over an offer that has already been paid for. The tile is looked up by catalogue pointer
// and currency, because the caller's index may be out of date. If the list has changed and no tile
// matches, i stays -1: the card is still given and only the marking is skipped.
void CanvasCardsMarket::sellCard(const RuntimeItemShop& offer) {
  int i = -1;
  for (size_t k = 0; k < cards_generated.size(); ++k)
    if (cards_generated[k].Item == offer.Item &&
        cards_generated[k].ItemCurrency == offer.ItemCurrency) {
      i = static_cast<int>(k);
      break;
    }
  const DataCard* card = offer.Item->CardData();
  const int q = offer.Item->Card.Quantity;
  if (!card) {
    SetInput(true);
    return;
  }
  if (CanvasUIRecompensa* screen = CreateRewardScreen("CanvasCardsMarket")) {
    // The amount is passed by argument place, so the order of the zeros matters: 50 gold goes in
    // as (0, 50, 0, ...), cups take the fifth place and energy the sixth. Tickets use another
    // method, with its own fifth and sixth places. Other cards go in the two lists at the end,
    // card and quantity.
    switch (card->rareza) {
      case Rareza::cups:
        screen->CreateSortedCardsFromClosedList(0, 0, 0, 0, q, 0, 0, 0, 0, {}, {});
        break;
      case Rareza::energy:
        screen->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, q, 0, 0, 0, {}, {});
        break;
      case Rareza::tickets:
        screen->CreateSortedCardsFromClosedListTickets(0, 0, 0, 0, q, 0, 0, {}, {});
        break;
      case Rareza::eventtickets:
        screen->CreateSortedCardsFromClosedListTickets(0, 0, 0, 0, 0, q, 0, {}, {});
        break;
      case Rareza::money:
        screen->CreateSortedCardsFromClosedList(q, 0, 0, 0, 0, 0, 0, 0, 0, {}, {});
        break;
      case Rareza::gold:
        screen->CreateSortedCardsFromClosedList(0, q, 0, 0, 0, 0, 0, 0, 0, {}, {});
        break;
      default:
        screen->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, 0, 0, 0, 0, {card}, {q});
        break;
    }
  }
  if (!SavedData::VAR_GET_BOOL_CARDUNLOCKED(card->id, false))
    SavedData::VAR_SET_BOOL_CARDUNLOCKED(card->id, true);
  // Marks the tile by its index in the lists but saves the flag under the offer's saved position,
  // so the offer is still sold when the list is next read back.
  if (i >= 0) {
    MarkAsSold(i);
    SavedData::SaveBool(KeysAt(saved_positions[static_cast<size_t>(i)]).sold, true);
  }
  MyTransaction t;
  const TradeItem received{card->name, "Card", q};
  // The report differs by currency. Money and gold give the price paid, and a video counts as one
  // unit of VIDEO; these three also name the card received. Scraps send an empty payment, and a
  // store purchase adds neither payment nor item.
  switch (offer.ItemCurrency) {
    case Cur::MONEY:
      t.paid = TradeCurrency{"MONEY", "GRIND", offer.Item->Money, true};
      t.items.push_back(received);
      break;
    case Cur::GOLD:
      t.paid = TradeCurrency{"GOLD", "PREMIUM", offer.Item->Gold, true};
      t.items.push_back(received);
      break;
    case Cur::VIDEO:
      t.paid = TradeCurrency{"VIDEO", "GRIND", 1, true};
      t.items.push_back(received);
      break;
    case Cur::SCRAPS:
      t.paid = TradeCurrency{};
      break;
    case Cur::IAP:
      break;
  }
  Metricas::AddTransaction("scrapmarket", "scrapmarket", "PURCHASE", t);
  // Comes after the unlock and the sold flag so that one save covers both.
  SavedData::saveAllDataLocal();
  SetInput(true);
  ShowScraps();
}

// -----------------------------------------------------------------------------------------
// Renewal for gold, back.

void CanvasCardsMarket::PressNewItems() {
  // Only shows the price and asks; the gold is taken in ConfirmNewItems. The bar is locked while
  // the question is open, and both HideConfirm and a paid confirmation unlock it again.
  SetLabel(popup_costrefresh, std::to_string(Centinelas::coste_refresh_card_market));
  if (engine::GameObject* popup = popup_confirm.get()) popup->SetActive(true);
  if (CanvasUIUpper* bar = UIUpper.get()) bar->SetNotInteractable();
}

void CanvasCardsMarket::HideConfirm() {
  if (engine::GameObject* popup = popup_confirm.get()) popup->SetActive(false);
  if (CanvasUIUpper* bar = UIUpper.get()) {
    bar->RestoreIcons();
    bar->SetInteractable();
  }
}

void CanvasCardsMarket::ConfirmNewItems() {
  CanvasUIUpper* bar = UIUpper.get();
  // Read once, so the balance test and the charge use the same figure. When the gold falls short
  // the method leaves before anything is taken, and the popup stays open.
  const int price = Centinelas::coste_refresh_card_market;
  if (Centinelas::gold() < price) {
    engine::Debug::LogWarning("BUY MONEY!!");
    if (bar) bar->OpenGoldProducts();
    return;
  }
  if (bar)
    bar->QuitaGold(price);
  else
    Centinelas::quitagold(price);
  if (engine::GameObject* popup = popup_confirm.get()) popup->SetActive(false);
  if (bar) bar->SetInteractable();
  if (MarketController* market = engine::FindObjectOfType<MarketController>();
      market && !autorefresh)
    market->refresh();  // the market scene's card shop renews on the market's timer
  else
    generate_new_cards();
}

void CanvasCardsMarket::PressBackButton() {
  // A reward screen on top has the first claim on the back action, which then means continue.
  // Without this early return the market would react underneath it.
  if (CanvasUIRecompensa* screen = engine::FindObjectOfType<CanvasUIRecompensa>()) {
    screen->PressContinue();
    return;
  }
  if (MarketController* market = engine::FindObjectOfType<MarketController>())
    market->PressBackButton();
}

void CanvasCardsMarket::OnBack() {
  // Lowers this handler's back count before acting; a direct call to PressBackButton leaves the
  // count alone.
  --counter;
  PressBackButton();
}

void CanvasCardsMarket::PostCanvasUIRecompensa() {
  if (engine::GameObject* root = rootmarket.get()) root->SetActive(true);
  if (CanvasUIUpper* bar = UIUpper.get()) bar->show_backButton();
}

void CanvasCardsMarket::HidePanel() {
  // Removes the scrap counter from the bar before the panel goes, then has the market controller
  // look at the scraps again, since purchases here may have spent them.
  if (CanvasUIUpper* bar = UIUpper.get()) bar->hideScrapObj();
  gameObject()->SetActive(false);
  if (MarketController* market = engine::FindObjectOfType<MarketController>())
    market->checkIfHaveScrap();
}

void CanvasCardsMarket::describe(engine::TypeBuilder<CanvasCardsMarket>& t) {
  using C = CanvasCardsMarket;
  // The names are strings, and Start hands "CheckCounterRefreshItems" to InvokeRepeating in the
  // same form, so renaming that method has to reach both places.
  t.field("VideosPerRefresh", &C::VideosPerRefresh)
      .field("MoneyItemsPerRefresh", &C::MoneyItemsPerRefresh)
      .field("GoldItemsPerRefresh", &C::GoldItemsPerRefresh)
      .field("ScrapItemsPerRefresh", &C::ScrapItemsPerRefresh)
      .field("IAPsPerRefresh", &C::IAPsPerRefresh)
      .field("NumCards", &C::NumCards)
      .field("NumEnergies", &C::NumEnergies)
      .field("NumPerks", &C::NumPerks)
      .field("NumSkills", &C::NumSkills)
      .field("NumCharacters", &C::NumCharacters)
      .field("NumWeapons", &C::NumWeapons)
      .field("AppearancePerRoundWeights_Skills", &C::AppearancePerRoundWeights_Skills)
      .field("CardWeights_Quantity", &C::CardWeights_Quantity)
      .field("PreferableCard_SkillMax", &C::PreferableCard_SkillMax)
      .field("PreferableCard_Skills", &C::PreferableCard_Skills)
      .field("UIUpper", &C::UIUpper)
      .field("rootmarket", &C::rootmarket)
      .field("item_template", &C::item_template)
      .field("popup_confirm", &C::popup_confirm)
      .field("popup_costrefresh", &C::popup_costrefresh)
      .field("costrefresh", &C::costrefresh)
      .field("counterTime_refresh", &C::counterTime_refresh)
      .field("Products", &C::Products)
      .field("autorefresh", &C::autorefresh)
      .field("precreated_cards", &C::precreated_cards)
      .field("convertToGold", &C::convertToGold)
      .field("rootCanvas", &C::rootCanvas)
      .field("Scraps", &C::Scraps)
      .method("CheckCounterRefreshItems", &C::CheckCounterRefreshItems)
      .method("PressThisItem", &C::PressThisItem)
      .method("PressNewItems", &C::PressNewItems)
      .method("ConfirmNewItems", &C::ConfirmNewItems)
      .method("HideConfirm", &C::HideConfirm)
      .method("PressBackButton", &C::PressBackButton)
      .method("HidePanel", &C::HidePanel);
}
ENGINE_TYPE(CanvasCardsMarket);
