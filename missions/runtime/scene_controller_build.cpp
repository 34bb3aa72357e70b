// The mission build: PreCreateMission and the steps it calls, in their order. It clears what an
// earlier build left, resets the counters, reads the mission document, instantiates the player
// and the entities of the document under the inactive "poolEnemies", gathers the mission's
// covers, re-parents the objects that ride carriers, sets up and starts the player's vehicles,
// schedules the first wave refresh and prepares the title and the tournament clock. A
// first-time-user mission played for the first time reports the start and the end of its loading.

#include <algorithm>
#include <map>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_builders.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/enemies/spawner.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "combat/special_enemies/custom_enemy.h"
#include "combat/special_enemies/dron_controller.h"
#include "combat/special_enemies/mech_controller.h"
#include "combat/special_enemies/mutant_controller.h"
#include "combat/special_enemies/special_enemy_builders.h"
#include "combat/special_enemies/spider_controller.h"
#include "combat/vehicles/dron_player_controller.h"
#include "combat/vehicles/helicopter_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "combat/vehicles/rail_path_system.h"
#include "combat/vehicles/vehicle_player_path_system.h"
#include "core/audio_controller.h"
#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/follow_parent.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_case.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "meta/tournaments/tournament_opponent_difficulty_level.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/data_utils.h"
#include "missions/definitions/level_cache.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_characters.h"
#include "missions/runtime/scene_controller.h"
#include "services/analytics/ftue_metrics.h"
#include "ui/in_game_hud.h"

namespace {
using Skin = MissionConfigData::list_skin_player;
using Mode = MissionConfigData::list_modes_player;

// Clip folder that PreCreateMission puts in front of the configuration's initialAudio name. The
// trailing slash is needed because the two strings are joined directly.
constexpr const char* kVoicesFolder = "CentinelasPrefabs/AudioClips/voices/";
constexpr const char* kLoserPose = "CentinelasPrefabs/PlayersPoses/Generic_LoserPose";
constexpr const char* kPlayerDrone = "CentinelasPrefabs/drones/dronPlayer";
constexpr const char* kHelicopter = "CentinelasPrefabs/HelicopterPrefab";

// The event check comes before the skin, so an event mission gets the bazooka track whoever is
// playing. An unlisted skin falls to the assault track, so the result is a usable path in each
// case.
const char* MusicResource(const MissionConfigData& config) {
  if (config.IsEventMission) return "CentinelasPrefabs/AudioClips/AudioSource_Bazooka";
  switch (config.skin_player) {
    case Skin::Ruso:
      return "CentinelasPrefabs/AudioClips/AudioSource_Bazooka";
    case Skin::ChineseGirl:
      return "CentinelasPrefabs/AudioClips/AudioSource_Sniper";
    case Skin::HackerGirl:
      return "CentinelasPrefabs/AudioClips/AudioSource_Hacker";
    default:
      return "CentinelasPrefabs/AudioClips/AudioSource_Assault";
  }
}

// The character's delayed assets, each counted only when it loads as a template.
enum class CharacterAsset { model, winpose, menu };
// Yields null both for a null character and for an asset that does not load as a template.
// InstantiatePlayer relies on this to pass unset character slots straight in and test only the
// result.
std::shared_ptr<engine::Template> TemplateOf(const DataCharacter* c, CharacterAsset which) {
  if (!c) return nullptr;
  switch (which) {
    case CharacterAsset::model:
      return c->character_prefab_delayed.LoadAsset<engine::Template>();
    case CharacterAsset::winpose:
      return c->winpose_prefab_delayed.LoadAsset<engine::Template>();
    case CharacterAsset::menu:
      return c->formenus_prefab_delayed.LoadAsset<engine::Template>();
  }
  return nullptr;
}

// Accepts a null template and one without a root, and answers null for both, so a failed resource
// load can be passed in directly. Callers check the returned object instead of the template.
engine::GameObject* Spawn(const std::shared_ptr<engine::Template>& tmpl) {
  return tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
}

// When the pool reference no longer resolves, the component simply keeps its present parent. The
// component itself must not be null.
void ParentUnder(engine::Component* c, const engine::Ref<engine::GameObject>& pool) {
  if (engine::GameObject* p = pool.get()) c->transform()->SetParent(p->transform(), true);
}

}  // namespace

// Sits outside the anonymous namespace, so other translation units can link to it. The result is a
// borrowed pointer to the slot LoadCartas holds and can be null when that slot was never filled;
// InstantiatePlayer guards for that.
const DataCharacter* CharacterOfSkin(MissionConfigData::list_skin_player skin) {
  using Skin = MissionConfigData::list_skin_player;
  switch (skin) {
    case Skin::Ruso:
      return LoadCartas::myselectCharacter_bazooka;
    case Skin::ChineseGirl:
      return LoadCartas::myselectCharacter_sniper;
    case Skin::HackerGirl:
      return LoadCartas::myselectCharacter_hacker;
    default:
      return LoadCartas::myselectCharacter_submachine;
  }
}

