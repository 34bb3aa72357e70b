// Template documents (*.tmpl.json).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/registry/load_context.h"
#include "engine/scene/template_asset.h"
#include "fuzz/fuzz_support.h"

// Parses the input directly as a template, with the file name passed alongside the text. LoadError
// is an accepted answer; other exceptions leave the function.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  try {
    engine::Template::FromText("fuzz.tmpl.json", std::string(coverline::fuzz::Text(data, size)));
  } catch (const engine::LoadError&) {
  }
  return 0;
}
