/*
 * Loads mission documents and publishes the outcome as the static current mission: configuration,
 * record lists and parsed document. The loading calls work out a resource path, read into fresh
 * objects and pass these to one commit step, so a failed read changes nothing but the error text.
 * Menu reads take a separate way and leave the current mission alone. The scene list, the parsed
 * document and the last error sit in a file-local state object, which the reset hook puts back to
 * its start values along with the static members of the class.
 */
#include "missions/definitions/m_load_mission.h"

#include <pugixml.hpp>

#include "core/load_language.h"
#include "core/text_format.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/mission_document.h"

namespace {

// The place in this list is the chapter number: "chapter3" at index 2 leads to the Chapter3 folder
// of the secondary missions.
const std::vector<std::string>& DefaultScenes() {
  static const std::vector<std::string> kScenes = {"chapter1", "chapter2", "chapter3",
                                                   "chapter4", "chapter5"};
  return kScenes;
}

// scenes starts as a copy of the defaults, so SetMissionScenes can replace it and Reset can bring
// it back.
struct State {
  std::unique_ptr<pugi::xml_document> doc;
  std::string lastError;
  std::vector<std::string> scenes = DefaultScenes();
};

// Built on first use, so it is ready even for a call made while other static objects are still
// being initialised.
State& S() {
  static State state;
  return state;
}

// Initialising this constant is what registers the hook; its value carries nothing.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { MLoadMission::Reset(); });
  return true;
}();

// The dot is looked for after the last slash, so a dot in a folder name does not count:
// "missions/v1.2/m05.xml" gives "m05", and "a.b.c" gives "a.b".
std::string FileName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// Returns false so that a caller can log, store the reason and leave in one statement. The message
// is logged before it is moved away.
bool Fail(std::string message) {
  engine::Debug::LogError("[MLoadMission:carga_mission] " + message);
  S().lastError = std::move(message);
  return false;
}

// Reads the document at `path` (Full part) into `config` and `records`. On failure returns
// false with the reason named after `what` (the id, or the path).
bool ReadInto(std::string_view path, std::string_view what, MissionConfigData& config,
              MissionRecords& records, std::unique_ptr<pugi::xml_document>& doc) {
  // Checked before Load, so a refused path gets its own reason instead of being reported as a
  // missing document.
  if (!engine::Resources::IsSafePath(path))
    return Fail("mission '" + std::string(what) + "': unusable resource path '" +
                std::string(path) + "'");
  auto text = engine::Resources::Load<engine::TextAsset>(path);
  if (!text)
    return Fail("mission '" + std::string(what) + "': no mission document '" + std::string(path) +
                "'");
  // Read can throw halfway, with config and records partly filled. Callers therefore pass fresh
  // objects and commit them only after a true result.
  try {
    doc = MissionDocument::Parse(text->text(), path);
    MissionDocument::Read(*doc, path, MissionDocument::Part::Full, config, &records);
  } catch (const MissionDocumentError& e) {
    return Fail("mission '" + std::string(what) + "' does not read: " + e.what());
  }
  return true;
}

// Runs after everything that can fail, so configuration, records and document change together. The
// old configuration has to move to Previous_missionconfigData before its place is taken.
void Commit(std::shared_ptr<MissionConfigData> config, MissionRecords records,
            std::unique_ptr<pugi::xml_document> doc) {
  MLoadMission::Previous_missionconfigData = std::move(MLoadMission::missionconfigData);
  MLoadMission::missionconfigData = std::move(config);
  MLoadMission::SetRecords(std::move(records));
  S().doc = std::move(doc);
  S().lastError.clear();
}

bool LoadPath(std::string_view path, std::string_view what, std::string missionstring) {
  auto config = std::make_shared<MissionConfigData>();
  MissionRecords records;
  std::unique_ptr<pugi::xml_document> doc;
  if (!ReadInto(path, what, *config, records, doc)) return false;
  // No field table holds these two members, so they are filled from the call once the read has
  // succeeded.
  config->missionstring = std::move(missionstring);
  config->mission_file_path = std::string(path);
  Commit(std::move(config), std::move(records), std::move(doc));
  return true;
}

std::shared_ptr<DataChapters> LoadChapters() {
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  if (!chapters)
    engine::Debug::LogError(std::string("[MLoadMission:GetListMissions] no chapter list '") +
                            DataChapters::kResourcePath + "'");
  return chapters;
}

}  // namespace

const pugi::xml_document* MLoadMission::xmlDoc() { return S().doc.get(); }

bool MLoadMission::carga_mission(std::string_view indicemision, int /*mode_dificultad*/) {
  if (indicemision.empty()) return Fail("no mission id given");
  std::string path = std::string(kMissionsFolder) + std::string(indicemision);
  return LoadPath(path, indicemision, std::string(indicemision));
}

bool MLoadMission::carga_mission(std::string_view missionPath) {
  if (missionPath.empty()) return Fail("no mission path given");
  return LoadPath(missionPath, missionPath, FileName(missionPath));
}

