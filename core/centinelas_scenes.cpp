// Centinelas: screens, saving, scene loading and the new-game values.
#include <algorithm>
#include <string>

#include "core/centinelas.h"
#include "core/centinelas_state.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

using centinelas_detail::S;

Centinelas::SCREENS Centinelas::CurrentScreen() { return S().current; }
Centinelas::SCREENS Centinelas::PreviousScreen() { return S().previous; }

// Going to the screen already shown still sets the previous screen to the current one, but raises
// no event.
void Centinelas::Navigate(SCREENS screenTo) {
  S().previous = S().current;
  S().current = screenTo;
  if (S().previous != S().current) S().onScreenChange.Invoke(S().previous, S().current);
}

engine::Event<Centinelas::SCREENS, Centinelas::SCREENS>& Centinelas::OnScreenChange() {
  return S().onScreenChange;
}

// Chapters count from 1 in the order of SCENES; 0 means the scene is not in that list.
int Centinelas::ChapterOfScene(std::string_view scene) {
  auto it = std::find(SCENES.begin(), SCENES.end(), scene);
  return it == SCENES.end() ? 0 : static_cast<int>(it - SCENES.begin()) + 1;
}

void Centinelas::savegame(bool saveToCloud) {
  // Listeners run first, so that values they put into the store are part of this save.
  S().onBeforeSave.Invoke(saveToCloud);
  if (saveToCloud)
    SavedData::saveAllDataRemote();
  else
    SavedData::saveAllDataLocal();
  // A copy: a listener may replace the hook while it runs.
  if (auto saveCards = S().hooks.saveCards) saveCards(saveToCloud);
}

engine::Event<bool>& Centinelas::OnBeforeSave() { return S().onBeforeSave; }

void Centinelas::LoadScene(std::string_view scene, bool saveToCloud) {
  engine::Debug::Log("[Centinelas:LoadScene] Loading scene: " + std::string(scene));
  // Saving comes first, so the state of the scene being left is handed over before the load is
  // requested.
  savegame(saveToCloud);
  engine::SceneManager::LoadScene(scene);
}

void Centinelas::LoadSceneAsync(std::string_view scene, bool saveToCloud) {
  engine::Debug::Log("[Centinelas:LoadSceneAsync] Loading scene: " + std::string(scene));
  savegame(saveToCloud);
  // Stored before the event, so LoadSceneOperationData() already returns this load to the
  // listeners.
  S().loadOperation = engine::SceneManager::LoadSceneAsync(scene);
  // A copy: the loading screen may start another load from its listener.
  auto operation = S().loadOperation;
  S().onLoadSceneAsync.Invoke(operation);
}

void Centinelas::ReloadScene() {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (!active || active->name().empty()) {
    engine::Debug::LogWarning("[Centinelas:ReloadScene] no active scene to reload");
    return;
  }
  LoadScene(active->name(), false);
}

// Null until the first LoadSceneAsync. The reference follows the latest load, so a caller that
// must keep one load copies the pointer.
const std::shared_ptr<engine::SceneLoadOperation>& Centinelas::LoadSceneOperationData() {
  return S().loadOperation;
}

engine::Event<std::shared_ptr<engine::SceneLoadOperation>>& Centinelas::OnLoadSceneAsync() {
  return S().onLoadSceneAsync;
}

// Writes the store directly, past the setters, so none of the balance or cap events fire and
// displays must read the values again. It does not call savegame; that is left to the caller.
void Centinelas::resetgamevalues() {
  const int64_t now = ConvertTime::convert_seconds_timenow();
  SavedData::SaveInt("idbuild", CONTROL_VERSION);
  SavedData::SaveInt("tutorialActivated", 0);
  // The 500 starting points are rank 1.5 in the table this flag selects.
  SavedData::SaveBool("newrank", true);
  SavedData::SaveInt("rankpoints", 500);
  SavedData::SaveInt("monedas", 12500);
  SavedData::SaveInt("gold", 0);
  SavedData::SaveInt("cups", 0);
  SavedData::SaveInt("scrap", 0);
  // Base cap, current cap and balance are all written, so none of them falls back on a default and
  // energy and tickets start full.
  SavedData::SaveInt("player_MAXenergy", 10);
  SavedData::SaveInt("player_CurrentMAXenergy", 10);
  SavedData::SaveInt("player_energy", 10);
  SavedData::SaveInt("player_MAXtickets", 5);
  SavedData::SaveInt("player_CurrentMAXtickets", 5);
  SavedData::SaveInt("player_tickets", 5);
  SavedData::SaveInt("player_MAXeventtickets", 5);
  SavedData::SaveInt("player_CurrentMAXeventtickets", 5);
  SavedData::SaveInt("player_eventtickets", 5);
  SavedData::SaveInt("player_MAXreplays", 3);
  SavedData::SaveInt("player_CurrentMaxReplays", 3);
  // With the stamps at now, time before the reset earns no refill.
  SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(now);
  SavedData::VAR_SET_LONG_LASTTICKETSUP_TIMESTAMP(now);
  SavedData::VAR_SET_LONG_LASTEVENTTICKETSUP_TIMESTAMP(now);
  SavedData::SaveBool("fef", true);
  SavedData::SaveInt("exfes", 0);
  SavedData::SaveBool("characterID_unlocked_1", true);
  SavedData::SaveBool("mission_1_available", true);
  // The last known balances follow the store.
  gold();
  monedas();
  cups();
  scrap();
}
