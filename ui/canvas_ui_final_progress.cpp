// The result screen's progress keys and its continue: the rank-up overlay when the experience
// reaches the next rank, then the reward screen of the mission, or the campaign map.

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/objetives_manager.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/canvas_ui_final.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {
// Reads a missing key as 0, so the first call for a counter stores n itself.
void AddInt(const std::string& key, int n) {
  SavedData::SaveInt(key, SavedData::LoadInt(key, 0) + n);
}
void RemoveIfPresent(const std::string& key) {
  if (SavedData::HasData(key)) SavedData::RemoveData(key);
}
// Empty, "menu" and "events" name no mission. Without this test the progress keys would gain
// entries such as "menu_available".
bool LeadsToAMission(const std::string& next) {
  return !next.empty() && next != "menu" && next != "events";
}
}  // namespace

// Does nothing once the keys are written, so an exit path can call it without counting the play
// twice.
void CanvasUIFinal::CheckGuardarAlSalir() {
  if (!partidaGuardada) GuardarDatosPartida();
}

// The flag goes up before anything else, so even a call that finds no mission config counts as the
// one write of this screen. In that case savedToFile keeps its old value.
void CanvasUIFinal::GuardarDatosPartida() {
  partidaGuardada = true;
  const auto config = MLoadMission::missionconfigData;
  if (!config) return;
  const std::string& m = config->missionstring;
  const std::string& next = config->next_mission;
  // Keys are mission, then purpose, then suffix: for a mission "m3" played on hard,
  // "m3_available_pro".
  const std::string P = wasplayedOnHard ? "_pro" : "";
  const bool god = Centinelas::MODE_DIOS;
  // Rank points, availability, god mode, the next mission opened.
  if (iscompleted && !god && !config->IsEventMission)
    SavedData::SaveInt("incremento_rankpoints", puntosxp);
  // The played mission loses its availability mark whether it was won or lost.
  RemoveIfPresent(m + "_available" + P);
  // The mark lasts until the next normal play of the same mission, which removes it.
  if (god)
    SavedData::SaveBool(m + "_GodMode", true);
  else
    RemoveIfPresent(m + "_GodMode");
  if (iscompleted && LeadsToAMission(next)) SavedData::SaveBool(next + "_available" + P, true);
  // Played and the play count.
  const bool firstPlay = !SavedData::HasData(m + "_isplayed" + P);
  SavedData::SaveBool(m + "_isplayed" + P, true);
  AddInt(m + (wasplayedOnHard ? "_nplayed_pro" : "_nplayed"), 1);
  // The objectives met, the failed or won play counts and the first win's time.
  if (iscompleted && !god) ObjetivesManager::SaveObjectives(m, objetives, wasplayedOnHard);
  if (!god) {
    if (!iscompleted) {
      // Failures share one key for both difficulties, unlike wins, which are counted apart.
      AddInt(m + "_nplayed_NOK", 1);
      // Counts failures at or above the recommended level: with 10 recommended, level 12 raises
      // both counters and level 9 only the first. A recommendation of 0 or less switches this off.
      if (config->RecommendedCL > 0 && LoadCartas::ActualLevelCombat() >= config->RecommendedCL)
        AddInt(m + "_nplayed_NOK_NCR", 1);
    } else if (wasplayedOnHard) {
      AddInt(m + "_nplayed_pro_OK", 1);
    } else {
      const int before = SavedData::LoadInt(m + "_nplayed_OK", 0);
      SavedData::SaveInt(m + "_nplayed_OK", before + 1);
      // The time is stored only on the first normal win, and only for missions whose SaveTime is
      // set; later wins leave it untouched.
      if (before == 0 && config->SaveTime != 0)
        SavedData::SaveLong(m + "_time", engine::DeviceClock::Now().ToFileTime());
    }
  }
  // The action markers of this mission and the next.
  const std::string Q = MissionTempData::isModeHard ? "_pro" : "";
  if (firstPlay) {
    SavedData::SaveBool(m + "_actioncompleted" + Q, true);
    RemoveIfPresent(m + "_actionunlock" + Q);
  }
  // A next mission already played in this mode gets no new marker, so replaying an old mission
  // does not flag it again.
  if (iscompleted && LeadsToAMission(next) && !SavedData::HasData(next + "_isplayed" + Q))
    SavedData::SaveBool(next + "_actionunlock" + Q, true);
  SavedData::saveAllDataLocal();
  // Read right after the save, since it reports on the latest one.
  savedToFile = SavedData::lastSaveSucceeded();
}

void CanvasUIFinal::PressContinue() {
  continue_playing();
}