// Two conditions end the build early: no configuration at all, and a player cover point missing
// from the level cache. The steps depend on their order: the player precedes the vehicles and
// enemies that are linked to it, and Reparent follows the helicopter, whose seat it attaches.
void SceneController::PreCreateMission() {
  // cleanScene must precede resetMissionData: it finds the old helicopter and drone through the
  // references that resetMissionData then drops.
  cleanScene();
  resetMissionData();
  MissionTempData::resetValues();
  MissionTempData::MissionNameId = Centinelas::mission_load;
  // The reader never fills the configuration's mission_name, so a named mission always
  // reads its document again.
  {
    // An empty mission_load keeps the configuration already in memory if its mission_name is empty
    // too, which replays it without reading again. With no configuration loaded, load_mission runs
    // on whatever mission_name already holds.
    const auto& loaded = MLoadMission::missionconfigData;
    if (!loaded || Centinelas::mission_load != loaded->mission_name) {
      if (!Centinelas::mission_load.empty()) mission_name = Centinelas::mission_load;
      load_mission();
    }
  }
  // Holding a shared_ptr copy keeps this configuration alive for the whole build, even if the
  // static pointer is changed by one of the steps.
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  if (!config) {
    // Reached when load_mission found no document and nothing was loaded before. The old scene has
    // already been cleaned by now, so the controller is left with reset counters and no new
    // entities.
    engine::Debug::LogError(
        "PreCreateMission: no mission configuration is loaded; nothing is built");
    Centinelas::mission_load.clear();
    return;
  }
  // From here on mission_name is the document's own missionstring, not the requested name.
  // GatherCovers compares this value with the missions listed on each cover.
  mission_name = config->missionstring;
  if (config->IsFTUEMission) {
    // Played means that a save entry exists at all, while Beaten needs a stored count above zero.
    // Played also gates both loading reports, so a replay sends neither the start nor the end.
    MissionTempData::Played = SavedData::HasData(config->missionstring + "_nplayed");
    MissionTempData::Beaten = SavedData::LoadInt(config->missionstring + "_nplayed_OK", 0) > 0;
    if (!MissionTempData::Played)
      FTUEMetrics::AddMissionLoadingStart(config->mission_id,
                                          config->FTUEData().missionLoadingStart_step);
  }
  MissionTempData::EpisodioId = config->capitulo_id;
  {
    // The music object carries its own AudioController. If the template is missing or has no such
    // component, one already in the scene is used, and if that fails too the mission is built
    // without sound.
    engine::GameObject* music =
        Spawn(engine::Resources::Load<engine::Template>(MusicResource(*config)));
    AudioController* audio = music ? music->GetComponent<AudioController>() : nullptr;
    if (!audio) audio = engine::FindObjectOfType<AudioController>();
    myaudiocontroller = audio;
    if (audio) {
      audio->StartMusic();
      if (!config->initialAudio.empty())
        if (auto clip =
                engine::Resources::Load<engine::AudioClip>(kVoicesFolder + config->initialAudio))
          audio->PlayAudio(clip, 0.6f, 3.5f);
    }
  }
  // The recommended and the actual level must both be known before create_enemies, which turns
  // their difference into the difficulty factor. Hard mode replaces the recommendation with the
  // one derived from CombatLevelPro.
  CombatLevelRecommended = Centinelas::finalCombatLevelRequired(config->RecommendedCL);
  tuCombatLevel = LoadCartas::ActualLevelCombat();
  if (MissionTempData::isModeHard)
    CombatLevelRecommended = Centinelas::finalCombatLevelRequired(config->CombatLevelPro);
  // The request is consumed here, so a later build without a new request does not see this name as
  // pending.
  Centinelas::mission_load.clear();
  // The pool is made inactive before any entity is put under it, so entities moved there wait
  // inactive until something takes them out or activates the pool.
  engine::GameObject* pool = engine::GameObject::Create("poolEnemies");
  pool->SetActive(false);
  poolEnemies = pool;
  estadoescena = config->isInitialDetectado ? EstadosEscena::detectado : EstadosEscena::normal;
  // The slots have to be filled before InstantiatePlayer reads them through CharacterOfSkin. Only
  // the submachine slot is tested, and an empty one triggers the refresh for characters, then
  // likewise for weapons.
  if (!LoadCartas::myselectCharacter_submachine) LoadCartas::UpdateActualCharacterDatabyMode();
  if (!LoadCartas::myselectWeapon_submachine) LoadCartas::UpdateActualWeaponsDatabyMode();
  applySupportMissionModifications();
  // False means only that the level cache lacks the named cover point. A character model that
  // fails to load still returns true, and the build goes on with enemies and objectives but no
  // player.
  if (!InstantiatePlayer()) return;
  // The drone is linked to the player in both directions, so it is created after the player. Here
  // the vehicles are only placed; they are started further down, once everything that rides them
  // has been attached.
  loadDronePath();
  loadHelicopterPath();
  ApplyMejorasEquipo();
  MissionTempData::factorHard = config->factor_hard;
  create_enemies();
  create_civiles();
  create_spawners();
  // This and the difficulty factor exclude each other. With 30 recommended, a player at 24 gets a
  // factor of 6 / 15 = 0.4 and skips this call; a player at 30 gets a factor of 0 and this call
  // runs. It needs the enemies to exist already.
  if (tuCombatLevel >= CombatLevelRecommended) applyTorpeModifications();
  // Aliasing shared_ptr: it points at the map inside the configuration but shares ownership of the
  // whole configuration. The table therefore stays valid if another mission's configuration is
  // loaded later, and no copy is made.
  enemiesDiedToNextTurno_enOleadaActual = std::shared_ptr<std::map<int, std::vector<int>>>(
      config, &config->enemiesDiedToNextTurno_enOleadaActual);
  GatherCovers();
  LogWavesWithoutThresholds(*config);
  if (Nadir_LookupFilter* filter = mymegafilter.get())
    filter->DepthProfundidad = config->DepthProfundidad;
  // Must follow loadHelicopterPath, which gives the helicopter's seat its ObjetoPadre; Reparent
  // attaches only the spawn points that have one. It must also precede the vehicle starts below,
  // so that riders are attached before their carrier moves.
  Reparent();
  loadRailPath();
  loadJeepPath();
  if (HelicopterController* heli = helicopterController.get()) heli->ActivarHelicoptero();
  if (dronPlayerController* drone = _dronePlayerController.get()) drone->ActivarDrone();
  loadObjetives();
  // The first wave refresh is called by name after 0.2 seconds, so the rest of this method
  // finishes before it. Renaming the method means changing this string as well.
  Invoke("UpdateEnemiesAndCoversFromOleada", 0.2f);
  if (config->IsMissionTournament) SetupTournamentTimer();
  if (uiinicial) UpdateCanvasMission();
  BuildTitlePanel();
  if (config->IsFTUEMission && !MissionTempData::Played)
    FTUEMetrics::AddMissionLoadingEnd(config->mission_id,
                                      config->FTUEData().missionLoadingEnd_step);
}

