// Project settings (project.json).

#include <cstddef>
#include <cstdint>
#include "engine/registry/load_context.h"
#include "engine/scene/project.h"
#include "fuzz/fuzz_support.h"

// Writes the input as project.json into a scratch directory and loads the project from there. A
// LoadError is an accepted answer; any other exception leaves the function.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fz = coverline::fuzz;
  fz::StartEngine();
  const auto root = fz::ScratchDir() / "project";
  fz::WriteFile(root / "project.json", fz::Text(data, size));
  try {
    engine::Project::Load(root);
  } catch (const engine::LoadError&) {
  }
  return 0;
}
