#pragma once
// The embedded store: one SQLite database file in write-ahead-log mode (readers do not wait for
// the writer, and a crash loses no committed batch), brought up to the newest schema when it is
// opened.

#include <filesystem>
#include <memory>

#include "server/store.h"

namespace server {

// Opens (creating it and its folder when missing) and migrates the database. Throws
// std::runtime_error naming the file when it cannot be opened, when a step fails, or when the
// database was made by a newer service (its version is beyond the last known step).
std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file);

}  // namespace server
