#pragma once
// The mission reader: reads mission documents (text resources "missions/" + id, secondary
// missions under "missions/Secondaries/Chapter{n}/{id}") into the current configuration and the
// entity and spawner record lists, and answers the campaign's mission lists.
//
// A load that fails (empty id, no such resource, a document that does not read) returns false,
// keeps the current configuration and records as they were, logs the reason and leaves it in
// LastError(), naming the mission id or the resource path.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "missions/definitions/enemy_data.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/spawner_data.h"
#include "missions/definitions/special_enemy_data.h"

class DataCharacter;
class DataWeapon;
struct MissionRecords;
struct DataChapters;

namespace pugi {
class xml_node;
class xml_document;
}  // namespace pugi

class MLoadMission {
 public:
  static constexpr const char* kMissionsFolder = "missions/";
  static constexpr const char* kHardSuffix = "_HARD";

  // The configuration of the loaded mission; null before the first read.
  inline static std::shared_ptr<MissionConfigData> missionconfigData;
  // The configuration that was current before the last successful read.
  inline static std::shared_ptr<MissionConfigData> Previous_missionconfigData;
  // Forced on the next mission; null for the player's own choice (not owned here).
  inline static DataCharacter* SelectedCharacter = nullptr;
  inline static DataWeapon* SelectedWeapon = nullptr;

  // The records of the loaded mission.
  inline static std::vector<EnemyData> enemiesData;
  inline static std::vector<MechData> MechsData;
  inline static std::vector<DroneData> DronesData;
  inline static std::vector<CivilData> civilesData;
  inline static std::vector<MutantData> mutantsData;
  inline static std::vector<SpiderData> SpidersData;
  inline static std::vector<SpawnableData> FakeData;
  inline static std::vector<CustomEnemyData> CustomEnemiesData;
  inline static std::vector<EnemySpawnerData> EnemySpawnersData;
  inline static std::vector<MechSpawnerData> MechSpawnersData;
  inline static std::vector<DroneSpawnerData> DroneSpawnersData;
  inline static std::vector<MutantSpawnerData> MutantSpawnersData;
  inline static std::vector<SpiderSpawnerData> SpiderSpawnersData;
  inline static std::vector<CivilSpawnerData> CivilSpawnersData;

  // The parsed document of the loaded mission; null before the first read.
  static const pugi::xml_document* xmlDoc();

  // Reads "missions/" + id; the difficulty mode does not change the path.
  static bool carga_mission(std::string_view indicemision, int mode_dificultad);
  // Reads a document by its full resource path; missionstring is the file name.
  static bool carga_mission(std::string_view missionPath);
  // Reads the document at config->mission_file_path into `config` and makes it current.
  static bool carga_mission(const std::shared_ptr<MissionConfigData>& config);
  // The menu part of the document at a full resource path, as a new record (empty when the
  // document is missing or does not read). The loaded mission stays as it is.
  static std::shared_ptr<MissionConfigData> carga_mission_formenu(std::string_view missionPath);

  // "missions/Secondaries/Chapter{n}/{mission}" with n the 1-based position of `scene` among
  // the mission scenes, or the mission id unchanged when the scene is not listed.
  static std::string build_secondary_missions_path(std::string_view mission,
                                                   std::string_view scene);
  static std::string build_secondary_missions_path(std::string_view mission,
                                                   std::string_view scene,
                                                   const std::vector<std::string>& scenes);
  // Whether a mission document exists at the full resource path `missionPath` (nothing logged).
  static bool HasMissionDocument(std::string_view missionPath);
  // The resource path of mission `id`'s document: the campaign's "missions/" + id when that
  // exists, else the first secondary-mission path of a mission scene that exists (chapter order);
  // empty when there is neither.
  static std::string FindMissionDocument(std::string_view id);
  // The mission scene names in chapter order (the global game state's scene list; the
  // campaign's own scenes until it is set).
  static const std::vector<std::string>& MissionScenes();
  static void SetMissionScenes(std::vector<std::string> scenes);

  // Single blocks of a document. Malformed blocks throw MissionDocumentError.
  static void fill_objetives(const pugi::xml_document& doc, MissionConfigData& config);
  static std::unique_ptr<BlackboardObjetive::ObjCondition> parseObjetive(
      const pugi::xml_node& node);
  // False, storing nothing, when a required step is missing or a value does not parse.
  static bool fill_ftue_data(const pugi::xml_node& node, MissionConfigData& config);
  static void fill_debug_tournamentdata(const pugi::xml_document& doc, MissionConfigData& config);

  // Campaign mission ids of "Data/chapters_list", chapters that are force-locked left out.
  static std::vector<std::string> GetListMissionsString();
  static std::vector<std::string> GetListMissionsString(const DataChapters& chapters);
  // The ids of chapter `chapterid` (from 1); empty for 0 or less or beyond the chapter count.
  static std::vector<std::string> GetListMissionsFromChapterString(int chapterid);
  static std::vector<std::string> GetListMissionsFromChapterString(const DataChapters& chapters,
                                                                   int chapterid);
  // "<size=70%>EP.{chapter} M.{mission}</size> {title}" from the mission's document; the id
  // itself when the document does not read.
  static std::string Get_Full_Name_Mission(std::string_view indicemision);
  // Weapon-card subtype of a player mode: sniper 1, bazooka 2, any other 0.
  static int cartaArma_subtipo(MissionConfigData::list_modes_player mode);

  // Why the last read failed; empty after a successful one.
  static const std::string& LastError();

  // Makes the records of `records` the current lists.
  static void SetRecords(MissionRecords records);
  static MissionRecords CurrentRecords();

  static void Reset();
};
