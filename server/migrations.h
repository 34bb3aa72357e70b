#pragma once
// The schema of the service's database, one numbered step at a time. A store applies, in order
// and each in its own transaction, every step newer than the version recorded in
// schema_migrations, and refuses a database recorded newer than the last step here. Steps are
// never edited once released: a change of schema is a new step. The SQL is plain (types TEXT
// and BIGINT, no engine-specific clauses) so that SQLite and PostgreSQL both run it.

#include <span>

namespace server {

struct Migration {
  int version;
  const char* name;
  const char* sql;  // one or more statements separated by ';'
};

std::span<const Migration> Migrations();

// The statement that makes the table of applied steps, run before the first step.
extern const char* const kMigrationsTable;

}  // namespace server
