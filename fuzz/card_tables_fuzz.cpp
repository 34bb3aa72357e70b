// The six card tables of a content folder. The first byte picks the table the rest replaces;
// the other five are the small consistent set of the tests (tests/fixtures/cards/small), which
// reads much faster than the game's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/cards/card_tables.h"
#include "engine/registry/load_context.h"
#include "engine/resources/resources.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fz = coverline::fuzz;
  static const std::array<const char*, 6> kTables = {"skill_list",   "perks_list", "character_list",
                                                     "weapons_list", "card_list",  "equipo"};
  fz::StartEngine();
  if (size == 0) return 0;
  const std::filesystem::path root = fz::ScratchDir() / "tables";
  static const bool copied = [&] {
    std::filesystem::create_directories(root / "Data");
    for (const char* t : kTables)
      std::filesystem::copy_file(fz::FixturesDir() / "cards" / "small" / (std::string(t) + ".json"),
                                 root / "Data" / (std::string(t) + ".json"),
                                 std::filesystem::copy_options::overwrite_existing);
    return true;
  }();
  (void)copied;
  const std::string table = kTables[data[0] % kTables.size()];
  const std::filesystem::path file = root / "Data" / (table + ".json");
  fz::WriteFile(file, fz::Text(data + 1, size - 1));
  engine::Resources::SetRoots({root});
  try {
    CardTables::Load("Data");
  } catch (const engine::LoadError&) {
  }
  std::filesystem::copy_file(fz::FixturesDir() / "cards" / "small" / (table + ".json"), file,
                             std::filesystem::copy_options::overwrite_existing);
  return 0;
}
