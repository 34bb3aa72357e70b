// Mission documents (missions/*.xml): what reads must be written and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <pugixml.hpp>

#include "fuzz/fuzz_support.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_document.h"

// Round-trips a mission: input that parses and reads is written out, read again, and both results
// compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  MissionConfigData config;
  MissionRecords records;
  try {
    auto doc = MissionDocument::Parse(coverline::fuzz::Text(data, size), "fuzz.xml");
    MissionDocument::Read(*doc, "fuzz.xml", MissionDocument::Part::Full, config, &records);
  } catch (const MissionDocumentError&) {
    // Refusing raw input is a normal outcome, and it leaves no complete mission to write.
    return 0;
  }
  // The second read fills fresh objects, so values from the first cannot hide a field the writer
  // dropped.
  MissionConfigData config2;
  MissionRecords records2;
  const std::string written = MissionDocument::Write(config, records);
  try {
    auto doc = MissionDocument::Parse(written, "written.xml");
    MissionDocument::Read(*doc, "written.xml", MissionDocument::Part::Full, config2, &records2);
  } catch (const MissionDocumentError&) {
    std::abort();  // the writer wrote what the reader refuses
  }
  // Compares the values read, not the text, because the input's layout may differ from the
  // writer's.
  if (!(config2 == config) || !(records2 == records)) std::abort();
  return 0;
}
