#pragma once
// The level-editing writer: a mission configuration and its records written back as a mission
// document that the reader reads into an equal configuration and equal records.

#include <filesystem>
#include <string>

class MissionConfigData;
struct MissionRecords;

class MissionWriter {
 public:
  // The document text; values equal to their defaults are left out.
  static std::string Write(const MissionConfigData& config, const MissionRecords& records);
  // The loaded mission (the reader's current configuration and lists); empty before any load.
  static std::string WriteCurrent();
  // Writes the document to `file` whole or not at all (engine::WriteFileAtomically). False with
  // the reason in `error` when the file cannot be written.
  static bool WriteFile(const std::filesystem::path& file, const MissionConfigData& config,
                        const MissionRecords& records, std::string* error = nullptr);
};
