// Data asset documents (*.asset.json): records of registered types.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/registry/data_asset.h"
#include "engine/registry/load_context.h"
#include "fuzz/fuzz_support.h"

// Reads the input under a fixed document name and discards what loads; only LoadError is caught,
// so an exception of another type stops the fuzzer as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  try {
    engine::DataAssetFile::FromText("fuzz.asset.json",
                                    std::string(coverline::fuzz::Text(data, size)), "fuzz");
  } catch (const engine::LoadError&) {
  }
  return 0;
}
