#include "ui/canvas_ui_final.h"

#include <string>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/objetives_manager.h"

namespace {
void AddInt(const std::string& key, int n) {
  SavedData::SaveInt(key, SavedData::LoadInt(key, 0) + n);
}
void RemoveIfPresent(const std::string& key) {
  if (SavedData::HasData(key)) SavedData::RemoveData(key);
}
bool LeadsToAMission(const std::string& next) {
  return !next.empty() && next != "menu" && next != "events";
}
}  // namespace

void CanvasUIFinal::UpdateValues(const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
                                 int lastOrigenDamage) {
  puntosxp = 0;
  objetives = objectives;
  origenDamage = lastOrigenDamage;
  wasplayedOnHard = MissionTempData::isModeHard;
  const auto config = MLoadMission::missionconfigData;
  iscompleted = !objetives.empty() && objetives.front() && objetives.front()->Accomplished();
  totalstars = 0;
  const bool event = config && config->IsEventMission;
  for (size_t i = 0; i < objetives.size(); ++i) {
    const MissionObjetive* o = objetives[i].get();
    if (!o || !o->Accomplished() || !iscompleted) continue;
    const bool seen = config && SavedData::LoadInt(ObjetivesManager::ObjectiveKey(
                                                       config->missionstring, i, wasplayedOnHard),
                                                   0) == 1;
    puntosxp += static_cast<int>(Centinelas::XPMultiplier() * (seen ? 50.0f : 250.0f));
    ++totalstars;
  }
  if (iscompleted) {
    if (event)
      totalstars = 3;
    else if (totalstars == 3)
      totalstars = 4;  // three objectives earn a fourth star
    if (!event) SavedData::SaveInt("incremento_rankpoints", puntosxp);
  }
  if (!partidaGuardada) GuardarDatosPartida();
}

void CanvasUIFinal::GuardarDatosPartida() {
  partidaGuardada = true;
  const auto config = MLoadMission::missionconfigData;
  if (!config) return;
  const std::string& m = config->missionstring;
  const std::string& next = config->next_mission;
  const std::string P = wasplayedOnHard ? "_pro" : "";
  const bool god = Centinelas::MODE_DIOS;
  // Rank points, availability, god mode, the next mission opened.
  if (iscompleted && !god && !config->IsEventMission)
    SavedData::SaveInt("incremento_rankpoints", puntosxp);
  RemoveIfPresent(m + "_available" + P);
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
      AddInt(m + "_nplayed_NOK", 1);
      if (config->RecommendedCL > 0 && LoadCartas::ActualLevelCombat() >= config->RecommendedCL)
        AddInt(m + "_nplayed_NOK_NCR", 1);
    } else if (wasplayedOnHard) {
      AddInt(m + "_nplayed_pro_OK", 1);
    } else {
      const int before = SavedData::LoadInt(m + "_nplayed_OK", 0);
      SavedData::SaveInt(m + "_nplayed_OK", before + 1);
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
  if (iscompleted && LeadsToAMission(next) && !SavedData::HasData(next + "_isplayed" + Q))
    SavedData::SaveBool(next + "_actionunlock" + Q, true);
  SavedData::saveAllDataLocal();
  savedToFile = SavedData::lastSaveSucceeded();
}

void CanvasUIFinal::ShowCanvas(float /*timetoshow*/) {
  isActivo = true;
  TargetAlpha = 1;
  gameObject()->SetActive(true);
}

void CanvasUIFinal::Update() {
  if (!isActivo) return;
  alpha = engine::Mathf::Lerp(alpha, TargetAlpha, engine::Time::deltaTime() * 5.5f);
  if (alpha > 0.98f) alpha = 1;
  if (alpha < 0.02f) alpha = 0;
  if (HasDestroy && alpha <= 0.01f) {
    isActivo = false;
    engine::Destroy(gameObject());
  }
}

void CanvasUIFinal::EndCanvas() {
  TargetAlpha = 0;
  HasDestroy = true;
}

void CanvasUIFinal::PressContinue() {
  EndCanvas();
}

void CanvasUIFinal::describe(engine::TypeBuilder<CanvasUIFinal>& t) {
  t.field("TargetAlpha", &CanvasUIFinal::TargetAlpha)
      .method("EndCanvas", &CanvasUIFinal::EndCanvas)
      .method("PressContinue", &CanvasUIFinal::PressContinue);
}
ENGINE_TYPE(CanvasUIFinal);
