// Audio clip documents (*.clip.json).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/audio.h"
#include "engine/registry/load_context.h"
#include "fuzz/fuzz_support.h"

// Builds a clip from the input and asks for its samples inside the same try, so a LoadError from
// either call passes as a refusal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  try {
    auto clip = engine::AudioClip::FromJson("fuzz.clip.json",
                                            std::string(coverline::fuzz::Text(data, size)));
    (void)clip->samples();
  } catch (const engine::LoadError&) {
  }
  return 0;
}
