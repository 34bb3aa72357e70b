#include "ui/canvas_ui_inicio.h"

#include <string>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/economy/daily_reward_utils.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/objetives_manager.h"

namespace {
void Set(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}
}  // namespace

void CanvasUIInicio::ShowCanvas(bool /*show*/) {
  isActivo = true;
  TargetAlpha = 1;
  gameObject()->SetActive(true);
}

void CanvasUIInicio::EndCanvas(bool /*showcam*/) {
  isActivo = true;
  TargetAlpha = 0;
  HasDestroy = true;
}

void CanvasUIInicio::Update() {
  if (!isActivo) return;
  alpha = engine::Mathf::Lerp(alpha, TargetAlpha, engine::Time::unscaledDeltaTime() * 5.5f);
  if (alpha > 0.98f) alpha = 1;
  if (alpha < 0.02f) alpha = 0;
  if (HasDestroy && alpha <= 0.01f) {
    isActivo = false;
    engine::Destroy(gameObject());
  }
}

void CanvasUIInicio::updateTextMission(const MissionConfigData& config) {
  title = std::to_string(config.capitulo_id) + "-" + std::to_string(config.mission_id) + " " +
          LoadLanguage::gettext(config.mission_title);
  description = LoadLanguage::gettext(config.mission_description);
  combatLevel = Centinelas::finalCombatLevelRequired(
      MissionTempData::isModeHard ? config.CombatLevelPro : config.RecommendedCL);
  energy = config.energyneeded;
  int normal = 0;
  int hard = 0;
  for (size_t i = 0; i < config.objetives.size(); ++i) {
    if (SavedData::LoadInt(ObjetivesManager::ObjectiveKey(config.missionstring, i, false), 0) == 1)
      ++normal;
    if (SavedData::LoadInt(ObjetivesManager::ObjectiveKey(config.missionstring, i, true), 0) == 1)
      ++hard;
  }
  MissionTempData::PreviousObjetivesCompleted = normal;
  MissionTempData::PreviousObjetivesCompleted_Hard = hard;
  objetivesDone = MissionTempData::isModeHard ? hard : normal;
  Set(txt_title, title);
  Set(txt_description, description);
  Set(txt_combatlevel, std::to_string(combatLevel));
  Set(txt_energy, std::to_string(energy));
}

void CanvasUIInicio::PressStart() {
  const auto config = MLoadMission::missionconfigData;
  if (config) {
    const int required = Centinelas::finalCombatLevelRequired(
        MissionTempData::isModeHard ? config->CombatLevelPro : config->RecommendedCL);
    if (required - LoadCartas::ActualLevelCombat() > 19) {
      engine::Debug::LogWarning("CanvasUIInicio: the combat level is too low to start");
      return;
    }
  }
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 1);
  if (IMission* scene = IMission::Current()) scene->Start_Mission();
}

void CanvasUIInicio::describe(engine::TypeBuilder<CanvasUIInicio>& t) {
  using C = CanvasUIInicio;
  t.field("txt_title", &C::txt_title)
      .field("txt_description", &C::txt_description)
      .field("txt_combatlevel", &C::txt_combatlevel)
      .field("txt_energy", &C::txt_energy)
      .method("PressStart", &C::PressStart);
}
ENGINE_TYPE(CanvasUIInicio);