// Diagnostic only: it changes no state. Turns are numbered from 0, so a wave's turn count is its
// highest TurnoEnOleada plus one, and it needs one threshold less than that, since the first turn
// opens without one.
void SceneController::LogWavesWithoutThresholds(const MissionConfigData& config) const {
  std::map<int, int> turns;  // wave -> number of turns of its soldiers
  for (const auto& ref : map_enemies)
    if (const EnemyController* e = ref.get())
      turns[e->OleadaAsignada] = std::max(turns[e->OleadaAsignada], e->TurnoEnOleada + 1);
  const auto& table = config.enemiesDiedToNextTurno_enOleadaActual;
  for (const auto& [wave, count] : turns) {
    // A wave with a single turn has nothing to open later and needs no thresholds.
    if (count < 2) continue;
    auto it = table.find(wave);
    // A wave without an entry of its own falls back to the entry of wave 0. If that is missing
    // too, the number of thresholds counts as zero.
    if (it == table.end()) it = table.find(0);
    const size_t have = it == table.end() ? 0 : it->second.size();
    // Example: soldiers in turns 0, 1 and 2 give a count of 3. Two thresholds pass, as 2 + 1 >= 3,
    // while one threshold gives 2 >= 3, which fails and leads to the warning.
    if (have + 1 >= static_cast<size_t>(count)) continue;
    engine::Debug::LogWarning("PreCreateMission: wave " + std::to_string(wave) + " of '" +
                              config.missionstring + "' has " + std::to_string(count) +
                              " turns but " + std::to_string(have) +
                              " turn thresholds; its later turns open only when forced");
  }
}

// The character is settled in three layers, each overriding the one before: the slot for the
// mission's skin, then the character picked for the mission, then the id forced by the document.
// Requires a loaded configuration, which it dereferences without a test.
bool SceneController::InstantiatePlayer() {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  // The model, win pose and menu model of the character.
  const DataCharacter* selected = CharacterOfSkin(config.skin_player);
  auto model = TemplateOf(selected, CharacterAsset::model);
  auto win = TemplateOf(selected, CharacterAsset::winpose);
  std::shared_ptr<engine::Template> menu;
  // The menu model is used only together with a win pose, so it is not loaded when there is none.
  if (win) menu = TemplateOf(selected, CharacterAsset::menu);
  int characterId = selected ? selected->id : 0;
  if (const DataCharacter* chosen = MLoadMission::SelectedCharacter) {
    model = TemplateOf(chosen, CharacterAsset::model);
    // Win pose and menu model change as a pair, and only if the picked character has a win pose of
    // its own. Otherwise both stay those of the skin's character, while the body model is already
    // the picked one.
    if (auto chosenWin = TemplateOf(chosen, CharacterAsset::winpose)) {
      win = chosenWin;
      menu = TemplateOf(chosen, CharacterAsset::menu);
    }
    characterId = chosen->id;
  }
  // An id of zero or less means that nothing is forced. A matching entry replaces the three
  // templates together, including with null for an asset that does not load.
  if (config.id_player_forced > 0) {
    if (const DataCharacters* all = LoadCartas::mycharacters()) {
      for (const DataCharacter& c : all->characterslist) {
        if (c.id != config.id_player_forced) continue;
        model = TemplateOf(&c, CharacterAsset::model);
        win = TemplateOf(&c, CharacterAsset::winpose);
        menu = TemplateOf(&c, CharacterAsset::menu);
        break;
      }
    }
    characterId = config.id_player_forced;
  }

  // The first cover point: with the level cache a name it lacks stops the build.
  SpawnPlayerValues* spawn = nullptr;
  // The lookup is strict with a level cache and lenient without one: a scene search that finds
  // nothing leaves spawn null, and the player is then built without an initial cover point.
  if (LevelCache* cache = Cache.get()) {
    spawn = cache->Spawn<SpawnPlayerValues>(config.SpawnPlayer);
    if (!spawn) {
      engine::Debug::LogError("PreCreateMission: no player cover point '" + config.SpawnPlayer +
                              "' in the level cache; the mission is built without a player");
      return false;
    }
  } else {
    engine::GameObject* found =
        engine::GameObject::Find(std::string(LevelCache::kSpawnsRoot) + "/" + config.SpawnPlayer);
    engine::GameObject* point = nullptr;
    BuscaObjetoEmparentado(found, config.SpawnPlayer, point);
    if (point) spawn = point->GetComponent<SpawnPlayerValues>();
  }

  // Result poses for installs before the two build gates.
  if (!Centinelas::isUserWithABTest_build89() && !Centinelas::isUser_build90orgreater()) {
    // The pose is hidden as soon as it is created and kept in winpose for the end of the mission.
    // A template that did not load leaves winpose untouched.
    if (engine::GameObject* pose = Spawn(win)) {
      pose->SetActive(false);
      winpose = pose;
    }
    if (menu) {
      if (engine::GameObject* loser =
              Spawn(engine::Resources::Load<engine::Template>(kLoserPose))) {
        // The character's menu model becomes a child of the generic loser pose, so one reference,
        // loserpose, covers both objects. Each is deactivated on its own, so activating the parent
        // does not show the model by itself.
        if (engine::GameObject* m = Spawn(menu)) {
          m->transform()->SetParent(loser->transform(), false);
          m->SetActive(false);
        }
        loser->SetActive(false);
        loserpose = loser;
      }
    }
  }

  engine::GameObject* body = Spawn(model);
  PlayerControl* player = body ? body->GetComponent<PlayerControl>() : nullptr;
  // Assigned before the null test, so a failed creation also clears the reference to the previous
  // build's player. Later steps read myplayercontrol and each copes with null.
  myplayercontrol = player;
  if (!player) return true;
  player->myscenecontroller = this;
  player->characterPlayerID = characterId;
  player->mydatacharacter = selected;
  player->SetMode(static_cast<int>(config.mode_player));
  player->defaultOffsetPlayerZ = config.defaultOffsetPlayerZ;
  player->defaultOffsetPlayerY = config.defaultOffsetPlayerY;
  player->defaultOffsetPlayerX = config.defaultOffsetPlayerX;
  player->ZoomCam = config.FoV;
  player->FollowCamMultiplier = config.FollowCamMultiplier;
  player->multiplierDesplzamientoMission = config.factor_desplaz_zoom;
  if (spawn) player->SetInitialSpawn(spawn);
  // Comes last because the mode, offsets, camera values and initial cover point have to be in
  // place when the character starts.
  player->StartCharacter();
  return true;
}

