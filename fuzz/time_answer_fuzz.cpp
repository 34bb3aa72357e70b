// The time host's answer: its head as it comes from the wire, one line per '\n', and the date of
// its Date header as the trusted clock reads it. A date that reads must be written in the same
// form and read back to the same instant.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http_headers.h"
#include "engine/platform/date_time.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = coverline::fuzz::Text(data, size);
  engine::HttpHeaderReader reader;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line =
        text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    if (!reader.Feed(line)) break;
  }
  for (const auto& [name, value] : reader.headers()) {
    if (!engine::HeaderNameEquals(name, "Date")) continue;
    const std::optional<engine::DateTime> date = engine::DateTime::ParseHttpDate(value);
    if (!date) continue;
    const engine::DateTime utc = date->ToUniversalTime();
    const std::optional<engine::DateTime> back = engine::DateTime::ParseHttpDate(utc.ToString("r"));
    if (!back || back->ToUniversalTime().Ticks() != utc.Ticks())
      std::abort();  // a date the clock reads is one it can write again
  }
  return 0;
}
