// The backend service: 1,000 players logging in and loading their record through the routes,
// beside the same SQL run straight on SQLite with prepared statements, in the same run. The
// secret's hash takes one round on both sides (the bare side has none), so the hashing's cost,
// a setting of the deployment, stays out of the comparison.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/beacon_routes.h"
#include "server/secrets.h"
#include "server/settings.h"
#include "server/sqlite_store.h"

namespace {

// Times the same player traffic along two paths and reports both as items per second, one item
// being one player's login plus record load. The first benchmark signs the players up through the
// server's routes, then logs each in and carries the token from the login answer into the record
// request. The second builds its own database file and steps five prepared statements by hand for
// each player. Both do their seeding before the timed loop, and both take folders, clock and names
// from the same helpers.
constexpr int kPlayers = 1000;
constexpr const char* kTable = "beacon-dev";

// Gives an empty folder under a path that holds the process id, so two runs at once don't share
// files; process 4321 asking for "bare" gets coverline-backend-bench-4321/bare in the temp
// directory. The library may call a benchmark function more than once while it settles the
// iteration count, and wiping the folder first keeps an earlier call's tables and rows out of the
// next.
std::filesystem::path Folder(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("coverline-backend-bench-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Wall-clock milliseconds since the Unix epoch, the unit in which the bare side adds its session
// length.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Name(int i) {
  return "FAKE_IDFA_bench-" + std::to_string(i);
}

// The body depends on nothing but i, so the login in the timed loop sends exactly what the signup
// sent for that player.
std::string Credentials(int i) {
  return nlohmann::json{{"username", Name(i)}, {"password", "secret-" + std::to_string(i)}}.dump();
}

void BM_Backend_LoginAndRecordLoadOf1000Players(benchmark::State& state) {
  server::Settings settings;
  settings.dataDir = Folder("service");
  settings.keys = {{"dev", "bench"}};
  settings.passwordIterations = 1;
  auto store = server::OpenSqliteStore(settings.DatabaseFile());
  std::vector<std::string> identities;
  for (int i = 0; i < kPlayers; ++i) {
    const server::Answer a =
        server::Login(settings, *store, server::LoginKind::Signup, Credentials(i), Now());
    // The id comes from the signup answer, so it must be kept per player: identities[i] belongs to
    // Name(i), and the timed loop relies on that order.
    const std::string id = nlohmann::json::parse(a.body)["id"];
    store->PutClientRecord(kTable, {id, Name(i), "", "{}", R"([{"platform":0,"id":"a"}])"}, 0);
    identities.push_back(id);
  }
  for (auto _ : state) {
    for (int i = 0; i < kPlayers; ++i) {
      // One clock reading serves both calls, so the record request is judged at the same instant
      // as the login that issued its token.
      const int64_t now = Now();
      const server::Answer login =
          server::Login(settings, *store, server::LoginKind::Login, Credentials(i), now);
      const std::string token = nlohmann::json::parse(login.body)["cognitoIdentity"]["Token"];
      const server::Answer record = server::GetRecord(*store, "Bearer " + token, kTable,
                                                      identities[static_cast<size_t>(i)], now);
      if (record.status != 200) state.SkipWithError(record.body.c_str());
      benchmark::DoNotOptimize(record.body.data());
    }
  }
  // Ten iterations count as 10,000 items, which makes the rate per player and comparable with the
  // bare run.
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_Backend_LoginAndRecordLoadOf1000Players)->Unit(benchmark::kMillisecond);

// The same statements, prepared once, on a database in the same mode: the player by name, the
// ended sessions dropped and one added, the session by its hash, the record.
void BM_Backend_LoginAndRecordLoadOf1000Players_BareSqlite(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open((Folder("bare") / "bare.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE players (username TEXT PRIMARY KEY, identity_id TEXT NOT NULL UNIQUE,"
               " salt TEXT NOT NULL, password_hash TEXT NOT NULL, iterations BIGINT NOT NULL,"
               " created_at_ms BIGINT NOT NULL);"
               "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, identity_id TEXT NOT NULL,"
               " expires_at_ms BIGINT NOT NULL);"
               "CREATE INDEX sessions_by_end ON sessions (expires_at_ms);"
               "CREATE TABLE player_records (table_name TEXT NOT NULL, id TEXT NOT NULL,"
               " idfa TEXT NOT NULL, server_json TEXT NOT NULL, client_json TEXT NOT NULL,"
               " analytics_ids_json TEXT NOT NULL, updated_at_ms BIGINT NOT NULL,"
               " PRIMARY KEY (table_name, id));",
               nullptr, nullptr, nullptr);
  // One transaction around the seeding means a single commit instead of one for each of the 2,000
  // inserted rows.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < kPlayers; ++i) {
    // Two statements in one string, which sqlite3_exec runs in turn. Player 7 becomes identity
    // 'local:7' in both tables, and the literal 'beacon-dev' has to equal kTable, or the record
    // lookup below finds no row.
    const std::string sql = "INSERT INTO players VALUES ('" + Name(i) +
                            "', 'local:" + std::to_string(i) +
                            "', 's', 'h', 1, 0); INSERT INTO player_records "
                            "VALUES ('beacon-dev', 'local:" +
                            std::to_string(i) + "', '" + Name(i) + "', '', '{}', '[]', 0);";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  auto prepare = [db](const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return st;
  };
  sqlite3_stmt* player = prepare(
      "SELECT username, identity_id, salt, password_hash, iterations FROM players "
      "WHERE username = ?");
  sqlite3_stmt* drop = prepare("DELETE FROM sessions WHERE expires_at_ms < ?");
  sqlite3_stmt* add =
      prepare("INSERT INTO sessions (token_hash, identity_id, expires_at_ms) VALUES (?, ?, ?)");
  sqlite3_stmt* session =
      prepare("SELECT identity_id FROM sessions WHERE token_hash = ? AND expires_at_ms >= ?");
  sqlite3_stmt* record = prepare(
      "SELECT id, idfa, server_json, client_json, analytics_ids_json FROM player_records "
      "WHERE table_name = ? AND id = ?");
  // Counts on across iterations rather than restarting, because token_hash is the primary key and
  // the rows of earlier iterations are still in the table.
  int64_t n = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPlayers; ++i) {
      const int64_t now = Now();
      const std::string name = Name(i);
      const std::string hash = std::to_string(++n);  // a distinct token hash
      // SQLITE_STATIC makes SQLite keep the pointer without copying, so name, hash and identity
      // are locals that outlive the steps using them.
      sqlite3_bind_text(player, 1, name.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(player);
      // Parameters count from 1 but columns from 0, so column 1 is identity_id. The text is copied
      // into a string because the reset on the next line invalidates SQLite's pointer.
      const std::string identity = reinterpret_cast<const char*>(sqlite3_column_text(player, 1));
      sqlite3_reset(player);
      // Drops sessions that ended before now, while the lookup below accepts those ending at now
      // or later, so no session matches both. With an hour's life, rows added in this run start to
      // go only after an hour.
      sqlite3_bind_int64(drop, 1, now);
      sqlite3_step(drop);
      sqlite3_reset(drop);
      sqlite3_bind_text(add, 1, hash.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(add, 2, identity.c_str(), -1, SQLITE_STATIC);
      // 3,600,000 ms is one hour. No transaction is open here, so each insert commits by itself.
      sqlite3_bind_int64(add, 3, now + 3600000);
      sqlite3_step(add);
      sqlite3_reset(add);
      sqlite3_bind_text(session, 1, hash.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int64(session, 2, now);
      sqlite3_step(session);
      sqlite3_reset(session);
      sqlite3_bind_text(record, 1, kTable, -1, SQLITE_STATIC);
      sqlite3_bind_text(record, 2, identity.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(record) != SQLITE_ROW) state.SkipWithError("no record");
      // Column 4 is analytics_ids_json, the last one selected; it is read before the reset, while
      // the row is still current.
      benchmark::DoNotOptimize(sqlite3_column_text(record, 4));
      sqlite3_reset(record);
    }
  }
  // Statements must be finalized before the close, since sqlite3_close refuses a connection that
  // still has some.
  for (sqlite3_stmt* st : {player, drop, add, session, record}) sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_Backend_LoginAndRecordLoadOf1000Players_BareSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
