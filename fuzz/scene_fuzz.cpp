// Scene documents (scenes/*.scene.json), loaded as the game loads them.

#include <cstddef>
#include <cstdint>
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "fuzz/fuzz_support.h"

// Writes the input as a scene file and loads it by name. The root is added once per process, and
// the file lies in a scenes folder below that root. Nothing is caught here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fz = coverline::fuzz;
  fz::StartEngine();
  static const bool rooted = [] {
    engine::Resources::AddRoot(fz::ScratchDir() / "scenes");
    return true;
  }();
  (void)rooted;
  fz::WriteFile(fz::ScratchDir() / "scenes" / "scenes" / "fuzz.scene.json", fz::Text(data, size));
  engine::SceneManager::LoadSceneNow("fuzz");
  return 0;
}
