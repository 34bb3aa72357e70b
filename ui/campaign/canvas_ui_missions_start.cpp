// The campaign map: starting a mission (in the normal way, in god mode, from a chapter card's
// continue) and going back to the main menu.

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/delayed_asset.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "missions/definitions/data_chapters.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_ui.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void AddDailyMission() {
  if (const auto& add = upperBarServices().addDailyValue) add("DAILY_REWARDS_MISSIONS", 1);
}

}  // namespace

void CanvasUIMissions::SetChapterDifficulty(const MissionData& data) {
  const int c = data.Chapter - 1;
  if (!mychapterlist || c < 0 || c >= static_cast<int>(mychapterlist->chapterslist.size())) return;
  MissionTempData::SetDifficulty(mychapterlist->chapterslist[static_cast<size_t>(c)].Difficulty);
}

bool CanvasUIMissions::StartInMissionScene() {
  IMission* mission = IMission::Current();
  if (!mission) return false;
  LoadCartas::forzarEmpezarSinCartas = true;
  mission->Start_Mission();
  if (CanvasUIInicio* briefing = uiinicial.get()) briefing->EndCanvas(true);
  if (CanvasUIUpper* bar = CanvasUIUpper::instance()) engine::Destroy(bar->gameObject());
  engine::Destroy(gameObject());
  return true;
}

bool CanvasUIMissions::SpendEnergyAndStart(int energyNeeded) {
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  if (bar && Centinelas::player_energy() < energyNeeded) bar->OpenFillEnergyPanel();
  if (!bar) return false;
  if (!bar->QuitaEnergy(energyNeeded)) {
    engine::Debug::LogError("no tienes sufiente energia!");
    return false;
  }
  AddDailyMission();
  return !StartInMissionScene();
}

void CanvasUIMissions::StartMission() {
  // One start per screen: a second one would spend the energy again for the same load.
  if (!currentMissionData || isloading) return;
  SetChapterDifficulty(*currentMissionData);
  Centinelas::mission_load = currentMissionData->MissionString;
  if (!SpendEnergyAndStart(currentMissionData->EnergyNeeded)) return;
  LoadCartas::forzarEmpezarSinCartas = true;
  ScheduleLoad();
}

void CanvasUIMissions::Continue(MissionUI* m) {
  if (isloading || !m) return;
  Centinelas::mission_load = m->missionstring;
  if (!SpendEnergyAndStart(m->missionData.EnergyNeeded)) return;
  LoadCartas::forzarEmpezarSinCartas = true;
  isloading = true;
  continueData = m->missionData;
  Invoke("ContinueGame", kLoadDelaySeconds);
}

void CanvasUIMissions::StartMissionGodMode(int goldneeded) {
  if (!currentMissionData || isloading) return;
  const int n = SavedData::LoadInt("GMC", 0);
  SetChapterDifficulty(*currentMissionData);
  Centinelas::mission_load = currentMissionData->MissionString;
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  const int price = n == 0 ? 0 : goldneeded;
  if (Centinelas::gold() < price) {
    if (bar) bar->ShowGoldPanel();
    return;
  }
  if (!bar) return;
  LoadCartas::forzarEmpezarSinCartas = true;
  Centinelas::MODE_DIOS = true;
  SavedData::SaveInt("GMC", n + 1);
  if (price > 0) bar->QuitaGold(price);
  AddDailyMission();
  if (StartInMissionScene()) return;
  ScheduleLoad();
}

void CanvasUIMissions::ScheduleLoad() {
  isloading = true;
  startedMission_ = currentMissionData;
  Invoke("LoadGame", kLoadDelaySeconds);
}

namespace {

// Before a mission scene loads: the loading screen, the screen change, the caches freed and the
// background uploads stopped; then the scene.
void LoadMissionScene(const std::string& scene) {
  Centinelas::Navigate(Centinelas::SCREENS::battleCampaign);
  DelayedAssetCache::CleanCache();
  TextureSpriteManager::CleanList();
  engine::Resources::UnloadUnusedAssets();
  Metricas::StopBackgroundUploading();
  Centinelas::LoadSceneAsync(scene, false);
}

bool ShowLoadingScreen() {
  const auto& show = upperBarServices().showLoadingScreen;
  return show && show();
}

}  // namespace

void CanvasUIMissions::LoadGame() {
  ShowLoadingScreen();
  // The mission started, also when the player went back from its briefing (which deselects it)
  // or picked another entry while the start waited: its energy is spent and mission_load names it.
  const std::optional<MissionData>& data = startedMission_ ? startedMission_ : currentMissionData;
  if (data) LoadMissionScene(data->Scene);
}

void CanvasUIMissions::ContinueGame() {
  ShowLoadingScreen();
  if (continueData) LoadMissionScene(continueData->Scene);
}

void CanvasUIMissions::HideAndPreCreateMission() {
  engine::Destroy(gameObject());
  if (IMission* mission = IMission::Current()) mission->PreCreateMission();
}

// --- back ---

void CanvasUIMissions::OnBack() {
  --counter;
  PressBackButton();
}

void CanvasUIMissions::PressBackButton() {
  const CanvasUIInicio* briefing = uiinicial.get();
  if (!briefing || briefing->showingcanvas) return;
  ShowLoadingScreen();
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  Centinelas::LoadSceneAsync("main", false);
}
