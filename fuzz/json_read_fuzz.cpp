// The engine's JSON reader against nlohmann's parser: what the quick reader takes, nlohmann's
// parser takes as the very same value (types, float bits, key order), nested within the depth
// asked for; ReadJson answers as nlohmann's parser, value or error; FreeJson frees any value. The
// engine's own document takes what the quick reader takes, as the same value, each object's keys
// once and in order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/registry/json_doc.h"
#include "engine/scene/json_nesting.h"
#include "engine/scene/json_read.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/json_same.h"

namespace {
using json = nlohmann::json;

using coverline::testing::SameJson;

// Every object's keys in increasing order, each once (what a nlohmann map holds).
bool KeysInOrder(const engine::JsonNode& v) {
  std::string_view last;
  bool first = true;
  for (const engine::JsonMember& m : v.members()) {
    if (!first && !(last < m.first)) return false;
    last = m.first;
    first = false;
    if (!KeysInOrder(m.second)) return false;
  }
  for (const engine::JsonNode& item : v.items())
    if (!KeysInOrder(item)) return false;
  return true;
}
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
  const bool taken = engine::ReadJsonQuickly(text, quick, deepest);
  if (taken) {
    if (!theirError.empty() || !SameJson(quick, theirs) ||
        engine::JsonNesting(text) > static_cast<size_t>(deepest))
      std::abort();
  } else if (!quick.is_null()) {
    std::abort();
  }
  {
    engine::JsonDoc doc;
    if (engine::ReadJsonQuickly(text, doc, deepest) != taken) std::abort();
    if (taken && (!SameJson(engine::ToJson(doc.root()), quick) || !KeysInOrder(doc.root())))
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
