/*
 * Offers to refill energy, tickets or event tickets for gold while a countdown for the same
 * resource runs. ElementToFill selects the texts, limits, timer and metrics throughout. Open
 * activates the panel and calls Refresh, which starts the countdown and stores the price in
 * `gold`; Purchase later charges that stored price. The countdown schedules itself again each
 * second and closes the panel when it runs out. Changes to gold and the resource go through the
 * upper bar when there is one, and straight to Centinelas otherwise.
 */
#include "meta/economy/fill_panel_ui.h"

#include <algorithm>
#include <utility>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}
}  // namespace

// Searches the scene just when no bar has been assigned. The result may still be null, which
// Purchase allows for.
void FillPanelUI::Awake() {
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
}

const char* FillPanelUI::MetricName() const {
  switch (ElementToFill) {
    case FillType::TICKETS:
      return "filltickets";
    case FillType::EVENTTICKETS:
      return "filleventtickets";
    default:
      return "fillenergy";
  }
}

// The panel must be active before Refresh, which takes an inactive panel to mean that the
// countdown closed it. If the time has already run out, Refresh closes the panel and the callback
// runs before Open returns.
void FillPanelUI::Open(std::function<void()> callback) {
  _callback = std::move(callback);
  gameObject()->SetActive(true);
  Refresh();
  Metricas::AddUIInteraction(MetricName(), Centinelas::CurrentScreenName(), "show");
}

bool FillPanelUI::isOpened() const {
  return gameObject()->activeSelf();
}

void FillPanelUI::Refresh() {
  int amount = 0, cap = 0;
  switch (ElementToFill) {
    case FillType::TICKETS:
      amount = Centinelas::player_tickets();
      cap = Centinelas::player_MAXtickets();
      SetLabel(fullenergttxt, LoadLanguage::gettext("满票"));
      CheckTickets();
      break;
    case FillType::EVENTTICKETS:
      amount = Centinelas::player_eventtickets();
      cap = Centinelas::player_MAXeventtickets();
      SetLabel(fullenergttxt, LoadLanguage::gettext("满票"));
      CheckeventTickets();
      break;
    default:
      amount = Centinelas::player_energy();
      cap = Centinelas::player_CurrentMAXenergy();
      SetLabel(fullenergttxt, LoadLanguage::gettext("满能量"));
      CheckEnergy();
      break;
  }
  if (!isOpened()) return;  // the countdown closed it
  const bool full = amount >= cap;
  SetShown(panel_full, full);
  SetShown(FullPanel, full);
  SetShown(panel_nofull, !full);
  if (engine::Button* b = FillBt.get()) b->SetInteractable(!full);
  if (!full && ElementToFill == FillType::ENERGY && SavedData::LoadBool("fef", false)) {
    // A stored price of 0 makes Purchase skip the payment and use up the "fef" flag. This applies
    // to energy alone.
    gold = 0;
    SetLabel(GoldText, LoadLanguage::gettext("FREE"));
    return;
  }
  if (!full) gold = Centinelas::DEFAULT_REFILL_ENERGY_BYGOLD();
  SetLabel(GoldText, std::to_string(Centinelas::DEFAULT_REFILL_ENERGY_BYGOLD()));
}

void FillPanelUI::CheckEnergy() {
  Countdown(SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP(), Centinelas::seconds_newenergy());
}
void FillPanelUI::CheckTickets() {
  Countdown(SavedData::VAR_GET_LONG_LASTTICKETSUP_TIMESTAMP(), Centinelas::seconds_newtickets);
}
void FillPanelUI::CheckeventTickets() {
  Countdown(SavedData::VAR_GET_LONG_LASTEVENTTICKETSUP_TIMESTAMP(),
            Centinelas::seconds_neweventtickets);
}

// Shows the period minus the seconds since `stamp`: with a period of 300 and 120 seconds gone, 180
// remain. Below 1 the panel closes and nothing more is scheduled.
void FillPanelUI::Countdown(int64_t stamp, int period) {
  // Removes a check that is still pending, so calling Refresh again does not start a second chain
  // of countdowns.
  CancelInvoke();
  const int64_t remaining = period - ConvertTime::diference_inseconds_to_timenow(stamp);
  SetLabel(FillText, ConvertTime::convertLongToTimeStringShort(remaining));
  if (remaining < 1) {
    Close();
    return;
  }
  switch (ElementToFill) {
    case FillType::TICKETS:
      Invoke("CheckTickets", 1.0f);
      break;
    case FillType::EVENTTICKETS:
      Invoke("CheckeventTickets", 1.0f);
      break;
    default:
      Invoke("CheckEnergy", 1.0f);
      break;
  }
}

