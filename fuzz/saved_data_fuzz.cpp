// The saved store file (misdatos.dat): what parses must write and parse back to the same
// entries, as the checked save relies on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/saved_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  std::vector<SavedDataTuple> entries;
  if (SavedData::ParseEntries(coverline::fuzz::Text(data, size), entries) != SavedData::kLoaded)
    return 0;
  std::vector<SavedDataTuple> back;
  std::string error;
  if (SavedData::ParseEntries(SavedData::Serialize(entries), back, &error) != SavedData::kLoaded ||
      back != entries)
    std::abort();  // a store that reads cannot be saved as it is
  return 0;
}
