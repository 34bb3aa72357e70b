// Mesh documents (*.mesh.json).

#include <cstddef>
#include <cstdint>
#include "engine/registry/load_context.h"
#include "engine/render/mesh.h"
#include "fuzz/fuzz_support.h"

// Loads a mesh from the input, then recalculates its normals, so index and vertex data that parsed
// also get used.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  try {
    auto mesh = engine::Mesh::FromJson("fuzz.mesh.json", coverline::fuzz::Text(data, size));
    mesh->RecalculateNormals();
  } catch (const engine::LoadError&) {
  }
  return 0;
}
