// The card collection file (miscartas.dat).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/cards/load_cartas.h"
#include "fuzz/fuzz_support.h"

// Parses the raw bytes into an empty deck and date; with no try here, any exception that escapes
// ParseCollection ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  std::vector<CombinedDataCards> deck;
  std::optional<engine::DateTime> date;
  LoadCartas::ParseCollection(coverline::fuzz::Text(data, size), deck, date);
  return 0;
}
