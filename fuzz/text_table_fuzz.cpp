// The text table (Texts/localization.xml).

#include <cstddef>
#include <cstdint>
#include "core/load_language.h"
#include "engine/resources/resources.h"
#include "fuzz/fuzz_support.h"

// Loads the input as the only text table, then looks up one text and switches through its
// languages. Both resets come first, so nothing loaded for the previous input answers for this
// one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fz = coverline::fuzz;
  fz::StartEngine();
  const auto root = fz::ScratchDir() / "texts";
  fz::WriteFile(root / "Texts" / "localization.xml", fz::Text(data, size));
  LoadLanguage::Reset();
  engine::Resources::Reset();
  engine::Resources::SetRoots({root});
  if (LoadLanguage::LoadTable() == 0) {
    LoadLanguage::gettext("MENU_PLAY");
    for (const auto& code : LoadLanguage::Languages()) LoadLanguage::setLanguage(code);
  }
  return 0;
}
