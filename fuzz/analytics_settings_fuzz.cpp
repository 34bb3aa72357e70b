// The analytics client's settings (analytics.json in the data folder): read or refused with an
// error naming the file, never a value out of its member's range.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fuzz/fuzz_support.h"
#include "platform/analytics/analytics_service_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  const auto file = coverline::fuzz::ScratchDir() / AnalyticsSettings::kFileName;
  coverline::fuzz::WriteFile(file, coverline::fuzz::Text(data, size));
  try {
    (void)AnalyticsSettings::Load(file);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