void CanvasUIFinal::continue_playing() {
  // Has to run before MODE_DIOS is cleared below, because the writing of the keys depends on that
  // flag.
  if (!partidaGuardada) GuardarDatosPartida();
  const auto config = MLoadMission::missionconfigData;
  if (!iscompleted || totalstars == 0 || Centinelas::MODE_DIOS) {
    Centinelas::MODE_DIOS = false;
    Centinelas::Navigate(Centinelas::SCREENS::battleMap);
    Centinelas::LoadSceneAsync("missions", true);
    return;
  }
  const int inc = SavedData::LoadInt("incremento_rankpoints", 0);
  const int points = SavedData::LoadInt("rankpoints", 100);
  const std::vector<int>& table = Centinelas::getRank();
  const int size = static_cast<int>(table.size());
  // The rank is floored to a table index and capped at the table size, which the top test below
  // then catches before the table is read.
  const int index =
      std::min(static_cast<int>(std::floor(Centinelas::CalculateRangoByPoints(points))), size);
  // At or past the last threshold there is no next rank: no overlay, and the bar shows full.
  const bool top = index + 1 >= size;
  // With example thresholds of 100 and 300, 280 points plus 50 earned make 330 and bring up the
  // overlay, while 150 plus 50 go straight on.
  if (!top && inc > 0 && points + inc >= table[static_cast<size_t>(index + 1)]) {
    auto overlay = engine::Resources::Load<engine::Template>(kRankOverlay);
    if (overlay && overlay->root()) {
      engine::Instantiate(overlay->root());
      // Both values are zeroed so the fade has nothing left to move toward, and the group stops
      // taking input under the overlay. The return leaves the earned points pending in
      // "incremento_rankpoints", neither added nor cleared.
      alpha = TargetAlpha = 0;
      if (engine::CanvasGroup* group = mycanvas.get()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
      }
      return;
    }
    engine::Debug::LogWarning(std::string("CanvasUIFinal: no rank-up overlay '") + kRankOverlay +
                              "'; the points are added without it");
  }
  // The pending points are cleared as they move into the total, otherwise the next continue would
  // add them again.
  SavedData::SaveInt("incremento_rankpoints", 0);
  SavedData::SaveInt("rankpoints", points + inc);
  CanvasUIUpper* bar = UpperUI.get();
  if (bar)
    if (engine::Image* fill = bar->rank_fillimage.get()) {
      if (top || index < 0) {
        fill->setFillAmount(1);
      } else {
        const int from = table[static_cast<size_t>(index)];
        const int to = table[static_cast<size_t>(index + 1)];
        // Share of the way to the next rank: from 100 to 300, a new total of 150 fills 0.25. Equal
        // or falling thresholds give a full bar instead of a division by zero.
        fill->setFillAmount(to > from ? static_cast<float>(points + inc - from) /
                                            static_cast<float>(to - from)
                                      : 1.0f);
      }
    }
  if (config && config->IsFTUEMission && !MissionTempData::Played)
    FTUEMetrics::AddShowRankStep(config->mission_id, config->FTUEData().missionRankShow_step);
  if (bar)
    if (engine::GameObject* fx = bar->incrementorank_fx.get()) fx->SetActive(true);

  const bool event = config && config->IsEventMission;
  MissionRewardRequest request;
  request.invokerScene = event ? "EVENT" : "CAMPAIGN";
  request.mission = config ? config->missionstring : std::string();
  request.showretry = showretry_onrecompensa;
  request.hardmode = wasplayedOnHard;
  request.secondary = config && config->IsSecondaryMission;
  // At least one star is certain here, as a result with none has already gone back to the map.
  request.cards = totalstars;
  request.completed = iscompleted;
  request.chapter = config ? config->capitulo_id : 0;
  // Stays empty when no opener is registered or it deals nothing; the metric is then still sent,
  // with a transaction that was never filled.
  std::optional<std::vector<SortedCards>> dealt;
  if (const auto& open = menuServices().openMissionRewards) dealt = open(request);
  if (!dealt) engine::Debug::LogWarning("CanvasUIFinal: no reward screen; nothing is dealt");

  MyTransaction t;
  if (dealt) Metricas::FillTransaction(*dealt, totalstars, t);
  if (event)
    Metricas::AddReward(
        "mission_event",
        fmt::format("{}_{}_{}",
                    menuServices().eventName ? menuServices().eventName() : std::string(),
                    request.chapter, config ? config->mission_id : 0),
        t);
  else
    Metricas::AddMissionReward("mission", request.mission,
                               MissionTempData::PreviousObjetivesCompleted, t);
  engine::Destroy(gameObject());
}
