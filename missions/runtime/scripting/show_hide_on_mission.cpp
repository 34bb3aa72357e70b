/*
 * Matches level objects against a cover point and switches them on or off. The manager collects
 * the objects in Start, and ActionHideObject later walks that stored list instead of searching the
 * scene again. UpdateList fills a separate list that the hiding does not read.
 */
#include "missions/runtime/scripting/show_hide_on_mission.h"

#include <algorithm>

#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/registry/type_builder.h"

// Compares by identity, not by name. An object with an empty list hides nowhere, and a null spawn
// matches only entries that are themselves empty.
bool ShowHideOnMission::HidesAt(const SpawnPlayerValues* spawn) const {
  return std::any_of(HideOnSpawnPlayer.begin(), HideOnSpawnPlayer.end(),
                     [&](const auto& s) { return s.get() == spawn; });
}

void ShowHideOnMission::describe(engine::TypeBuilder<ShowHideOnMission>& t) {
  using S = ShowHideOnMission;
  t.field("HideOnMissions", &S::HideOnMissions)
      .field("HideOnSpawnPlayer", &S::HideOnSpawnPlayer)
      .field("modeInverted", &S::modeInverted);
}
ENGINE_TYPE(ShowHideOnMission);

void ShowHideOnMissionManager::Start() {
  // The list is also a registered field, so any entries it already holds are dropped before the
  // search fills it.
  ObjectsList.clear();
  for (ShowHideOnMission* o : engine::FindObjectsOfType<ShowHideOnMission>())
    ObjectsList.emplace_back(o);
}

engine::Routine<> ShowHideOnMissionManager::ActionHideObject(
    engine::Ref<ShowHideOnMissionManager> manager, engine::Ref<SpawnPlayerValues> SpawnActive,
    float timedelay) {
  co_await engine::WaitSeconds(timedelay);
  // The manager and the cover point are resolved only after the wait, since either may be gone by
  // then.
  ShowHideOnMissionManager* m = manager.get();
  if (!m) co_return;
  const SpawnPlayerValues* active = SpawnActive.get();
  for (const auto& entry : m->ObjectsList) {
    ShowHideOnMission* o = entry.get();
    if (!o) continue;
    engine::GameObject* go = o->gameObject();
    const bool hide = o->HidesAt(active);
    // SetActive is called only on a change: an active object that should hide compares true with
    // true and is switched off, while an inactive one compares false with true and is left alone.
    if (go->activeSelf() == hide) go->SetActive(!hide);
  }
}

void ShowHideOnMissionManager::UpdateList() {
  std::vector<SpawnPlayerValues*> all = engine::FindObjectsOfType<SpawnPlayerValues>(true);
  // Names compare as text, so Cover10 comes before Cover2; the stable sort keeps cover points of
  // equal name in the order they were found.
  std::stable_sort(all.begin(), all.end(),
                   [](const SpawnPlayerValues* a, const SpawnPlayerValues* b) {
                     return a->gameObject()->name() < b->gameObject()->name();
                   });
  SpawnPlayerList.assign(all.begin(), all.end());
}

void ShowHideOnMissionManager::describe(engine::TypeBuilder<ShowHideOnMissionManager>& t) {
  using S = ShowHideOnMissionManager;
  t.field("SpawnPlayerList", &S::SpawnPlayerList)
      .field("isActivo", &S::isActivo)
      .field("ObjectsList", &S::ObjectsList);
}
ENGINE_TYPE(ShowHideOnMissionManager);
