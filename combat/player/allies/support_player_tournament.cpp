/*
 * Turns a support ally's mission data into a list of timed entries and steps through it as waves
 * and turns advance. CreateFor fills the list and finds the start cover; Start hands that cover to
 * the ally and calls ChangeCover for entry 0; Update calls it again once the mission has passed
 * the entry in force. The shared state is coverIdx, which only moves forward. AISupport has to be
 * set before Start, because ChangeCover uses up an entry even when there is no ally to move.
 */
#include "combat/player/allies/support_player_tournament.h"

#include <string>

#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/player_support_data.h"
#include "missions/runtime/mission.h"

SupportPlayerTournament* SupportPlayerTournament::CreateFor(engine::GameObject* ally,
                                                            const PlayerSupportData& data,
                                                            const LevelCache* cache) {
  if (!ally) return nullptr;
  auto* schedule = ally->AddComponent<SupportPlayerTournament>();
  // The last value is shootOnAlarm, so entries built here let the ally shoot by c.shoot alone.
  for (const PlayerSupportData::SupportChanges& c : data.changes)
    schedule->tourpath_list.push_back({c.wave, c.turn, c.shoot, false});
  if (cache) {
    schedule->InitialSpawn = cache->Spawn<SpawnPlayerValues>(data.start_cover);
  } else if (engine::GameObject* point = engine::GameObject::Find(
                 std::string(LevelCache::kSpawnsRoot) + "/" + data.start_cover)) {
    schedule->InitialSpawn = point->GetComponent<SpawnPlayerValues>();
  }
  return schedule;
}

void SupportPlayerTournament::Start() {
  if (PlayerIAApoyo* ally = AISupport.get()) ally->SetSpawnPoint(InitialSpawn.get());
  ChangeCover();
}

void SupportPlayerTournament::ChangeCover() {
  // The cast keeps the subtraction signed: an empty list gives -1 >= -1 and returns. At the last
  // entry the index stays put, so that entry remains in force.
  if (coverIdx >= static_cast<int>(tourpath_list.size()) - 1) return;
  ++coverIdx;
  const tourpathtr& entry = tourpath_list[static_cast<size_t>(coverIdx)];
  PlayerIAApoyo* ally = AISupport.get();
  if (!ally) return;
  const IMission* scene = IMission::Current();
  const bool detected = scene && scene->estadoescena() == IMission::EstadosEscena::detectado;
  // The alarm is sampled once, here; a later detection has no effect until the next entry.
  ally->CanShoot = entry.shoot || (entry.shootOnAlarm && detected);
  ally->ChangeCover();
}

void SupportPlayerTournament::Update() {
  const IMission* scene = IMission::Current();
  if (!scene || scene->isPaused()) return;
  const tourpathtr* entry = currentPath();
  if (!entry) return;
  // An entry with wave 2, turn 1 still holds during that turn; wave 2, turn 2 ends it, and so does
  // any turn of wave 3.
  if (scene->id_oleada_actual() > entry->wave ||
      (scene->id_oleada_actual() == entry->wave && scene->turnoEnOleadaActual() > entry->turn))
    ChangeCover();
}

void SupportPlayerTournament::describe(engine::TypeBuilder<SupportPlayerTournament>& t) {
  using C = SupportPlayerTournament;
  t.field("coverIdx", &C::coverIdx)
      .field("AISupport", &C::AISupport)
      .field("InitialSpawn", &C::InitialSpawn)
      .method("ChangeCover", &C::ChangeCover);
}
ENGINE_TYPE(SupportPlayerTournament);