// Destroys the objects but mostly leaves the lists holding their references; create_enemies and
// create_civiles clear those lists later in the build. References that no longer resolve are
// passed over, so it can run on a controller that has built nothing.
void SceneController::cleanScene() {
  if (HelicopterController* heli = helicopterController.get()) engine::Destroy(heli->gameObject());
  if (dronPlayerController* drone = _dronePlayerController.get())
    engine::Destroy(drone->gameObject());
  // The scene search runs only while the list is empty. Afterwards the stored references are used,
  // which still reach the systems that loadJeepPath has deactivated, and the order stays fixed for
  // JeepPlayerSystem, which is an index into this list.
  if (_vehiclePlayerPathSystems.empty())
    for (VehiclePlayerPathSystem* v : engine::FindObjectsOfType<VehiclePlayerPathSystem>())
      _vehiclePlayerPathSystems.emplace_back(v);
  for (auto& ref : _vehiclePlayerPathSystems)
    if (VehiclePlayerPathSystem* v = ref.get(); v && v->enabled()) v->HardStop();
  // Generic because each list holds a different component type. It destroys the component's whole
  // game object, not just the component.
  auto destroyObjects = [](auto& list) {
    for (auto& ref : list)
      if (auto* c = ref.get()) engine::Destroy(c->gameObject());
  };
  destroyObjects(map_civilians);
  destroyObjects(map_enemies);
  destroyObjects(map_mechs);
  destroyObjects(map_drones);
  destroyObjects(map_mutants);
  destroyObjects(jeeps);
  // Only the custom enemies of the last build go: the level's own stay on its list.
  std::erase_if(map_custom_enemies, [this](const engine::Ref<CustomEnemy>& ref) {
    // Matches by the object that each reference resolves to, so the erase has to happen before the
    // loop below destroys those objects and the list of built ones is emptied.
    return std::any_of(builtCustomEnemies_.begin(), builtCustomEnemies_.end(),
                       [&ref](const auto& built) { return built.get() == ref.get(); });
  });
  for (auto& ref : builtCustomEnemies_)
    if (CustomEnemy* c = ref.get()) engine::Destroy(c);
  builtCustomEnemies_.clear();
  cleanSupportAllies();
  // Searches the scene instead of using myplayercontrol, so a player that the controller no longer
  // refers to is removed as well.
  for (PlayerControl* p : engine::FindObjectsOfType<PlayerControl>(true))
    engine::Destroy(p->gameObject());
}

void SceneController::resetMissionData() {
  id_oleada_actual = 0;
  turnoEnOleadaActual = 0;
  total_oleadas = 0;
  total_turnos_enOleadaActual = 0;
  total_enemigos_enOleadaActual = 0;
  total_bosses_mision = 0;
  countedBosses_.clear();
  total_enemigos_mision = 0;
  total_mechs_mision = 0;
  total_drones_mision = 0;
  EnemiesDiedCounter_enTurno = 0;
  EnemiesDiedCounter_enOleadaActual = 0;
  EnemiesDiedCounter_enMisionActual = 0;
  BossesDiedCounter_enMisionActual = 0;
  isShowCanvas = false;
  isfinalmision = false;
  // Dropping both references matters because a new mission may have no helicopter or drone.
  // PreCreateMission would otherwise go by the old reference when it starts the vehicles.
  helicopterController.reset();
  _dronePlayerController.reset();
  // This counter starts at 1, whereas id_oleada_actual above starts at 0.
  MissionTempData::CurrentWaveInMission = 1;
}

// Tries the campaign document first and then the secondary path built from the mission and scene
// names. If both fail it only warns: a configuration loaded earlier stays in force and
// PreCreateMission builds that one.
void SceneController::load_mission() {
  // A secondary mission has no campaign document: that path is passed over without an error.
  if (MLoadMission::HasMissionDocument(MLoadMission::kMissionsFolder + mission_name) &&
      MLoadMission::carga_mission(mission_name, 0))
    return;
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  // Without an active scene the path is built with an empty scene name.
  const std::string secondary = MLoadMission::build_secondary_missions_path(
      mission_name, scene ? scene->name() : std::string(), Centinelas::SCENES);
  if (MLoadMission::carga_mission(secondary)) return;
  engine::Debug::LogWarning("load_mission: mission '" + mission_name + "' read from neither '" +
                            MLoadMission::kMissionsFolder + mission_name + "' nor '" + secondary +
                            "'; the loaded configuration stays");
}

