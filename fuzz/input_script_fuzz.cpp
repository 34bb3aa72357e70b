// Input scripts (one JSON event per line).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/input_script.h"
#include "fuzz/fuzz_support.h"

// Parses the whole input as one script without playing it; InputScriptError is the accepted
// refusal, and other exceptions end the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  try {
    engine::InputScript::Parse(std::string(coverline::fuzz::Text(data, size)), "fuzz.input");
  } catch (const engine::InputScriptError&) {
  }
  return 0;
}
