/*
 * Chooses the store by storeKind: exactly "postgresql" opens PostgreSQL, and any other text opens
 * SQLite.
 */
#include "server/open_store.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace server {

std::unique_ptr<Store> OpenStore(const Settings& settings) {
  if (settings.storeKind == "postgresql") return OpenPostgresStore(settings.postgresConnection);
  return OpenSqliteStore(settings.DatabaseFile());
}

}  // namespace server