namespace {
// Owns the raw pointers that the view refers to. The view holds only the addresses of the names
// and of this vector, so this struct and the name list must outlive it; callers keep both in scope
// while they build.
struct ReparentedLists {
  std::vector<engine::GameObject*> objects;
  EnemyBuilders::Reparented view(const std::vector<std::string>& names) const {
    return {&names, &objects};
  }
};
// A reference that no longer resolves is kept as a null entry. Skipping it would shift the later
// objects away from their names, since the two lists are matched by position.
ReparentedLists Objects(const std::vector<engine::Ref<engine::GameObject>>& refs) {
  ReparentedLists out;
  out.objects.reserve(refs.size());
  for (const auto& r : refs) out.objects.push_back(r.get());
  return out;
}
}  // namespace

void SceneController::create_enemies() {
  const std::shared_ptr<MissionConfigData> config = MLoadMission::missionconfigData;
  const int gap = CombatLevelRecommended - tuCombatLevel;
  // The factor grows by 1/15 per missing combat level and is not capped here: a gap of 3 gives 0.2
  // and a gap of 30 gives 2. Being level with or above the recommendation gives 0.
  difficultyFactor = gap >= 1 ? static_cast<float>(gap) / 15.0f : 0.0f;
  // A difficulty that is already set is kept. Tournament and event missions do not take theirs
  // from the chapter list.
  if (!MissionTempData::Difficulty && config && !config->IsMissionTournament &&
      !config->IsEventMission) {
    auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
    // Chapters are numbered from 1 and the list from 0, so chapter 3 reads entry 2. Chapter 0
    // gives -1 and ends in the warning, as does a number beyond the list.
    const int index = config->capitulo_id - 1;
    if (chapters && index >= 0 && index < static_cast<int>(chapters->chapterslist.size())) {
      MissionTempData::Difficulty = engine::Resources::Load<TournamentOpponentDifficultyLevel>(
          chapters->chapterslist[static_cast<size_t>(index)].Difficulty);
    } else {
      engine::Debug::LogWarning(
          "create_enemies: no chapter " + std::to_string(config->capitulo_id) + " in " +
          DataChapters::kResourcePath + "; the mission has no chapter difficulty");
    }
  }
  total_enemigos_mision = 0;
  // Only the references are dropped here; cleanScene handled the objects earlier.
  // map_custom_enemies is left out on purpose of the clearing, because it also holds the level's
  // own custom enemies.
  map_spawnables.clear();
  map_enemies.clear();
  map_mechs.clear();
  map_drones.clear();
  map_mutants.clear();
  map_spiders.clear();
  jeep_paths.clear();
  jeeps.clear();
  // A build on a controller that built before starts the enemy list over too.
  total_enemies.clear();
  spawned_enOleadaActual.clear();
  map_enemies.reserve(MLoadMission::enemiesData.size());
  total_enemies.reserve(MLoadMission::enemiesData.size() + MLoadMission::MechsData.size() +
                        MLoadMission::DronesData.size() + MLoadMission::SpidersData.size() +
                        MLoadMission::mutantsData.size() + MLoadMission::CustomEnemiesData.size() +
                        MLoadMission::civilesData.size());

  const LevelCache* cache = Cache.get();
  const ReparentedLists lists = Objects(objetos_emparentados_obj);
  const auto reparented = lists.view(objetos_emparentados_string);
  PlayerControl* player = myplayercontrol.get();
  // Passes the addresses of the controller's own lists, so the enemy builders work directly on
  // jeep_paths and jeeps. Both were emptied above.
  const VehicleBuilders::JeepLists vehicles{&jeep_paths, &jeeps};
  for (const SpawnableData& d : MLoadMission::FakeData)
    map_spawnables.emplace_back(DataUtils::CreateSpawnableFromData<SpawnableElement>(d));
  const bool tournament = config && config->IsMissionTournament;
  // In a tournament a boss is built from the opponent's chosen character and weapon instead of
  // from the record alone. Ordinary soldiers use the same builder in both kinds of mission.
  for (const EnemyData& d : MLoadMission::enemiesData) {
    EnemyController* e = tournament && d.isBoss
                             ? EnemyBuilders::CreateTournamentBossFromData(
                                   d, TournamentMissionTempData::opponentData.selected_character,
                                   TournamentMissionTempData::opponentData.selected_weapon,
                                   vehicles, reparented, cache)
                             : EnemyBuilders::CreateEnemyFromData(d, vehicles, reparented, cache);
    if (!e) continue;
    // The strength changes are applied before PreStart, so PreStart already sees the adjusted
    // values. Tournament rules replace the campaign factor; the two are not combined.
    if (tournament)
      applyTournamentModifications(e, d);
    else
      applyCampaignDifficultyModifications(e, difficultyFactor);
    map_enemies.emplace_back(e);
    e->PreStart();
    ParentUnder(e, poolEnemies);
    e->myscenecontroller = this;
    if (player) e->myplayercontrol = player;
    // A soldier that activates only on detection stays out of total_enemies and of the mission
    // total, yet it is in map_enemies like the others.
    if (!e->ActivateOnlyOnSceneDetected) {
      total_enemies.emplace_back(e);
      ++total_enemigos_mision;
    }
  }
  // Every special enemy is wired to this controller and the player, counted in its kind
  // and in the mission; all but the mechs go under the enemy pool.
  const auto addSpecial = [&](auto* m, auto& list, int& kindCount, bool pooled) {
    // Takes the counter by reference, so one lambda serves the different kinds. The player link is
    // set by each caller beforehand, because the member is named myplayercontroller on some types
    // and myplayercontrol on mutants.
    applyCampaignDifficultyModifications(m, difficultyFactor);
    list.emplace_back(m);
    m->myscenecontroller = this;
    if (pooled) ParentUnder(m, poolEnemies);
    ++kindCount;
    ++total_enemigos_mision;
    total_enemies.emplace_back(m);
  };
  for (const MechData& d : MLoadMission::MechsData)
    if (MechController* m = SpecialEnemyBuilders::CreateMechFromData(d, reparented, cache)) {
      m->myplayercontroller = player;
      addSpecial(m, map_mechs, total_mechs_mision, false);
    }
  for (const DroneData& d : MLoadMission::DronesData)
    if (dronController* m = SpecialEnemyBuilders::CreateDroneFromData(d, reparented, cache)) {
      m->myplayercontroller = player;
      addSpecial(m, map_drones, total_drones_mision, true);
    }
  for (const SpiderData& d : MLoadMission::SpidersData)
    if (SpiderController* m = SpecialEnemyBuilders::CreateSpiderFromData(d, cache)) {
      m->myplayercontroller = player;
      // A spider stands at its spawn point from the start; its activation wakes it there.
      addSpecial(m, map_spiders, total_spider_mission, false);
    }
  for (const MutantData& d : MLoadMission::mutantsData)
    if (MutantController* m = SpecialEnemyBuilders::CreateMutantFromData(d, reparented, cache)) {
      m->myplayercontrol = player;
      addSpecial(m, map_mutants, total_mutants_mision, true);
    }
  // Custom enemies go through their own loop instead of addSpecial: they get no controller or
  // player link here and have no counter per kind. They are recorded twice, so that cleanScene can
  // tell them from the level's own.
  for (const CustomEnemyData& d : MLoadMission::CustomEnemiesData) {
    CustomEnemy* c = SpecialEnemyBuilders::CreateCustomEnemyFromData(d, reparented, cache);
    if (!c) continue;
    map_custom_enemies.emplace_back(c);
    builtCustomEnemies_.emplace_back(c);
    ParentUnder(c, poolEnemies);
    applyCampaignDifficultyModifications(c, difficultyFactor);
    ++total_enemigos_mision;
    total_enemies.emplace_back(c);
  }
}

