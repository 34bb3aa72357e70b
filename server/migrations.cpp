#include "server/migrations.h"

namespace server {

const char* const kMigrationsTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations ("
    " version BIGINT PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " applied_at_ms BIGINT NOT NULL)";

namespace {

// The events: one row per event, numbered by the counter "events" in order of arrival.
constexpr Migration kSteps[] = {
    {1, "events",
     "CREATE TABLE counters ("
     " name TEXT PRIMARY KEY,"
     " value BIGINT NOT NULL);"
     "INSERT INTO counters (name, value) VALUES ('events', 0);"
     "CREATE TABLE events ("
     " seq BIGINT PRIMARY KEY,"
     " event_uuid TEXT NOT NULL UNIQUE,"
     " user_id TEXT NOT NULL,"
     " event_name TEXT NOT NULL,"
     " event_time TEXT NOT NULL,"
     " environment TEXT NOT NULL,"
     " received_at_ms BIGINT NOT NULL,"
     " body TEXT NOT NULL);"
     "CREATE INDEX events_by_user ON events (user_id, seq)"},
    {2, "engagement rules",
     "CREATE TABLE engage_rules ("
     " decision_point TEXT PRIMARY KEY,"
     " parameters TEXT NOT NULL,"
     " updated_at_ms BIGINT NOT NULL)"},
    // The backend: players by user name (a salted hash of their secret, never the secret),
    // their sessions by the hash of the token, and the player records of each table.
    {3, "players and records",
     "CREATE TABLE players ("
     " username TEXT PRIMARY KEY,"
     " identity_id TEXT NOT NULL UNIQUE,"
     " salt TEXT NOT NULL,"
     " password_hash TEXT NOT NULL,"
     " iterations BIGINT NOT NULL,"
     " created_at_ms BIGINT NOT NULL);"
     "CREATE TABLE sessions ("
     " token_hash TEXT PRIMARY KEY,"
     " identity_id TEXT NOT NULL,"
     " expires_at_ms BIGINT NOT NULL);"
     "CREATE INDEX sessions_by_end ON sessions (expires_at_ms);"
     "CREATE TABLE player_records ("
     " table_name TEXT NOT NULL,"
     " id TEXT NOT NULL,"
     " idfa TEXT NOT NULL,"
     " server_json TEXT NOT NULL,"
     " client_json TEXT NOT NULL,"
     " analytics_ids_json TEXT NOT NULL,"
     " updated_at_ms BIGINT NOT NULL,"
     " PRIMARY KEY (table_name, id))"},
};

}  // namespace

std::span<const Migration> Migrations() {
  return kSteps;
}

}  // namespace server
