/*
 * Turns a configuration and its records into document text through MissionDocument, and returns it
 * or saves it to a path.
 */
#include "missions/definitions/mission_writer.h"

#include "engine/platform/file_write.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_document.h"

std::string MissionWriter::Write(const MissionConfigData& config, const MissionRecords& records) {
  return MissionDocument::Write(config, records);
}

std::string MissionWriter::WriteCurrent() {
  if (!MLoadMission::missionconfigData) return {};
  return Write(*MLoadMission::missionconfigData, MLoadMission::CurrentRecords());
}

bool MissionWriter::WriteFile(const std::filesystem::path& file, const MissionConfigData& config,
                              const MissionRecords& records, std::string* error) {
  // An empty string means success; otherwise it holds the reason, which is prefixed with the path.
  // On success the caller's error string is left untouched.
  const std::string problem = engine::WriteFileAtomically(file.string(), Write(config, records));
  if (!problem.empty() && error) *error = file.string() + ": " + problem;
  return problem.empty();
}
