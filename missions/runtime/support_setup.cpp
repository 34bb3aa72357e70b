// The support missions' ally: the campaign form takes the previous mission's character and its
// start cover chain; the form with support data (tournaments and missions that carry it) takes
// the forced character and the data's schedule of cover changes.

#include <memory>
#include <string>

#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/allies/support_player_tournament.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/scene/template_asset.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_characters.h"
#include "missions/runtime/scene_controller.h"

namespace {

using Skin = MissionConfigData::list_skin_player;
using Mode = MissionConfigData::list_modes_player;

// Bounds the walk along the front links, so a chain that loops back on itself still ends.
constexpr int kMaxFrontLinks = 9;

// Gives null for no character, a template that does not load or one without a root; both callers
// then log an error and create no ally.
engine::GameObject* SpawnModel(const DataCharacter* c) {
  if (!c) return nullptr;
  auto tmpl = c->character_prefab_delayed.LoadAsset<engine::Template>();
  return tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
}

// The controller must never start on the ally: it is switched off before it goes.
void RemovePlayerControl(PlayerControl* control) {
  if (!control) return;
  control->setEnabled(false);
  engine::Destroy(control);
}

}  // namespace

void SceneController::applySupportMissionModifications() {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  if (!config || !config->IsMissionApoyo) return;
  // Support data that differs from a default-constructed PlayerSupportData is enough to select the
  // scheduled form, even outside a tournament.
  if (config->IsMissionTournament || !(config->supportData == PlayerSupportData{}))
    apply_tournament_supportmission_modifications();
  else
    apply_campaign_supportmission_modifications();
}

void SceneController::apply_campaign_supportmission_modifications() {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  // A support mission that names no previous mission ends here without an error; one that names a
  // mission that is not loaded is logged below.
  if (!config || config->Previous_mission.empty() || !config->IsMissionApoyo) return;
  const MissionConfigData* previous = MLoadMission::Previous_missionconfigData.get();
  if (!previous) {
    engine::Debug::LogError("support mission '" + config->missionstring +
                            "': the previous mission is not loaded; no ally");
    return;
  }
  engine::GameObject* model = SpawnModel(CharacterOfSkin(previous->skin_player));
  PlayerControl* rig = model ? model->GetComponent<PlayerControl>() : nullptr;
  if (!rig) {
    // The model is already in the scene by now, so each failure from here on has to destroy it as
    // well as return.
    if (model) engine::Destroy(model);
    engine::Debug::LogError("support mission '" + config->missionstring +
                            "': the previous mission's character has no soldier model; no ally");
    return;
  }

  SpawnPlayerValues* cover = nullptr;
  if (const LevelCache* cache = Cache.get()) {
    cover = cache->Spawn<SpawnPlayerValues>(previous->SpawnPlayer);
  } else {
    // Without a level cache the cover point is searched for in the scene. The result comes back
    // through `point`, which starts null so that a failed search reaches the error below.
    engine::GameObject* found = engine::GameObject::Find(std::string(LevelCache::kSpawnsRoot) +
                                                         "/" + previous->SpawnPlayer);
    engine::GameObject* point = nullptr;
    BuscaObjetoEmparentado(found, previous->SpawnPlayer, point);
    if (point) cover = point->GetComponent<SpawnPlayerValues>();
  }
  if (!cover) {
    engine::Destroy(model);
    engine::Debug::LogError("support mission '" + config->missionstring + "': no cover point '" +
                            previous->SpawnPlayer + "' for the ally");
    return;
  }
  // Moves to the last cover of the front chain: from A linked to B linked to C, the ally gets C.
  // In a chain of 12 it stops at the tenth, nine links on from the first.
  for (int i = 0; i < kMaxFrontLinks; ++i) {
    SpawnPlayerValues* next = cover->nextSpawnPlayerFront.get();
    if (!next) break;
    cover = next;
  }
  engine::Transform* at = cover->transform();
  model->transform()->SetPositionAndRotation(at->position(), at->rotation());
  // Only a cover that has a parent of its own takes the ally as its child; otherwise the ally is
  // just placed at the cover's position and rotation.
  if (at->parent()) model->transform()->SetParent(at, true);

  auto* ally = model->AddComponent<PlayerIAApoyo>();
  // The ally takes over from the controller while it still exists; RemovePlayerControl must stay
  // after this call.
  ally->TakeRig(*rig, this);
  ally->myspawnplayer = cover;
  myPlayerApoyo = ally;
  RemovePlayerControl(rig);
  // The ally's weapon flags follow the mode of the previous mission, not of this one. A mode not
  // listed leaves them as the component set them.
  switch (previous->mode_player) {
    case Mode::sniper:
      ally->hasbazooka = false;
      ally->hasfrancotirador = true;
      break;
    case Mode::bazooka:
      ally->hasbazooka = true;
      ally->hasfrancotirador = false;
      break;
    case Mode::submachinegun:
    case Mode::drone:
      ally->hasbazooka = false;
      ally->hasfrancotirador = false;
      break;
    default:
      break;
  }
  // Started last, once its cover, rig and weapon flags are in place.
  ally->StartIAPlayer();
}

void SceneController::apply_tournament_supportmission_modifications() {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  if (!config) return;
  const PlayerSupportData& data = config->supportData;
  const DataCharacter* character = LoadCartas::myselectCharacter_submachine;
  if (data.id_support_player_forced >= 1) {
    // Cleared before the search so that a forced id missing from the list gives no ally instead of
    // falling back to the selected character. With id 7 and no such character, SpawnModel receives
    // null and the error below is logged.
    character = nullptr;
    if (const DataCharacters* all = LoadCartas::mycharacters())
      for (const DataCharacter& c : all->characterslist)
        if (c.id == data.id_support_player_forced) {
          character = &c;
          break;
        }
  }
  engine::GameObject* model = SpawnModel(character);
  if (!model) {
    engine::Debug::LogError("support mission '" + config->missionstring +
                            "': the support character's model does not load; no ally");
    return;
  }
  auto* ally = model->AddComponent<PlayerIAApoyo>();
  PlayerControl* rig = model->GetComponent<PlayerControl>();
  // Unlike the campaign form, a model without a PlayerControl is accepted here; the ally then gets
  // just the scene controller.
  if (rig)
    ally->TakeRig(*rig, this);
  else
    ally->myscenecontroller = this;
  myPlayerApoyo = ally;
  SupportPlayerTournament* schedule = SupportPlayerTournament::CreateFor(model, data, Cache.get());
  schedule->AISupport = ally;
  // A missing start cover is only logged: the ally and its schedule remain, and the ally is still
  // started.
  if (!schedule->InitialSpawn)
    engine::Debug::LogError("support mission '" + config->missionstring + "': no cover point '" +
                            data.start_cover + "' for the ally to start at");
  ally->StartIAPlayer();
  // `rig` may be null here, which RemovePlayerControl accepts. It runs after TakeRig, which needs
  // the controller.
  RemovePlayerControl(rig);
}

void SceneController::cleanSupportAllies() {
  if (PlayerIAApoyo* ally = myPlayerApoyo.get()) engine::Destroy(ally->gameObject());
  // myPlayerApoyo refers to one ally at most, the last assigned, so a sweep over the component
  // type catches the others. The whole game object goes each time, because the ally component sits
  // on a model spawned for it.
  for (PlayerIAApoyo* ally : engine::FindObjectsOfType<PlayerIAApoyo>(true))
    engine::Destroy(ally->gameObject());
  myPlayerApoyo = nullptr;
}
