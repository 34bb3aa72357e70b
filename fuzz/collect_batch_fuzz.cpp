// A collect batch of the analytics service as it comes from the network.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/fuzz_support.h"
#include "server/settings.h"
#include "server/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const server::Settings settings = [] {
    server::Settings s;
    s.maxBatchEvents = 50;
    return s;
  }();
  const std::string body(coverline::fuzz::Text(data, size));
  const auto batch = server::ReadCollectBatch(body, "dev", settings);
  if (const auto* events = std::get_if<std::vector<server::NewEvent>>(&batch)) {
    // Every event kept is a piece of the body.
    for (const auto& e : *events)
      if (body.find(e.body) == std::string::npos) __builtin_trap();
  }
  server::ReadEngageQuestion(body);
  return 0;
}