// Runs after create_enemies, which clears total_enemies; in the reverse order the hostile
// civilians added here would be lost.
void SceneController::create_civiles() {
  map_civilians.clear();
  const LevelCache* cache = Cache.get();
  const ReparentedLists lists = Objects(objetos_emparentados_obj);
  const auto reparented = lists.view(objetos_emparentados_string);
  for (const CivilData& d : MLoadMission::civilesData) {
    engine::GameObject* go = EnemyBuilders::InstantiateTemplate(
        EnemyBuilders::kCiviliansFolder + d.prefab_name,
        EnemyBuilders::EntityName("civilian", d.Id, d.oleada_asignada, d.turno_en_oleada));
    civilianController* c = go ? go->GetComponent<civilianController>() : nullptr;
    // A missing template or one without a civilianController skips this civilian, and the rest are
    // still built.
    if (!c) continue;
    auto assign = [](std::vector<engine::Ref<engine::Transform>>& out,
                     const std::vector<engine::Transform*>& points) {
      // Replaces the target's contents and converts each raw pointer into an engine reference.
      out.assign(points.begin(), points.end());
    };
    assign(c->InitialPath, EnemyBuilders::PathFromNames(d.inital_Path, reparented, cache));
    assign(c->CaminoDeFuga01, EnemyBuilders::PathFromNames(d.CaminoFuga, reparented, cache));
    EnemyBuilders::SetNotInSceneData(c, d);
    map_civilians.emplace_back(c);
    ParentUnder(c, poolEnemies);
    // Only a civilian marked as an enemy joins the enemy list. The flag is read after
    // SetNotInSceneData has applied the record.
    if (c->IsEnemy) total_enemies.emplace_back(c);
  }
}

namespace {
// Shared by the spawner record types: each needs a Name field, and the setter fits the matching
// record. Spawners are looked up in the scene and not created, so a record whose name matches no
// Spawner is skipped.
template <class Record, class Setter>
void SpawnersOf(const std::vector<Record>& records, Setter setter,
                std::vector<engine::Ref<Spawner>>& out) {
  for (const Record& d : records) {
    engine::GameObject* go = engine::GameObject::Find(d.Name);
    Spawner* s = go ? go->GetComponent<Spawner>() : nullptr;
    if (!s) continue;
    // The record must be applied before Initialize, which then starts from the mission's values.
    setter(s, d);
    s->Initialize();
    out.emplace_back(s);
  }
}
}  // namespace

// The kinds share one list, which is cleared once here, because SpawnersOf only appends to it.
void SceneController::create_spawners() {
  map_spawners.clear();
  SpawnersOf(MLoadMission::EnemySpawnersData, &EnemyBuilders::SetEnemySpawnerData, map_spawners);
  SpawnersOf(MLoadMission::MechSpawnersData, &EnemyBuilders::SetMechSpawnerData, map_spawners);
  SpawnersOf(MLoadMission::DroneSpawnersData, &EnemyBuilders::SetDroneSpawnerData, map_spawners);
  SpawnersOf(MLoadMission::MutantSpawnersData, &EnemyBuilders::SetMutantSpawnerData, map_spawners);
  SpawnersOf(MLoadMission::SpiderSpawnersData, &EnemyBuilders::SetSpiderSpawnerData, map_spawners);
  SpawnersOf(MLoadMission::CivilSpawnersData, &EnemyBuilders::SetCivilSpawnerData, map_spawners);
}

