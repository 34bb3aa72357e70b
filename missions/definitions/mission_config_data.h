#pragma once
// The configuration of one mission as its document gives it: identity and menu data, rewards,
// the in-mission set-up, support, objectives, turn thresholds and first-time-user steps. The
// entity and spawner records are kept by the mission reader beside it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "missions/definitions/ftue_mission_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/definitions/player_support_data.h"

class MissionConfigData {
 public:
  enum class list_modes_player : int {
    sniper = 0,
    bazooka = 1,
    submachinegun = 2,
    drone = 3,
    turret = 4,
    turretHelicopter = 5,
    boss = 6,
    jeep = 7,
  };
  enum class list_skin_player : int { American = 0, Ruso = 1, ChineseGirl = 2, HackerGirl = 3 };

  MissionConfigData() = default;
  MissionConfigData(MissionConfigData&&) = default;
  MissionConfigData& operator=(MissionConfigData&&) = default;

  // --- identity (set by the reader from the resource, not read from the document) ---
  std::string missionstring;      // the mission's id, used in save keys
  std::string mission_file_path;  // the resource path of the document
  std::string mission_name;       // never filled by the reader

  // --- identity and menu block ---
  int mission_id = 0;
  int capitulo_id = 0;  // chapter, from 1
  std::string mission_title;  // text key
  bool mission_title_is_color_white = false;
  std::string mission_description;  // text key
  std::string scene;
  std::string next_mission;  // a mission id, "menu" or "events"; empty when none
  std::string Previous_mission;
  bool forceMainFirstTime = false;
  std::string movie_finish;
  bool IsSecondaryMission = false;
  bool isFinalBossMission = false;
  bool IsMissionTournament = false;
  bool IsEventMission = false;
  bool IsMissionApoyo = false;
  bool isInitialDetectado = false;
  int RecommendedCL = 500;
  int CombatLevelPro = 500;
  int energyneeded = 1;
  list_modes_player mode_player = list_modes_player::sniper;
  list_skin_player skin_player = list_skin_player::American;
  int id_player_forced = 0;
  int id_weapon_forced = 0;  // 1 or more forces that weapon id
  int idtutorial = -1;
  float SaveTime = 0;
  std::string tip;  // text key

  // --- rewards ---
  float monedas = 0;
  float prob_gold = 0;
  float prob_energy = 0;
  float percentage_cards_potencialrewards = 0;
  std::vector<int> cards_potencialrewards;
  std::vector<int> cards_potencialrewards_hard;
  float percentage_cards_raras = 0;
  float percentage_cards_especiales = 0;
  std::vector<int> cards_forzadas_firsttime;
  std::vector<int> cards_forzadas_firsttime_count;
  std::vector<int> cards_forzadas_firsttime_pro;
  std::vector<int> cards_forzadas_firsttime_pro_count;

  // --- in-mission set-up ---
  float factor_hard = 1;
  float factor_desplaz_zoom = 1;
  std::string prefab_player_name;
  std::string SpawnPlayer;  // first player cover point
  float FoV = 0;
  std::string HelicopterPath;  // empty: no helicopter ride
  int HelicopterPos = 0;
  std::string HelicopterSpawn;
  float HelicopterSpeed = 0;
  std::string dronePath;  // under "dronePlayerPaths/"; empty: no drone ride
  float dronePathSpeed = 0;
  int JeepPlayerSystem = 0;
  int JeepPlayerPath = 0;  // 1-based path group, 0: no vehicle ride
  float JeepPlayerTime = 0;
  bool JeepPlayerLoop = false;
  float defaultOffsetPlayerZ = 0;
  float defaultOffsetPlayerY = 0;
  float defaultOffsetPlayerX = 0;
  float DepthProfundidad = 0;
  float FollowCamMultiplier = 1;
  float OffsetPathInitial = 0;
  float RailOffsetPathInitial = 0;
  float RailPathTime = 0;
  std::string initialAudio;  // voice clip under "CentinelasPrefabs/AudioClips/voices/"
  float initialTimeAttack = 0;
  float max_timeattack_time = 39;
  bool Zbuffer3person = true;
  bool Zbuffer1person = true;
  bool hasDisparoFinalAssault = false;

  // --- support, debug values of tournament missions ---
  PlayerSupportData supportData;
  int DebugPositionTournament = 0;
  int DebugTournamentOpponentToSimulate = 0;
  std::string DebugTournamentId;
  int DebugLevelCombat = 0;

  // --- objectives, turns, first-time-user steps ---
  MissionObjetiveList objetives;
  // Per wave: entry t is the number of kills in turn t that opens turn t + 1.
  std::map<int, std::vector<int>> enemiesDiedToNextTurno_enOleadaActual;
  bool IsFTUEMission = false;
  std::optional<FTUEMissionData> FTUEData_;  // only for a first-time mission

  // The first-time data, or a record of -1 steps when the mission has none.
  const FTUEMissionData& FTUEData() const;

  friend bool operator==(const MissionConfigData&, const MissionConfigData&) = default;
};
