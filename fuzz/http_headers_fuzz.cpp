// Response header lines as they come from the wire, one line per '\n'.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/http_headers.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = coverline::fuzz::Text(data, size);
  engine::HttpHeaderReader reader;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    if (!reader.Feed(line)) break;
  }
  for (const auto& [name, value] : reader.headers())
    engine::HeaderNameEquals(name, "Content-Length");
  return 0;
}
