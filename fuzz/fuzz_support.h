#pragma once
// Shared set-up of the fuzz targets: a quiet engine started once per process on the game's
// content, and a scratch folder for loaders that read files.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace coverline::fuzz {

// Loads the project settings of content/, resets the engine and turns the log's console echo and
// capture off (the loaders log every refused file). Safe to call on every input: only the first
// call does the work.
void StartEngine();

// A folder of this process under the system's temporary folder, created on first use and
// removed at exit.
const std::filesystem::path& ScratchDir();

// Writes `bytes` to `file` (creating its folders); aborts when it cannot, so that a full disk
// does not pass for a loader fault.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The content folder and the test fixtures the targets were built against.
std::filesystem::path ContentDir();
std::filesystem::path FixturesDir();

}  // namespace coverline::fuzz
