#pragma once
// The store the settings choose: the embedded SQLite database of the data folder, or the
// PostgreSQL database of the connection string.

#include <memory>

#include "server/settings.h"
#include "server/store.h"

namespace server {

std::unique_ptr<Store> OpenStore(const Settings& settings);

}  // namespace server
