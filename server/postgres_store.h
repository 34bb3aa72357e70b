#pragma once
// The store on a PostgreSQL database: the same tables, migrations and statements as the
// embedded one, over one connection per store. When one machine is not enough, several
// services run behind any HTTP load balancer over one PostgreSQL primary (with streaming
// replicas for its safety) or a PostgreSQL-compatible distributed SQL database: the arrival
// numbers are reserved under the counter's row lock, every write is one transaction, and the
// migrations of services starting together run once, under an advisory lock.

#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// Connects (a libpq connection string: "host=... port=... dbname=... user=..."; a password is
// best left to the server's own password file) and migrates. Throws std::runtime_error when it
// cannot connect, when a step fails, or when the database is newer than this service; the
// message never holds the connection string.
std::unique_ptr<Store> OpenPostgresStore(const std::string& connection);

}  // namespace server
