// The briefing's replays of a won mission: the count left with its pips, the refill countdown
// every second, and the refill button (free the first time, then 30 gold).

#include <algorithm>
#include <string>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/missions_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/dialogs/canvas_ui_no_gold.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Colors = Centinelas::enumcolores;

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}
void Paint(engine::Graphic* g, Colors c, int alpha) {
  if (g) g->color = Centinelas::palette(c, alpha);
}
std::string CountKey(const std::string& m) {
  return m + "_numreplaysdisponibles";
}
std::string StampKey(const std::string& m) {
  return m + "_replaylasttime";
}
// A mission without a stamp reads as stamped now, so no time has passed and no replay is granted.
int64_t Stamp(const std::string& m, int64_t now) {
  return SavedData::LoadInt(StampKey(m), static_cast<int>(now));
}

}  // namespace

// Grants the replays earned since the stamp, then settles the countdown, pips and buttons. It must
// run after checkLevelLocked, because it can hide the start button but never shows it.
void CanvasUIInicio::updateNumReplays(const std::string& m, bool locked) {
  const int max = Centinelas::player_MAXreplays();
  // Read before the save below, which creates the key. Asked afterwards, a mission without a count
  // would look as if it had one and its pips would be drawn.
  const bool exists = SavedData::HasData(CountKey(m));
  int count = SavedData::LoadInt(CountKey(m), max);
  const int64_t now = Centinelas::datetime_now();
  const int64_t periods = (now - Stamp(m, now)) / Centinelas::seconds_newreload;
  if (periods < 1) {
    // Cancelled before starting, so repeated fills do not stack several countdowns. The start is
    // provisional: the block below stops it again if replays are left or the mission is locked.
    CancelInvoke("CounterDownReloadTime");
    InvokeRepeating("CounterDownReloadTime", 0, 1);
    is_counterdown_reload_active = true;
  } else {
    // The periods since the stamp grant replays up to the most a mission holds; replays still
    // left are never taken away.
    count = std::max(count, static_cast<int>(std::min<int64_t>(periods, max)));
    SavedData::SaveInt(CountKey(m), count);
    SavedData::SaveInt(StampKey(m), static_cast<int>(now));
  }
  if (count > 0 || locked) {
    Paint(reload_message_text.get(), Colors::azul, 0);
    is_counterdown_reload_active = false;
    CancelInvoke("CounterDownReloadTime");
  } else {
    Paint(reload_message_text.get(), Colors::negro, 255);
  }
  PaintPips(m, locked, exists ? count : -1);
  const bool none = count < 1;
  Show(btn_waitreload, none);
  Show(btn_refillintentos, none);
  if (none) {
    Show(obj_btnstart, false);
    // The label reads FREE until a refill has been made, matching the price RefillIntentos
    // charges.
    if (engine::Text* price = refillpricetext.get())
      price->text = SavedData::LoadBool("firstrefill", false) ? std::to_string(kRefillPrice)
                                                              : LoadLanguage::gettext("FREE");
  }
}

// `count` below 0: the mission has no replay count yet.
void CanvasUIInicio::PaintPips(const std::string& m, bool locked, int count) {
  // Pips need the first objective saved as exactly 1, a known count and an open mission; otherwise
  // they are painted with alpha 0. With a count of 2 and three images, two are blue and the third
  // is a faint grey.
  const bool shown = SavedData::LoadInt(m + "_obj_0", 0) == 1 && count >= 0 && !locked;
  for (size_t i = 0; i < reloads_images.size(); ++i) {
    engine::Image* pip = reloads_images[i].get();
    if (!shown)
      Paint(pip, Colors::gris, 0);
    else if (static_cast<int>(i) < count)
      Paint(pip, Colors::azul, 255);
    else
      Paint(pip, Colors::gris, 90);
  }
}

// Runs every second under its name as a string, so a rename must also change the InvokeRepeating
// and CancelInvoke calls.
void CanvasUIInicio::CounterDownReloadTime() {
  const std::string m = CurrentMissionId();
  if (m.empty()) {
    CancelInvoke("CounterDownReloadTime");
    is_counterdown_reload_active = false;
    return;
  }
  const int64_t now = Centinelas::datetime_now();
  // With a period of 600 seconds, a stamp of 1000 and the clock at 1450, 150 seconds are left.
  const int64_t left = Centinelas::seconds_newreload + Stamp(m, now) - now;
  if (engine::Text* message = reload_message_text.get())
    message->text = LoadLanguage::gettext("WAIT") + " " +
                    ConvertTime::convertLongToTimeString(left) + " " +
                    LoadLanguage::gettext("TO REPLAY THIS MISSION");
  if (left >= 1) return;
  is_counterdown_reload_active = false;
  CancelInvoke("CounterDownReloadTime");
  // Fills the first pip at once; the real count is granted by the fill that follows the short
  // wait, when updateNumReplays finds a full period passed.
  if (!reloads_images.empty()) Paint(reloads_images.front().get(), Colors::azul, 255);
  Paint(reload_message_text.get(), Colors::negro, 0);
  StartRoutine(&CanvasUIInicio::waitAndUpdateTextMission, 0.1f);
}

engine::Routine<> CanvasUIInicio::waitAndUpdateTextMission(float wait) {
  co_await engine::WaitSeconds(wait);
  RefillFromSource();
}

void CanvasUIInicio::RefillFromSource() {
  // While the map exists its record is the only source: without a current record nothing is
  // refilled, and the loaded document is not used instead.
  if (const CanvasUIMissions* map = mycanvasmissions.get()) {
    if (map->currentMissionData) updateTextMission(*map->currentMissionData);
    return;
  }
  updateTextMission(MLoadMission::missionconfigData.get());
}

void CanvasUIInicio::RefillIntentos() {
  const bool refilledBefore = SavedData::LoadBool("firstrefill", false);
  const int price = refilledBefore ? kRefillPrice : 0;
  const int gold = Centinelas::gold();
  // Stops before anything is charged or saved. With 12 gold and a price of 30, the dialog opens
  // with the missing 18.
  if (gold < price) {
    canvasuinogold::Open(price - gold);
    return;
  }
  if (refilledBefore) {
    if (CanvasUIUpper* bar = Bar())
      bar->QuitaGold(price);
    else
      Centinelas::quitagold(price);
  }
  // Recorded for the free refill as well, with a price of 0.
  MyTransaction t;
  t.paid = TradeCurrency{"Gold", "PREMIUM", price, true};
  t.currencies.push_back(
      TradeCurrency{"Replays", "GRIND", Centinelas::player_CurrentMaxReplays(), true});
  Metricas::AddTransaction("refill_retry", "mission", "PURCHASE", t);
  // The count and the flag must be saved before the refill below, which reads both back to restore
  // the start button and set the price label. The stamp is not touched.
  SavedData::SaveInt(CountKey(CurrentMissionId()), Centinelas::player_MAXreplays());
  SavedData::SaveBool("firstrefill", true);
  RefillFromSource();
}
