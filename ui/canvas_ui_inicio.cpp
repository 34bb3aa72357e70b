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
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/economy/daily_reward_utils.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/missions_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/objetives_manager.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_progress_indicator.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {
void Set(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}

// The objective texts that the table does not translate.
std::string ObjetiveText(const std::string& key) {
  const std::string text = LoadLanguage::gettext(key);
  if (text == "Free all civilians") return "释放所有平民";
  if (text == "Achieve 1 headshots") return "爆头1次";
  return text;
}
}  // namespace

void CanvasUIInicio::ShowCanvas(float /*timetoshow*/) {
  isActivo = true;
  showingcanvas = true;
  TargetAlpha = 1;
  HasDestroy = false;
  gameObject()->SetActive(true);
  if (engine::CanvasGroup* group = mycanvas.get()) group->blocksRaycasts = true;
  OpenUpperMenu();
}

void CanvasUIInicio::OpenUpperMenu() {
  if (!mycanvasmissions || counter != 0) return;
  if (CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate()) bar->show_backButton(this);
}

void CanvasUIInicio::OnBack() {
  --counter;
  HideMission();
}

void CanvasUIInicio::HideMission() {
  if (CanvasUIMissions* map = mycanvasmissions.get()) {
    map->DeSelectMission();
    return;
  }
  if (IMission::Current()) {
    engine::SceneManager::LoadScene("missions");
    return;
  }
  HideCanvas();
}

void CanvasUIInicio::HideCanvas() {
  HideCanvas(true);
}

void CanvasUIInicio::HideCanvas(bool /*showcam*/) {
  isActivo = true;
  showingcanvas = false;
  TargetAlpha = 0;
  HasDestroy = false;
  // Hidden, it no longer takes the pointers meant for what lies under it.
  if (engine::CanvasGroup* group = mycanvas.get()) group->blocksRaycasts = false;
}

void CanvasUIInicio::EndCanvas(bool /*showcam*/) {
  isActivo = true;
  showingcanvas = false;
  TargetAlpha = 0;
  HasDestroy = true;
}

void CanvasUIInicio::Update() {
  if (!isActivo) return;
  alpha = engine::Mathf::Lerp(alpha, TargetAlpha, engine::Time::unscaledDeltaTime() * 5.5f);
  if (alpha > 0.98f) alpha = 1;
  if (alpha < 0.02f) alpha = 0;
  if (engine::CanvasGroup* group = mycanvas.get()) group->alpha = alpha;
  if (HasDestroy && alpha <= 0.01f) {
    isActivo = false;
    engine::Destroy(gameObject());
  }
}

void CanvasUIInicio::StartingScript() {
  if (isfirsttime) return;
  isfirsttime = true;
  if (engine::CanvasGroup* group = mycanvas.get()) group->alpha = 0;
  mycanvasmissions = engine::FindObjectOfType<CanvasUIMissions>(true);
}

void CanvasUIInicio::FillObjetives(const std::string& mission,
                                   const std::vector<std::string>& texts) {
  const bool hard = MissionTempData::isModeHard;
  int normal = 0;
  int hardDone = 0;
  for (size_t i = 0; i < ObjetivesText.size(); ++i) {
    const bool row = i < texts.size();
    if (i < ObjetivesControls.size()) Show(ObjetivesControls[i], row);
    if (!row) continue;
    const bool doneNormal =
        SavedData::LoadInt(ObjetivesManager::ObjectiveKey(mission, i, false), 0) > 0;
    const bool doneHard =
        SavedData::LoadInt(ObjetivesManager::ObjectiveKey(mission, i, true), 0) > 0;
    normal += doneNormal ? 1 : 0;
    hardDone += doneHard ? 1 : 0;
    const bool done = hard ? doneHard : doneNormal;
    if (engine::Text* t = ObjetivesText[i].get()) {
      t->text = ObjetiveText(texts[i]);
      t->color = Centinelas::palette(!done  ? Centinelas::enumcolores::blanco
                                     : hard ? Centinelas::enumcolores::morado
                                            : Centinelas::enumcolores::amarillo);
    }
    if (i < ObjetivesCheck.size()) Show(ObjetivesCheck[i], !hard && doneNormal);
    if (i < ObjetivesHardCheck.size()) Show(ObjetivesHardCheck[i], hard && doneHard);
  }
  MissionTempData::PreviousObjetivesCompleted = normal;
  MissionTempData::PreviousObjetivesCompleted_Hard = hardDone;
  objetivesDone = hard ? hardDone : normal;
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

void CanvasUIInicio::updateTextMission(const MissionData& data) {
  StartingScript();
  title = std::to_string(data.Chapter) + "-" + std::to_string(data.ID) + " " +
          LoadLanguage::gettext(data.Title);
  description = LoadLanguage::gettext(data.Description);
  combatLevel = Centinelas::finalCombatLevelRequired(
      MissionTempData::isModeHard ? data.CombatLevelPro : data.RecommendedCL);
  energy = data.EnergyNeeded;
  FillObjetives(data.MissionString, data.ObjetivesTexts);
  Set(txt_title, title);
  Set(txt_description, description);
  Set(txt_combatlevel, std::to_string(combatLevel));
  Set(txt_energy, std::to_string(energy));
  if (mycanvasmissions)
    if (missionprogressindicator* row = _missionprogressindicator.get()) row->UpdateData(&data);
}

void CanvasUIInicio::PressStart() {
  if (has_pressed_startmission) return;
  if (CanvasUIMissions* map = mycanvasmissions.get()) {
    const std::optional<MissionData>& data = map->currentMissionData;
    if (!data) return;
    const int required = Centinelas::finalCombatLevelRequired(
        MissionTempData::isModeHard ? data->CombatLevelPro : data->RecommendedCL);
    if (required - LoadCartas::ActualLevelCombat() > 19) {
      engine::Debug::LogWarning("CanvasUIInicio: the combat level is too low to start");
      return;
    }
    if (Centinelas::player_energy() >= data->EnergyNeeded) {
      has_pressed_startmission = true;
      map->StartMission();
    } else if (CanvasUIUpper* bar = CanvasUIUpper::instance()) {
      bar->OpenFillEnergyPanel();
    }
    return;
  }
  const auto config = MLoadMission::missionconfigData;
  if (config) {
    const int required = Centinelas::finalCombatLevelRequired(
        MissionTempData::isModeHard ? config->CombatLevelPro : config->RecommendedCL);
    if (required - LoadCartas::ActualLevelCombat() > 19) {
      engine::Debug::LogWarning("CanvasUIInicio: the combat level is too low to start");
      return;
    }
  }
  has_pressed_startmission = true;
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 1);
  if (IMission* scene = IMission::Current()) scene->Start_Mission();
}

void CanvasUIInicio::describe(engine::TypeBuilder<CanvasUIInicio>& t) {
  using C = CanvasUIInicio;
  t.field("txt_title", &C::txt_title)
      .field("txt_description", &C::txt_description)
      .field("txt_combatlevel", &C::txt_combatlevel)
      .field("txt_energy", &C::txt_energy)
      .field("mycanvas", &C::mycanvas)
      .field("ObjetivesControls", &C::ObjetivesControls)
      .field("ObjetivesText", &C::ObjetivesText)
      .field("ObjetivesCheck", &C::ObjetivesCheck)
      .field("ObjetivesHardCheck", &C::ObjetivesHardCheck)
      .field("_missionprogressindicator", &C::_missionprogressindicator)
      .method("PressStart", &C::PressStart)
      .method("HideMission", &C::HideMission);
}
ENGINE_TYPE(CanvasUIInicio);