bool MLoadMission::carga_mission(const std::shared_ptr<MissionConfigData>& config) {
  if (!config) return Fail("no mission configuration given");
  std::string path = config->mission_file_path;
  if (path.empty()) return Fail("mission '" + config->missionstring + "': no document path");
  // Reading into a new record keeps *config whole on failure, and on success gives a field the
  // document leaves out its default, not a value from an earlier read.
  MissionConfigData fresh;
  MissionRecords records;
  std::unique_ptr<pugi::xml_document> doc;
  if (!ReadInto(path, config->missionstring.empty() ? path : config->missionstring, fresh,
                records, doc))
    return false;
  // An id the caller already had wins over the file name, so it survives the replacement of the
  // whole record.
  fresh.missionstring = config->missionstring.empty() ? FileName(path) : config->missionstring;
  fresh.mission_file_path = path;
  *config = std::move(fresh);
  Commit(config, std::move(records), std::move(doc));
  return true;
}

// The result is never null. Failure shows as an empty mission_file_path, which
// Get_Full_Name_Mission tests; LastError() is not touched.
std::shared_ptr<MissionConfigData> MLoadMission::carga_mission_formenu(
    std::string_view missionPath) {
  auto config = std::make_shared<MissionConfigData>();
  auto text = engine::Resources::IsSafePath(missionPath)
                  ? engine::Resources::Load<engine::TextAsset>(missionPath)
                  : nullptr;
  if (!text) return config;
  try {
    auto doc = MissionDocument::Parse(text->text(), missionPath);
    MissionDocument::Read(*doc, missionPath, MissionDocument::Part::Menu, *config, nullptr);
  } catch (const MissionDocumentError& e) {
    engine::Debug::LogError(std::string("[MLoadMission:carga_mission_formenu] ") + e.what());
    // A new record, because the one being read may already hold some of the fields.
    return std::make_shared<MissionConfigData>();
  }
  config->missionstring = FileName(missionPath);
  config->mission_file_path = std::string(missionPath);
  return config;
}

std::string MLoadMission::build_secondary_missions_path(std::string_view mission,
                                                        std::string_view scene) {
  return build_secondary_missions_path(mission, scene, MissionScenes());
}

std::string MLoadMission::build_secondary_missions_path(std::string_view mission,
                                                        std::string_view scene,
                                                        const std::vector<std::string>& scenes) {
  // The first match decides. With the default scenes, mission "m07" in "chapter3" is found at
  // index 2 and gives "missions/Secondaries/Chapter3/m07".
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == scene)
      return "missions/Secondaries/Chapter" + std::to_string(i + 1) + "/" + std::string(mission);
  return std::string(mission);
}

bool MLoadMission::HasMissionDocument(std::string_view missionPath) {
  // The order matters: Load is reached only with a path that is not empty and has passed the path
  // check.
  return !missionPath.empty() && engine::Resources::IsSafePath(missionPath) &&
         engine::Resources::Load<engine::TextAsset>(missionPath) != nullptr;
}

std::string MLoadMission::FindMissionDocument(std::string_view id) {
  if (id.empty()) return {};
  // The campaign path is tried first, so an id present in both places resolves to the campaign
  // mission.
  std::string campaign = std::string(kMissionsFolder) + std::string(id);
  if (HasMissionDocument(campaign)) return campaign;
  for (const std::string& scene : MissionScenes()) {
    std::string secondary = build_secondary_missions_path(id, scene);
    if (HasMissionDocument(secondary)) return secondary;
  }
  return {};
}

const std::vector<std::string>& MLoadMission::MissionScenes() { return S().scenes; }

void MLoadMission::SetMissionScenes(std::vector<std::string> scenes) {
  S().scenes = std::move(scenes);
}

void MLoadMission::fill_objetives(const pugi::xml_document& doc, MissionConfigData& config) {
  pugi::xml_node objetivos = doc.child("mission").child("Objetivos");
  // Objectives are appended to those already in config; a document without the block leaves config
  // unchanged.
  if (objetivos) MissionDocument::ReadObjetives(objetivos, "mission document", config);
}

std::unique_ptr<BlackboardObjetive::ObjCondition> MLoadMission::parseObjetive(
    const pugi::xml_node& node) {
  return MissionDocument::ReadCondition(node, "mission document");
}

bool MLoadMission::fill_ftue_data(const pugi::xml_node& node, MissionConfigData& config) {
  std::string why;
  // Fills FTUEData_ alone; the IsFTUEMission flag is set where a whole document is read.
  bool ok = MissionDocument::ReadFTUE(node, config, &why);
  if (!ok)
    engine::Debug::LogWarning("[MLoadMission:fill_ftue_data] mission/ftuedata: " + why +
                              "; no first-time-user data");
  return ok;
}