// Purchase and an expired countdown close through here too, so both run the callback and report
// "cancel".
void FillPanelUI::Close() {
  CancelInvoke();
  gameObject()->SetActive(false);
  Cancel();
  // The member is emptied before the call, so the callback runs once per Open, and one that opens
  // the panel again can store a new callback without losing it.
  if (std::function<void()> callback = std::exchange(_callback, nullptr)) callback();
}

void FillPanelUI::Cancel() {
  Metricas::AddUIInteraction(MetricName(), Centinelas::CurrentScreenName(), "cancel");
}

void FillPanelUI::Purchase() {
  // Closing first means the callback given to Open runs before gold is checked or taken.
  Close();
  CanvasUIUpper* bar = UIUpper.get();
  const int price = gold;
  if (Centinelas::gold() < price) {
    if (bar) bar->ShowGoldPanel();
    return;
  }
  if (price > 0) {
    if (bar)
      bar->QuitaGold(price);
    else
      Centinelas::quitagold(price);
  } else if (SavedData::LoadBool("fef", false)) {
    // Spends the free refill; the next Refresh finds the flag false and sets the normal price.
    SavedData::SaveBool("fef", false);
  }
  MyTransaction t;
  t.paid = TradeCurrency{"Gold", "PREMIUM", price, true};
  switch (ElementToFill) {
    case FillType::TICKETS: {
      // Without a bar the count is raised to n but never lowered: with n at 5, 2 tickets become 5
      // and 8 stay 8. Event tickets follow the same rule.
      const int n = Centinelas::player_CurrentMAXtickets();
      t.currencies.push_back(TradeCurrency{"Tickets", "GRIND", n, true});
      Metricas::AddTransaction("refill", "tournament", "PURCHASE", t);
      if (bar)
        bar->AddTickets(n, true);
      else
        Centinelas::setplayer_tickets(std::max(Centinelas::player_tickets(), n));
      break;
    }
    case FillType::EVENTTICKETS: {
      const int n = Centinelas::player_CurrentMAXeventtickets();
      t.currencies.push_back(TradeCurrency{"eventTickets", "GRIND", n, true});
      Metricas::AddTransaction("refill", "events", "PURCHASE", t);
      if (bar)
        bar->AddeventTickets(n, true);
      else
        Centinelas::setplayer_eventtickets(std::max(Centinelas::player_eventtickets(), n));
      break;
    }
    default: {
      // Energy has two maxima; the larger one is reported in the transaction and handed to the
      // bar.
      const int n = std::max(Centinelas::player_MAXenergy(), Centinelas::player_CurrentMAXenergy());
      t.currencies.push_back(TradeCurrency{"Energy", "GRIND", n, true});
      Metricas::AddTransaction("refill_energy", "mission", "PURCHASE", t);
      if (bar)
        bar->AddEnergy(n, true);
      else
        Centinelas::setplayer_energy(
            std::max(Centinelas::player_energy(), Centinelas::player_CurrentMAXenergy()));
      break;
    }
  }
}

void FillPanelUI::describe(engine::TypeBuilder<FillPanelUI>& t) {
  engine::enum_names<FillType>({{"ENERGY", 0}, {"TICKETS", 1}, {"EVENTTICKETS", 2}});
  // Countdown schedules the three Check methods by name through Invoke, so the names registered
  // here and the strings there must be changed together.
  t.field("ElementToFill", &FillPanelUI::ElementToFill)
      .field("UIUpper", &FillPanelUI::UIUpper)
      .field("GoldText", &FillPanelUI::GoldText)
      .field("FillText", &FillPanelUI::FillText)
      .field("fullenergttxt", &FillPanelUI::fullenergttxt)
      .field("panel_nofull", &FillPanelUI::panel_nofull)
      .field("panel_full", &FillPanelUI::panel_full)
      .field("FullPanel", &FillPanelUI::FullPanel)
      .field("FillBt", &FillPanelUI::FillBt)
      .method("Close", &FillPanelUI::Close)
      .method("Purchase", &FillPanelUI::Purchase)
      .method("CheckEnergy", &FillPanelUI::CheckEnergy)
      .method("CheckTickets", &FillPanelUI::CheckTickets)
      .method("CheckeventTickets", &FillPanelUI::CheckeventTickets);
}
ENGINE_TYPE(FillPanelUI);
