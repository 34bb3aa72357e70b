// Animation clip sets (*.anim.json).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/animation/animation.h"
#include "engine/registry/load_context.h"
#include "fuzz/fuzz_support.h"

// Parses the input as a clip set and drops the result; a LoadError is a normal refusal, while any
// other exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  try {
    engine::ClipSet::FromText("fuzz.anim.json", std::string(coverline::fuzz::Text(data, size)));
  } catch (const engine::LoadError&) {
  }
  return 0;
}
