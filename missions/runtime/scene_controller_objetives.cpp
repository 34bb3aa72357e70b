// The objective side of the mission controller: the objectives of the loaded configuration, the
// throttled check and the end conditions it raises, the prediction before a shot and the
// tournament progress bar.

#include <cmath>
#include <string>

#include "combat/player/player_control.h"
#include "combat/player/weapon/weapon_shoot_result.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/objetives_manager.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/in_game_hud.h"
#include "ui/objetives_ui.h"

namespace {
constexpr const char* kStartScreen = "CentinelasPrefabs/CanvasUIInicio";

// The rows of the HUD's objectives panel, when the scene has them.
ObjetivesUI* ObjectivesPanel(const InGameHUD* hud) {
  // A missing HUD, panel or component gives null alike, so callers need a single test.
  engine::GameObject* panel = hud ? hud->ObjetivesPanel.get() : nullptr;
  return panel ? panel->GetComponent<ObjetivesUI>() : nullptr;
}
}  // namespace

// Rebuilds the list from scratch, so it can be called again for another configuration. The first
// objective in the configuration becomes the main one, which the checks below use to end the
// mission.
void SceneController::loadObjetives() {
  // Reset before the early returns, so a mission without configuration or objectives doesn't
  // inherit the countdown of the one before.
  MissionTempData::objetive_isCounterTimeActivo = false;
  MissionTempData::tiempoObjetivo = 0;
  objetives.clear();
  // The pointers stored below point at single objectives but share ownership of this
  // configuration. They keep it alive while the list holds them, even after missionconfigData is
  // replaced.
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  if (!config) return;
  // The configuration's own objectives, shared with it.
  for (const auto& o : config->objetives)
    objetives.push_back(std::shared_ptr<MissionObjetive>(config, o.get()));
  if (objetives.empty()) return;
  ObjetivesManager::LoadObjectivesData(config->missionstring, objetives,
                                       MissionTempData::isModeHard);
  InGameHUD* hud = Hud.get();
  ObjetivesUI* panel = ObjectivesPanel(hud);
  if (panel) panel->Show(false);
  bool hasTime = false;
  for (size_t i = 0; i < objetives.size(); ++i) {
    MissionObjetive* o = objetives[i].get();
    if (panel) {
      panel->SetObjetiveContent(static_cast<int>(i), objetives[i]);
      panel->ShowObjetive(static_cast<int>(i), true);
    }
    if (!o) continue;
    // Only the first TIME objective drives the counter; a later one gets its row but no countdown.
    // The time panel moves to the anchor with the objective's index: an objective at index 1 uses
    // time_ref_tr[1].
    if (o->ObjType() == MissionObjetiveTypes::TIME && !hasTime) {
      hasTime = true;
      MissionTempData::objetive_isCounterTimeActivo = true;
      MissionTempData::tiempoObjetivo = o->Value();
      if (hud && i < hud->time_ref_tr.size() && hud->time_ref_tr[i] && hud->PanelTiempoCanvasGroup)
        hud->PanelTiempoCanvasGroup->transform()->setPosition(hud->time_ref_tr[i]->position());
    }
    // Other kinds of objective fail the cast and are passed over. The condition gets its
    // blackboard here, during loading, ahead of the periodic checks.
    if (auto* bb = dynamic_cast<BlackboardObjetive*>(o); bb && bb->condition)
      bb->condition->SetBlackboard(Blackboard.get());
  }
  // The panel has three rows: those beyond the objectives are hidden.
  if (panel)
    for (int i = static_cast<int>(objetives.size()); i <= 2; ++i) panel->ShowObjetive(i, false);
  // The time panel is hidden by alpha when there is no TIME objective, and otherwise starts at
  // 0:00.
  if (hud && hud->PanelTiempoCanvasGroup) {
    hud->PanelTiempoCanvasGroup->alpha = hasTime ? 1.0f : 0.0f;
    if (hasTime && hud->TimeText) hud->TimeText->text = formatTime(0);
  }
}

// Limits how often the check runs and delays it a little. A call at 10.0 lets the check run at
// 10.2 and drops calls before 10.25. Dropped calls aren't queued; the repeated call from
// Start_Mission picks up what they would have seen.
void SceneController::CheckObjetives() {
  const float clock = engine::Time::time();
  if (lastCheckObjetivesTime > clock) return;
  lastCheckObjetivesTime = clock + 0.25f;
  Invoke("ReallyCheckObjetives", 0.2f);
}

