// The engine's JSON reader against nlohmann's parser: what the quick reader takes, nlohmann's
// parser takes as the very same value (types, float bits, key order), nested within the depth
// asked for; ReadJson answers as nlohmann's parser, value or error; FreeJson frees any value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/json_nesting.h"
#include "engine/scene/json_read.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/json_same.h"

namespace {
using json = nlohmann::json;

using coverline::testing::SameJson;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = coverline::fuzz::Text(data, size);
  json theirs;
  std::string theirError;
  try {
    theirs = json::parse(text);
  } catch (const json::exception& e) {
    theirError = e.what();
  }
  // The first byte, as a depth, for the reader's own limit.
  const int deepest = size ? data[0] % 80 : 0;
  json quick;
  if (engine::ReadJsonQuickly(text, quick, deepest)) {
    if (!theirError.empty() || !SameJson(quick, theirs) ||
        engine::JsonNesting(text) > static_cast<size_t>(deepest))
      std::abort();
  } else if (!quick.is_null()) {
    std::abort();
  }
  json ours;
  std::string ourError;
  try {
    ours = engine::ReadJson(text);
  } catch (const json::exception& e) {
    ourError = e.what();
  }
  if (ourError != theirError || !SameJson(ours, theirs)) std::abort();
  engine::FreeJson(ours);
  if (!ours.is_null()) std::abort();
  return 0;
}
