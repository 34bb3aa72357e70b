/*
 * Turns saved slot numbers into card tiles, sells them for cups and redraws them when the time
 * runs out or gold is paid. SavedData holds the truth: CreateItems builds tiles from the saved
 * indexes and bought flags, while GenerateNewList rewrites those keys, destroys the tiles and
 * calls CreateItems again. The vectors items_generated and items_generated_obj run in parallel,
 * and their position is the slot number used in the saved keys, so both must be filled and cleared
 * together. A one-second timer drives the countdown and the free renewal.
 */
#include "meta/tournaments/canvas_tournament_market.h"

#include <algorithm>
#include <string>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/carta_ui.h"
#include "meta/tournaments/data_tournament.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// SoldKey builds on this key, so slot 2 saves its entry under "TournamentStoreItemId_2" and its
// bought flag under "TournamentStoreItemId_2_sold". Changing the format would orphan the offers
// players have already saved.
std::string IdKey(int p) {
  return "TournamentStoreItemId_" + std::to_string(p);
}
std::string SoldKey(int p) {
  return IdKey(p) + "_sold";
}

// Searches breadth first below the tile, so the match nearest the root wins; the tile itself is
// not tested. A null tile or an unknown name gives null, which the callers check.
engine::GameObject* Child(engine::GameObject* tile, std::string_view name) {
  if (!tile) return nullptr;
  std::vector<engine::Transform*> open = {tile->transform()};
  // Walks by index because push_back inside the loop grows the vector and may move its storage,
  // which would break an iterator.
  for (size_t k = 0; k < open.size(); ++k)
    for (engine::Transform* c : open[k]->children()) {
      if (c->gameObject()->name() == name) return c->gameObject();
      open.push_back(c);
    }
  return nullptr;
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

// Gives 0 while the list is not loaded, so the callers load it first. The result never exceeds the
// number of entries, which lets GenerateNewList draw without repeats.
int CanvasTournamentMarket::Offers() const {
  const int entries = items_list_data ? static_cast<int>(items_list_data->storeitems.size()) : 0;
  return std::min(kOffers, entries);
}

void CanvasTournamentMarket::Start() {
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  CreateItems();
  // This comes after CreateItems, which may already have drawn new offers and saved their
  // deadline; only a store with no deadline gets one here, 8 hours ahead.
  if (!SavedData::HasData(kRefreshKey))
    SavedData::SaveLong(kRefreshKey, Centinelas::datetime_now() + kRenewalSeconds);
  TimeStampNextRefresh = SavedData::LoadLong(kRefreshKey, 0);
  InvokeRepeating("CheckCounterRefreshItems", 0, 1);
}

// Runs at once and then every second. The test is strict: a difference of 0 is still shown, and
// the next negative one renews the offers. The difference is then read again so that the label
// shows the new wait and not the expired one.
void CanvasTournamentMarket::CheckCounterRefreshItems() {
  int64_t d = ConvertTime::diference_inseconds_to_timefuture(TimeStampNextRefresh);
  if (d < 0) {
    GenerateNewList();
    d = ConvertTime::diference_inseconds_to_timefuture(TimeStampNextRefresh);
  }
  SetLabel(counterTime_refresh, ConvertTime::convertLongToTimeString(d));
}

void CanvasTournamentMarket::CreateItems() {
  Metricas::AddUIInteraction("tournamentMarket",
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "show");
  if (!items_list_data)
    items_list_data =
        engine::Resources::Load<DataTournametItemsList>(DataTournametItemsList::kResourcePath);
  items_generated.clear();
  items_generated_obj.clear();
  const int n = Offers();
  if (n < 1) {
    engine::Debug::LogWarning("[CanvasTournamentMarket] no entries in '" +
                              std::string(DataTournametItemsList::kResourcePath) + "'");
    return;
  }
  const auto& entries = items_list_data->storeitems;
  // A saved index the list does not hold (it grew shorter): the offers are drawn again.
  for (int i = 0; i < n; ++i) {
    // With nothing saved, slot i falls back to entry i, so a first visit offers the opening
    // entries of the list in order. All the slots are checked before any tile is made, so a redraw
    // never starts from a half-built row.
    const int k = SavedData::LoadInt(IdKey(i), i);
    if (k < 0 || k >= static_cast<int>(entries.size())) {
      engine::Debug::LogWarning("[CanvasTournamentMarket] offer " + std::to_string(i) +
                                " names entry " + std::to_string(k) + " of " +
                                std::to_string(entries.size()) + ": the offers are drawn again");
      // GenerateNewList calls back into this method, but the indexes it saves lie inside the list,
      // so the second pass gets through this check. The return stops this pass from building a
      // second set of tiles.
      GenerateNewList();
      return;
    }
  }
  engine::GameObject* tmpl = item_template.get();
  for (int i = 0; i < n && tmpl; ++i) {
    const DataTournamentItems& entry =
        entries[static_cast<size_t>(SavedData::LoadInt(IdKey(i), i))];
    engine::GameObject* tile = engine::Instantiate(tmpl, tmpl->transform()->parent());
    // Slot 0 sits on the template itself and slot 3 lies 3 x 190 = 570 units to its right.
    tile->transform()->setLocalPosition(tmpl->transform()->localPosition() +
                                        engine::Vector3(kTilePitch * static_cast<float>(i), 0, 0));
    tile->transform()->setLocalScale(tmpl->transform()->localScale());
    if (CartaUI* widget = tile->GetComponentInChildren<CartaUI>(true)) {
      widget->gameObject()->SetActive(true);
      if (const DataCard* card = entry.Card()) widget->UpdateCarta(card, true, entry.counter_cards);
    }
    if (engine::GameObject* price = Child(tile, "price"))
      if (auto* label = price->GetComponent<engine::Text>())
        label->SetText(std::to_string(entry.price_cups));
    // The pointer aims into items_list_data, so it is valid only while that list is held
    // unchanged.
    items_generated.push_back(&entry);
    items_generated_obj.emplace_back(tile);
    if (engine::Button* button = tile->GetComponentInChildren<engine::Button>(true)) {
      engine::Ref<CanvasTournamentMarket> self(this);
      // The listener captures a Ref and tests it on each press, so a press does nothing once the
      // market is gone; i is copied, giving each button its own slot.
      button->onClick.AddListener([self, i] {
        if (CanvasTournamentMarket* market = self.get()) market->PressThisItem(i);
      });
    }
    // Tiles start hidden for showitems to reveal. The bought mark has to follow the push into
    // items_generated_obj, because MarkAsSold finds the tile through that vector.
    tile->SetActive(false);
    if (SavedData::LoadBool(SoldKey(i), false)) MarkAsSold(i);
  }
  if (tmpl) tmpl->SetActive(false);
  StartRoutine(showitems());
}

engine::Routine<> CanvasTournamentMarket::showitems() {
  for (size_t i = 0; i < items_generated_obj.size(); ++i) {
    co_await engine::WaitSeconds(0.1f);
    // The size is checked again after the wait because a redraw during it can empty the vector.
    // Five tiles appear at about 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    if (i < items_generated_obj.size())
      if (engine::GameObject* tile = items_generated_obj[i].get()) tile->SetActive(true);
  }
}

// Changes only the look of the tile; the saved flag is written by PressThisItem. An index without
// a tile is ignored.
void CanvasTournamentMarket::MarkAsSold(int i) {
  if (i < 0 || static_cast<size_t>(i) >= items_generated_obj.size()) return;
  engine::GameObject* tile = items_generated_obj[static_cast<size_t>(i)].get();
  if (engine::GameObject* sold = Child(tile, "sold")) {
    if (auto* group = sold->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    sold->SetActive(true);
  }
  if (engine::GameObject* price = Child(tile, "price")) price->SetActive(false);
  if (engine::GameObject* icon = Child(tile, "iconcup")) icon->SetActive(false);
}

void CanvasTournamentMarket::GenerateNewList() {
  if (!items_list_data)
    items_list_data =
        engine::Resources::Load<DataTournametItemsList>(DataTournametItemsList::kResourcePath);
  const int entries = items_list_data ? static_cast<int>(items_list_data->storeitems.size()) : 0;
  const int n = Offers();
  // Distinct indexes: a partial shuffle of the list's positions.
  std::vector<int> positions(static_cast<size_t>(entries));
  for (int k = 0; k < entries; ++k) positions[static_cast<size_t>(k)] = k;
  for (int i = 0; i < n; ++i) {
    // The draw starts at i, so entries already given to earlier slots cannot come again. With 8
    // entries, drawing 3 for slot 0 saves entry 3 and moves 0 to position 3, where a later slot
    // may still pick it. The result must stay below entries, as it indexes positions.
    const int j = engine::Random::Range(i, entries);
    std::swap(positions[static_cast<size_t>(i)], positions[static_cast<size_t>(j)]);
    SavedData::SaveInt(IdKey(i), positions[static_cast<size_t>(i)]);
    // The flag belongs to the slot and not to the card, so it has to go or the new offer would
    // appear as bought.
    SavedData::RemoveData(SoldKey(i));
  }
  // Each redraw, paid or free, restarts the full 8 hours; paying with one hour left does not keep
  // that hour.
  SavedData::SaveLong(kRefreshKey, Centinelas::datetime_now() + kRenewalSeconds);
  TimeStampNextRefresh = SavedData::LoadLong(kRefreshKey, 0);
  SavedData::saveAllDataLocal();
  for (engine::Ref<engine::GameObject>& tile : items_generated_obj)
    if (engine::GameObject* go = tile.get()) engine::Destroy(go);
  items_generated_obj.clear();
  items_generated.clear();
  // CreateItems switches the template off once it has copied it, so it is switched on again before
  // the next copies are made.
  if (engine::GameObject* tmpl = item_template.get()) tmpl->SetActive(true);
  if (n > 0) CreateItems();
}

void CanvasTournamentMarket::PressThisItem(int i) {
  engine::Debug::Log("Press item:" + std::to_string(i));
  if (i < 0 || static_cast<size_t>(i) >= items_generated.size()) return;
  // The saved flag blocks a second purchase of the same slot, even after the screen has been
  // rebuilt.
  if (SavedData::LoadBool(SoldKey(i), false)) return;
  const DataTournamentItems& entry = *items_generated[static_cast<size_t>(i)];
  const int price = entry.price_cups;
  if (Centinelas::cups() < price) {
    engine::Debug::LogWarning("BUY cups!!");
    return;
  }
  // The card is looked up before any cups are taken, so an entry without a card costs the player
  // nothing.
  const DataCard* card = entry.Card();
  if (!card) {
    engine::Debug::LogError("[CanvasTournamentMarket] no card " + std::to_string(entry.mycard) +
                            " in the catalogue");
    return;
  }
  // Exactly one branch runs, so the price is taken once whether or not the upper bar exists.
  if (CanvasUIUpper* bar = UIUpper.get())
    bar->QuitaCups(price);
  else
    Centinelas::quitacups(price);
  LoadCartas::AddSpecificCard(card, entry.counter_cards);
  LoadCartas::RecordCopiesToReach(card);
  if (!SavedData::VAR_GET_BOOL_CARDUNLOCKED(card->id, false))
    SavedData::VAR_SET_BOOL_CARDUNLOCKED(card->id, true);
  MarkAsSold(i);
  SavedData::SaveBool(SoldKey(i), true);
  MyTransaction t;
  t.paid = TradeCurrency{"Cups", "PREMIUM", price, true};
  t.items.push_back({card->name, "Card", entry.counter_cards});
  Metricas::AddTransaction("market", "tournament", "PURCHASE", t);
  // The store first: it holds the cups taken and the copies the card must reach, so the
  // collection written after it is never ahead of it.
  SavedData::saveAllDataLocal();
  // When saving the store fails, the collection is not written here either, which keeps the order
  // described above.
  if (SavedData::lastSaveSucceeded()) LoadCartas::Save_TusCartas_local();
}

// Only opens the question and blocks the upper bar; nothing is charged until ConfirmNewItems.
// Either HideConfirm or a confirmed redraw makes the bar usable again.
void CanvasTournamentMarket::PressNewItems() {
  SetLabel(popup_costrefresh, std::to_string(Centinelas::coste_refresh_market_tournament));
  if (engine::GameObject* popup = popup_confirm.get()) popup->SetActive(true);
  if (CanvasUIUpper* bar = UIUpper.get()) bar->SetNotInteractable();
}

void CanvasTournamentMarket::HideConfirm() {
  if (engine::GameObject* popup = popup_confirm.get()) popup->SetActive(false);
  if (CanvasUIUpper* bar = UIUpper.get()) {
    bar->RestoreIcons();
    bar->SetInteractable();
  }
}

void CanvasTournamentMarket::ConfirmNewItems() {
  const int price = Centinelas::coste_refresh_market_tournament;
  // Too little gold leaves the offers, the deadline and the open popup as they are; HideConfirm is
  // then the way out.
  if (Centinelas::gold() < price) {
    engine::Debug::LogWarning("BUY MONEY!!");
    return;
  }
  CanvasUIUpper* bar = UIUpper.get();
  if (bar)
    bar->QuitaGold(price);
  else
    Centinelas::quitagold(price);
  if (engine::GameObject* popup = popup_confirm.get()) popup->SetActive(false);
  if (bar) bar->SetInteractable();
  GenerateNewList();
}

// Start passes "CheckCounterRefreshItems" to InvokeRepeating as a string, so that name has to stay
// the same in both places.
void CanvasTournamentMarket::describe(engine::TypeBuilder<CanvasTournamentMarket>& t) {
  using C = CanvasTournamentMarket;
  t.field("UIUpper", &C::UIUpper)
      .field("item_template", &C::item_template)
      .field("popup_confirm", &C::popup_confirm)
      .field("popup_costrefresh", &C::popup_costrefresh)
      .field("counterTime_refresh", &C::counterTime_refresh)
      .method("CheckCounterRefreshItems", &C::CheckCounterRefreshItems)
      .method("PressThisItem", &C::PressThisItem)
      .method("PressNewItems", &C::PressNewItems)
      .method("ConfirmNewItems", &C::ConfirmNewItems)
      .method("HideConfirm", &C::HideConfirm);
}
ENGINE_TYPE(CanvasTournamentMarket);