// With the level cache only covers that name this mission are kept; without it every cover found
// in the scene is taken, whatever its missions.
void SceneController::GatherCovers() {
  map_coberturas.clear();
  if (LevelCache* cache = Cache.get()) {
    for (const auto& ref : cache->LevelCovers) {
      auto* cover = LevelCache::As<CoberturaEnemy>(ref);
      if (!cover) continue;
      const auto& missions = cover->mission_asociada;
      if (std::find(missions.begin(), missions.end(), mission_name) != missions.end())
        map_coberturas.emplace_back(cover);
    }
    return;
  }
  for (CoberturaEnemy* cover : engine::FindObjectsOfType<CoberturaEnemy>())
    map_coberturas.emplace_back(cover);
}

// Adds to both lists together, so that entry i of the names belongs to entry i of the objects.
// Registering the same object twice has no effect. The object must not be null, since its name is
// read.
void SceneController::RegisterEmparentado(engine::GameObject* go) {
  for (const auto& r : objetos_emparentados_obj)
    if (r.get() == go) return;
  objetos_emparentados_obj.emplace_back(go);
  objetos_emparentados_string.push_back(go->name());
}

// Both branches attach first and measure afterwards. CalculaPosPadreInitial runs in a second loop
// so that each carried spawn point is measured only after all of them have been attached. The
// branch without a cache also registers the moved objects by name.
void SceneController::Reparent() {
  if (LevelCache* cache = Cache.get()) {
    for (const auto& ref : cache->LevelFollowParent)
      if (auto* f = LevelCache::As<FollowPArent>(ref)) f->EnparentarNow();
    std::vector<SpawnPlayerValues*> carried;
    for (const auto& ref : cache->LevelSpawns)
      if (auto* s = LevelCache::As<SpawnPlayerValues>(ref); s && s->ObjetoPadre)
        carried.push_back(s);
    for (SpawnPlayerValues* s : carried) s->Emparentar();
    for (SpawnPlayerValues* s : carried) s->CalculaPosPadreInitial();
    return;
  }
  for (FollowPArent* f : engine::FindObjectsOfType<FollowPArent>()) {
    f->EnparentarNow();
    RegisterEmparentado(f->gameObject());
  }
  std::vector<SpawnPlayerValues*> carried;
  for (SpawnPlayerValues* s : engine::FindObjectsOfType<SpawnPlayerValues>())
    if (s->ObjetoPadre) carried.push_back(s);
  for (SpawnPlayerValues* s : carried) {
    s->Emparentar();
    RegisterEmparentado(s->gameObject());
  }
  for (SpawnPlayerValues* s : carried) s->CalculaPosPadreInitial();
}

// Must run after InstantiatePlayer and the loading of the configuration. Without a HUD the clock
// values are still set and only the display is skipped.
void SceneController::SetupTournamentTimer() {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  InGameHUD* hud = Hud.get();
  if (hud) {
    if (auto* g = hud->ObjetivesPanelCanvasGroup.get()) g->alpha = 0;
    if (auto* g = hud->ProgresoPanelCanvasGroup.get()) g->alpha = 1;
    if (auto* t = hud->ProgresoText.get()) t->text = "0%";
  }
  auto build = [hud](int points, int crowns) {
    if (hud) hud->BuildTournamentProgressBar(points, crowns);
  };
  // The lower the opponent type, the more time and the fewer crowns. With an initial time of 60,
  // type 2 starts at 60, type 1 at 65 and type 0 at 70, and the maximum is raised by the same
  // amount. Another type leaves the clock values as they were.
  switch (TournamentMissionTempData::OpponentType) {
    case 2:
      build(10, 3);
      TimeAttack_time = config.initialTimeAttack;
      TIME_ATTACK_MAX = config.max_timeattack_time;
      break;
    case 1:
      build(10, 2);
      TimeAttack_time = config.initialTimeAttack + 5;
      TIME_ATTACK_MAX = config.max_timeattack_time + 5;
      break;
    case 0:
      build(10, 1);
      TimeAttack_time = config.initialTimeAttack + 10;
      TIME_ATTACK_MAX = config.max_timeattack_time + 10;
      break;
    default:
      break;
  }
  // Done after the switch, because the text shows the TimeAttack_time that was just chosen.
  if (hud) {
    if (auto* clock = hud->TimeAttackObj.get()) clock->SetActive(true);
    if (auto* t = hud->txt_TimeAttack.get()) t->text = formatTimeAttack(TimeAttack_time);
  }
}

void SceneController::BuildTitlePanel() {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  InGameHUD* hud = Hud.get();
  if (!hud) return;
  engine::GameObject* panel = hud->PanelTitle_obj.get();
  engine::Text* text = hud->PanelTitle_text.get();
  if (!Centinelas::MODE_DIOS && panel && text && !config.IsEventMission &&
      !config.IsMissionTournament) {
    const std::string chapter = std::to_string(config.capitulo_id);
    // Chapter 3, mission 12 reads "Chapter 3 - 12" in English. A final boss mission drops the
    // mission number and puts the chapter word in capitals: "CHAPTER 3 FINAL BOSS".
    const std::string label = config.isFinalBossMission
                                  ? engine::ToUpperCase(LoadLanguage::gettext("Chapter")) + " " +
                                        chapter + " " + LoadLanguage::gettext("FINAL BOSS")
                                  : LoadLanguage::gettext("Chapter") + " " + chapter + " - " +
                                        std::to_string(config.mission_id);
    text->text = "<size=25>" + label + "</size>\n" + LoadLanguage::gettext(config.mission_title);
    text->color = config.mission_title_is_color_white ? engine::Color(1, 1, 1, 0.65f)
                                                      : engine::Color(0, 0, 0, 0.65f);
    panel->SetActive(true);
  }
  // Checked last so that it overrides the activation above: with time almost stopped the panel is
  // hidden, even if it was already visible before this call.
  if (Centinelas::TIMESCALE_GLOBAL <= 0.1f && panel) panel->SetActive(false);
}