void SceneController::ReallyCheckObjetives() {
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  if (!objetives.empty()) {
    ObjetivesUI* panel = ObjectivesPanel(Hud.get());
    const PlayerControl* player = myplayercontrol.get();
    const bool dead = player && player->isDead;
    for (size_t i = 0; i < objetives.size(); ++i) {
      MissionObjetive* o = objetives[i].get();
      // Accomplished and failed are final: such an objective isn't evaluated again, so its result
      // can't flip later.
      if (!o || o->Accomplished() || o->Failed()) continue;
      ObjetivesManager::IsObjectiveAccomplished(*o, *this);
      // With the player dead the objectives are still evaluated, but their rows are left as they
      // are.
      if (panel && !dead) panel->RefreshObjetiveData(static_cast<int>(i));
    }
    // Only the first objective can end the mission here; the others merely change their state.
    const MissionObjetive* first = objetives.front().get();
    // isfinalmision is read anew at each call, so an end that has already begun isn't started
    // again.
    auto endNow = [&](bool cond) {
      if (!cond || isfinalmision) return;
      StartFinalMission();
    };
    if (first) {
      const auto type = first->ObjType();
      // Civilian losses end the mission at once only in an event mission; the failed TIME and
      // STEALTH_FIRSTOBJETIVE cases below do so in any mission.
      endNow(config && config->IsEventMission && type == MissionObjetiveTypes::CIVS_KILLED &&
             first->Failed());
      endNow(type == MissionObjetiveTypes::TIME && first->Failed());
      endNow(type == MissionObjetiveTypes::STEALTH_FIRSTOBJETIVE && first->Failed());
      endNow(first->Accomplished());
    }
  }
  // Stands outside the test for objectives, so tournament progress is updated even when the list
  // is empty.
  if (config && config->IsMissionTournament) CheckProgression();
}

// An empty list or a null first objective counts as not accomplished.
bool SceneController::IsMainObjetiveAccomplished() const {
  return !objetives.empty() && objetives.front() && objetives.front()->Accomplished();
}

// Asks about the main objective with the statistics of the given shot, before that shot counts.
bool SceneController::IsMainObjetiveAccomplishedAfterShooting(const WeaponShootResult& shoot) {
  if (objetives.empty() || !objetives.front()) return false;
  return ObjetivesManager::CheckObjectiveBeforeShoot(*objetives.front(), *this, shoot.Stats);
}

// Progress is the share of enemy health taken off, with the boss weighed separately. In modes
// other than the three tested below, the HUD and the tournament completion keep their last values.
void SceneController::CheckProgression() {
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  if (!config) return;
  using Mode = MissionConfigData::list_modes_player;
  const Mode mode = config->mode_player;
  if (mode != Mode::sniper && mode != Mode::submachinegun && mode != Mode::drone) return;
  float total = 0;
  float done = 0;
  // -1 means no boss was met, which must differ from 0, a boss still at full health.
  float boss = -1;
  for (const EnemyRef& ref : total_enemies) {
    const Enemy* e = ref.get();
    if (!e) continue;
    const float i = e->GetInitialHealth();
    const float c = e->GetCurrentHealth();
    // A boss with 200 initial and 50 current health gives 0.75. Its health stays out of total and
    // done, so it isn't counted twice.
    if (!e->OnlyActiveOnSceneDetected() && e->IsBoss()) {
      boss = i > 0 ? (i - c) / i : 0.0f;  // a zero health gives nothing
      continue;
    }
    // Once the final phase has begun, enemies of this kind that aren't active are left out, so
    // their untouched health doesn't hold the share down.
    if (e->OnlyActiveOnSceneDetected() && isfinalmision && !e->IsActive()) continue;
    total += i;
    done += i - c;
  }
  // With no health to count, the share is 0 and the division is avoided.
  const float share = total > 0 ? done / total : 0.0f;
  // A defeated boss gives 1 whatever the others have left. With a living boss the others weigh 80
  // percent and the boss 20: a share of 0.5 and a boss at 0.75 make 0.4 + 0.15 = 0.55.
  float progress;
  if (boss >= 1)
    progress = 1;
  else if (boss >= 0)
    progress = share * 0.8f + boss * 0.2f;
  else
    progress = share;
  if (InGameHUD* hud = Hud.get()) {
    // Rounded down, so 0.999 reads 99% and 100% appears only at full progress.
    if (hud->ProgresoText)
      hud->ProgresoText->text = std::to_string(static_cast<int>(std::floor(progress * 100))) + "%";
    if (hud->ProgresoFillImage) hud->ProgresoFillImage->setFillAmount(progress);
    hud->UpdateTournamentProgress(progress);
  }
  // Written whether or not there is a HUD, but only while a tournament is active.
  if (TournamentMissionTempData::isactive) TournamentMissionTempData::completion = progress;
}

// The start screen is created on the first call that finds none and reused afterwards. If it can't
// be created, a warning is logged and the text isn't updated.
void SceneController::UpdateCanvasMission() {
  if (!uiinicial) {
    auto tmpl = engine::Resources::Load<engine::Template>(kStartScreen);
    engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
    uiinicial = go ? go->GetComponent<CanvasUIInicio>() : nullptr;
    if (!uiinicial) {
      engine::Debug::LogWarning(std::string("UpdateCanvasMission: no start screen '") +
                                kStartScreen + "'");
      return;
    }
  }
  // The configuration is passed as a plain pointer, null included when none is loaded.
  uiinicial->updateTextMission(MLoadMission::missionconfigData.get());
}
