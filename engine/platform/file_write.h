#pragma once

#include <string>
#include <string_view>

namespace engine {

// Writes `text` to `path` whole or not at all: into path + ".tmp", synced, then renamed over
// `path` (the rename synced too). On a failure the file at `path` stays as it was and the
// temporary file is removed. Returns what failed, or "" when the file was written.
std::string WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace engine
