#include "missions/definitions/mission_writer.h"

#include <fstream>
#include <system_error>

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
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  std::string text = Write(config, records);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot be opened for writing");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) return fail("could not be written");
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail("could not be replaced");
  }
  return true;
}
