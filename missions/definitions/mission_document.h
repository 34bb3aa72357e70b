#pragma once
// The mission document (XML) read into a configuration and its entity and spawner records, and
// written back. The format is described in content/README.md ("Mission documents").
//
// Reading is strict: an element that names no field, a number or boolean that does not parse
// (without locale), an unknown objective CheckerId, a wrong root or elements nested more than 64
// deep is an error that names the file and the element path
// ("mission/enemiesData/EnemyData[2]/Damage_Objetive"). Only the first-time-user block is
// softer: when it is incomplete the mission reads without it.
//
// Writing keeps texts exact: a carriage return is written as a character reference and a text
// of white space alone as a CDATA section, so that the reader gives back the same text.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "missions/definitions/enemy_data.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/spawner_data.h"
#include "missions/definitions/special_enemy_data.h"

namespace pugi {
class xml_node;
class xml_document;
}  // namespace pugi

class MissionDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The entity and spawner records of one mission.
struct MissionRecords {
  std::vector<EnemyData> enemiesData;
  std::vector<MechData> MechsData;
  std::vector<DroneData> DronesData;
  std::vector<CivilData> civilesData;
  std::vector<MutantData> mutantsData;
  std::vector<SpiderData> SpidersData;
  std::vector<SpawnableData> FakeData;
  std::vector<CustomEnemyData> CustomEnemiesData;
  std::vector<EnemySpawnerData> EnemySpawnersData;
  std::vector<MechSpawnerData> MechSpawnersData;
  std::vector<DroneSpawnerData> DroneSpawnersData;
  std::vector<MutantSpawnerData> MutantSpawnersData;
  std::vector<SpiderSpawnerData> SpiderSpawnersData;
  std::vector<CivilSpawnerData> CivilSpawnersData;
  friend bool operator==(const MissionRecords&, const MissionRecords&) = default;
};

class MissionDocument {
 public:
  enum class Part { Menu, Full };

  // Parses XML text into a document; throws MissionDocumentError naming `file` when it is not
  // XML or its root is not <mission>.
  static std::unique_ptr<pugi::xml_document> Parse(std::string_view text, std::string_view file);

  // Reads the blocks of `part` into `config` (Menu: identity, rewards and objectives; Full: all)
  // and, for Full, the records into `records`. Throws MissionDocumentError naming `file`.
  static void Read(const pugi::xml_document& doc, std::string_view file, Part part,
                   MissionConfigData& config, MissionRecords* records);

  // Single blocks, as the reader uses them.
  static void ReadObjetives(const pugi::xml_node& objetivos, std::string_view file,
                            MissionConfigData& config);
  static std::unique_ptr<BlackboardObjetive::ObjCondition> ReadCondition(
      const pugi::xml_node& node, std::string_view file);
  // Fills `config.FTUEData_` from a "ftuedata" node; false (and nothing stored) when a required
  // step is missing or a value does not parse, with the reason in `why`.
  static bool ReadFTUE(const pugi::xml_node& node, MissionConfigData& config, std::string* why);
  static void ReadDebugTournament(const pugi::xml_node& debug, std::string_view file,
                                  MissionConfigData& config);

  // The document text of a configuration and its records; values equal to their defaults are
  // left out. Reading it back gives an equal configuration and equal records.
  static std::string Write(const MissionConfigData& config, const MissionRecords& records);
};