void MLoadMission::fill_debug_tournamentdata(const pugi::xml_document& doc,
                                             MissionConfigData& config) {
  pugi::xml_node debug = doc.child("mission").child("debug");
  if (debug) MissionDocument::ReadDebugTournament(debug, "mission document", config);
}

std::vector<std::string> MLoadMission::GetListMissionsString() {
  auto chapters = LoadChapters();
  return chapters ? GetListMissionsString(*chapters) : std::vector<std::string>{};
}

std::vector<std::string> MLoadMission::GetListMissionsString(const DataChapters& chapters) {
  std::vector<std::string> out;
  for (const DataChapter& c : chapters.chapterslist) {
    // A force-locked chapter is skipped here but keeps its place in the list, so the numbers of
    // later chapters do not shift.
    if (c.ForceLocked) continue;
    for (auto& id : c.MissionIds()) out.push_back(std::move(id));
  }
  return out;
}

std::vector<std::string> MLoadMission::GetListMissionsFromChapterString(int chapterid) {
  auto chapters = LoadChapters();
  return chapters ? GetListMissionsFromChapterString(*chapters, chapterid)
                  : std::vector<std::string>{};
}

std::vector<std::string> MLoadMission::GetListMissionsFromChapterString(
    const DataChapters& chapters, int chapterid) {
  // Chapter ids start at 1 and indexes at 0: with five chapters, id 5 reads index 4, while 0 and 6
  // give an empty list. ForceLocked is not looked at.
  if (chapterid <= 0 || chapterid > static_cast<int>(chapters.chapterslist.size())) return {};
  return chapters.chapterslist[static_cast<size_t>(chapterid - 1)].MissionIds();
}

std::string MLoadMission::Get_Full_Name_Mission(std::string_view indicemision) {
  auto config = carga_mission_formenu(std::string(kMissionsFolder) + std::string(indicemision));
  // An empty path is the menu read's sign of failure. Otherwise chapter 2, mission 3 gives "EP.2
  // M.3" in smaller type, followed by the translated title.
  if (config->mission_file_path.empty()) return std::string(indicemision);
  return TextFormat::Format("<size=70%>EP.{0} M.{1}</size> {2}", config->capitulo_id,
                            config->mission_id, LoadLanguage::gettext(config->mission_title));
}

int MLoadMission::cartaArma_subtipo(MissionConfigData::list_modes_player mode) {
  // The results are not the enum's own numbers: sniper is 0 there and gives 1, bazooka is 1 and
  // gives 2.
  switch (mode) {
    case MissionConfigData::list_modes_player::sniper: return 1;
    case MissionConfigData::list_modes_player::bazooka: return 2;
    default: return 0;
  }
}

const std::string& MLoadMission::LastError() { return S().lastError; }

// Replaces the whole set, so a list that is empty in records empties the current one. A list added
// to MissionRecords needs a line here, one in CurrentRecords and an entry in the reader's table.
void MLoadMission::SetRecords(MissionRecords records) {
  enemiesData = std::move(records.enemiesData);
  MechsData = std::move(records.MechsData);
  DronesData = std::move(records.DronesData);
  civilesData = std::move(records.civilesData);
  mutantsData = std::move(records.mutantsData);
  SpidersData = std::move(records.SpidersData);
  FakeData = std::move(records.FakeData);
  CustomEnemiesData = std::move(records.CustomEnemiesData);
  EnemySpawnersData = std::move(records.EnemySpawnersData);
  MechSpawnersData = std::move(records.MechSpawnersData);
  DroneSpawnersData = std::move(records.DroneSpawnersData);
  MutantSpawnersData = std::move(records.MutantSpawnersData);
  SpiderSpawnersData = std::move(records.SpiderSpawnersData);
  CivilSpawnersData = std::move(records.CivilSpawnersData);
}

// Copies the lists, so the result does not change with a later load.
MissionRecords MLoadMission::CurrentRecords() {
  MissionRecords r;
  r.enemiesData = enemiesData;
  r.MechsData = MechsData;
  r.DronesData = DronesData;
  r.civilesData = civilesData;
  r.mutantsData = mutantsData;
  r.SpidersData = SpidersData;
  r.FakeData = FakeData;
  r.CustomEnemiesData = CustomEnemiesData;
  r.EnemySpawnersData = EnemySpawnersData;
  r.MechSpawnersData = MechSpawnersData;
  r.DroneSpawnersData = DroneSpawnersData;
  r.MutantSpawnersData = MutantSpawnersData;
  r.SpiderSpawnersData = SpiderSpawnersData;
  r.CivilSpawnersData = CivilSpawnersData;
  return r;
}

// The selected character and weapon are not owned, so their pointers are just dropped. Passing
// empty records clears the lists through the same path a load uses.
void MLoadMission::Reset() {
  missionconfigData.reset();
  Previous_missionconfigData.reset();
  SelectedCharacter = nullptr;
  SelectedWeapon = nullptr;
  SetRecords(MissionRecords{});
  S().doc.reset();
  S().lastError.clear();
  S().scenes = DefaultScenes();
}