std::vector<engine::Transform*> SceneController::CreatePathFromNames(
    const std::vector<std::string>& p) const {
  return DataUtils::CreateEnemyPathFromNames(p, Cache.get());
}

std::vector<CoberturaEnemy*> SceneController::FindCoversFromNames(
    const std::vector<std::string>& p) const {
  return DataUtils::FindCovers<CoberturaEnemy>(p, Cache.get());
}

// An empty path means that the mission has no player drone. The stored reference is what makes
// PreCreateMission start the drone later.
void SceneController::loadDronePath() {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  if (config.dronePath.empty()) return;
  engine::GameObject* go = Spawn(engine::Resources::Load<engine::Template>(kPlayerDrone));
  dronPlayerController* drone = go ? go->GetComponent<dronPlayerController>() : nullptr;
  if (!drone) return;
  drone->dronePath = config.dronePath;
  drone->myscenecontroller = this;
  drone->Speed = config.dronePathSpeed;
  if (PlayerControl* player = myplayercontrol.get()) {
    drone->myplayercontrol = player;
    player->dronplayercontrol = drone;
  }
  _dronePlayerController = drone;
  // Placed only once the path, speed and links are set. It does not fly yet; ActivarDrone is
  // called after Reparent.
  drone->PosicionarDronePlayer();
}

// The helicopter needs a cover point for the player to ride on. The point comes from the level, by
// cache or by scene search, and is moved to one of the helicopter's places.
void SceneController::loadHelicopterPath() {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  if (config.HelicopterPath.empty()) return;
  engine::GameObject* go = Spawn(engine::Resources::Load<engine::Template>(kHelicopter));
  HelicopterController* heli = go ? go->GetComponent<HelicopterController>() : nullptr;
  if (!heli) return;
  heli->pathName = config.HelicopterPath;
  heli->Speed = config.HelicopterSpeed;
  SpawnPlayerValues* seat = nullptr;
  if (LevelCache* cache = Cache.get()) {
    seat = cache->Spawn<SpawnPlayerValues>(config.HelicopterSpawn);
    if (!seat)
      engine::Debug::LogWarning("loadHelicopterPath: no cover point '" + config.HelicopterSpawn +
                                "' in the level cache; the helicopter carries no cover point");
  } else {
    engine::GameObject* found = engine::GameObject::Find(std::string(LevelCache::kSpawnsRoot) +
                                                         "/" + config.HelicopterSpawn);
    engine::GameObject* point = nullptr;
    BuscaObjetoEmparentado(found, config.HelicopterSpawn, point);
    if (point) seat = point->GetComponent<SpawnPlayerValues>();
  }
  if (!seat) return;
  // This link is what marks the seat as carried: Reparent later picks it up through ObjetoPadre
  // and attaches it.
  seat->ObjetoPadre = heli->transform();
  heli->myspawnplayer = seat;
  heli->PosicionarHelicoptero();
  const int index = config.HelicopterPos;
  // With four places the valid positions are 0 to 3. An index outside the range, or a place that
  // no longer resolves, leaves the seat where the level put it.
  if (index >= 0 && index < static_cast<int>(heli->spawnpos.size())) {
    if (engine::Transform* place = heli->spawnpos[static_cast<size_t>(index)].get())
      seat->transform()->SetPositionAndRotation(place->position(), place->rotation());
  } else {
    engine::Debug::LogWarning("loadHelicopterPath: the helicopter has no seat " +
                              std::to_string(index) + "; the cover point stays where it is");
  }
  helicopterController = heli;
}

// A JeepPlayerPath of 0 means no ride, and chosen stays null so the loop at the end hides each
// system. An index that matches no vehicle ends the same way, after a warning.
void SceneController::loadJeepPath() {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  VehiclePlayerPathSystem* chosen = nullptr;
  if (config.JeepPlayerPath != 0) {
    if (_vehiclePlayerPathSystems.empty()) return;
    const int index = config.JeepPlayerSystem;
    if (index >= 0 && index < static_cast<int>(_vehiclePlayerPathSystems.size()))
      chosen = _vehiclePlayerPathSystems[static_cast<size_t>(index)].get();
    if (!chosen) {
      engine::Debug::LogWarning("loadJeepPath: no player vehicle " + std::to_string(index) +
                                " among the " + std::to_string(_vehiclePlayerPathSystems.size()) +
                                " of the scene; no vehicle ride");
    } else {
      chosen->pointsPathIdActivo = config.JeepPlayerPath;
      chosen->counterTotal = config.JeepPlayerTime;
      chosen->isLoopingWay = config.JeepPlayerLoop;
      // The offset is never below the system's current countertime: with a countertime of 4, a
      // configured 2 becomes 4 and a configured 7 stays 7. Starting2 must come after these
      // settings.
      chosen->OffsetPathInitial = std::max(chosen->countertime, config.OffsetPathInitial);
      chosen->Starting2();
    }
  }
  // The other systems, or all of them without a ride, leave the scene.
  for (auto& ref : _vehiclePlayerPathSystems)
    if (VehiclePlayerPathSystem* v = ref.get(); v && v != chosen) v->gameObject()->SetActive(false);
}

// Uses the rail system found in the scene, if there is one. As with the jeep, the start offset
// cannot fall below countertime.
void SceneController::loadRailPath() {
  const MissionConfigData& config = *MLoadMission::missionconfigData;
  RailPathSystem* rail = engine::FindObjectOfType<RailPathSystem>();
  if (!rail) return;
  rail->OffsetPathInitial = std::max(rail->countertime, config.RailOffsetPathInitial);
  // Zero or a negative time keeps the duration already set on the rail system.
  if (config.RailPathTime > 0) rail->counterTotal = config.RailPathTime;
  rail->Starting2();
}
