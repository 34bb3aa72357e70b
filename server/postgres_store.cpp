/*
 * Implements the store on one PostgreSQL connection shared by all callers; the store's methods
 * take mutex_ before using it, so the transactions of two threads cannot mix. The constructor
 * connects and brings the schema up to date, so no call meets an older one. Statements with values
 * go through Query, which numbers the marks, binds the values and throws on failure; Exec does the
 * same for fixed text without values. The private helpers take no lock: their caller holds it, or
 * is the constructor.
 */
#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "server/migrations.h"

namespace server {

namespace {

// The system clock and not a steady one, because these times are stored and must keep their
// meaning after a restart.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The stores' statements mark their values with '?'; PostgreSQL numbers them ($1, $2, ...).
// None of the statements holds a '?' of its own.
std::string Numbered(const char* sql) {
  std::string out;
  // "a = ? AND b = ?" becomes "a = $1 AND b = $2", so values are listed in the order of their
  // marks.
  int n = 0;
  for (const char* p = sql; *p; ++p) {
    if (*p == '?')
      out += "$" + std::to_string(++n);
    else
      out += *p;
  }
  return out;
}

// A result, cleared with its scope.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  // The source is left null, which PQclear accepts, so each PGresult is freed once; copying is
  // deleted for the same reason.
  Result(Result&& other) noexcept : r_(std::exchange(other.r_, nullptr)) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int Rows() const { return PQntuples(r_); }
  std::string Text(int row, int col) const {
    // Takes the reported length; a NULL column would read as an empty text.
    return std::string(PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col)));
  }
  int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }
  ExecStatusType Status() const { return PQresultStatus(r_); }
  // PQcmdTuples gives the count as text, empty for statements that have none, hence the test
  // before stoll. An INSERT skipped by DO NOTHING counts 0.
  int64_t Changed() const {
    const char* n = PQcmdTuples(r_);
    return n && *n ? std::stoll(n) : 0;
  }

 private:
  PGresult* r_;
};

class PostgresStore final : public Store {
 public:
  explicit PostgresStore(const std::string& connection) {
    conn_ = PQconnectdb(connection.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // A failed connection is still an object that holds the error text and has to be finished,
      // so the text is copied before PQfinish frees it.
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw std::runtime_error("cannot connect to the PostgreSQL database: " + why);
    }
    // The destructor does not run when a constructor throws, so the connection is closed here.
    try {
      Exec("SET client_min_messages = warning");
      // The lock belongs to the connection, not to a transaction, so it spans all the steps. A
      // service that waited here then reads the new version and skips what is already applied.
      Exec("SELECT pg_advisory_lock(736373)");  // one service migrates at a time
      try {
        Migrate();
      } catch (...) {
        // Uses PQexec directly: Exec could throw and replace the error being passed on.
        PQclear(PQexec(conn_, "SELECT pg_advisory_unlock(736373)"));
        throw;
      }
      Exec("SELECT pg_advisory_unlock(736373)");
    } catch (...) {
      PQfinish(conn_);
      throw;
    }
  }
  ~PostgresStore() override { PQfinish(conn_); }

  int SchemaVersion() override {
    std::lock_guard lock(mutex_);
    return Version();
  }

  size_t AddEvents(const std::vector<NewEvent>& events, int64_t receivedAtMs) override {
    if (events.empty()) return 0;
    std::lock_guard lock(mutex_);
    Exec("BEGIN");
    try {
      // The counter's row stays locked until the commit: services numbering batches at the same
      // time take turns.
      Result reserve = Query(
          "UPDATE counters SET value = value + ? WHERE name = 'events' "
          "RETURNING value",
          {std::to_string(events.size())});
      if (reserve.Rows() != 1) throw std::runtime_error("the events counter is missing");
      // The counter returns the last number reserved: going from 10 with 3 events it gives 13, seq
      // starts at 10 and the events take 11, 12 and 13.
      int64_t seq = reserve.Int(0, 0) - static_cast<int64_t>(events.size());
      size_t stored = 0;
      for (const NewEvent& e : events) {
        // An event whose uuid is already stored adds 0 to the count but still uses up its number,
        // so seq may have gaps while its order holds.
        Result r = Query(
            "INSERT INTO events (seq, event_uuid, user_id, event_name, event_time, "
            "environment, received_at_ms, body) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (event_uuid) DO NOTHING",
            {std::to_string(++seq), e.uuid, e.userId, e.name, e.time, e.environment,
             std::to_string(receivedAtMs), e.body});
        stored += static_cast<size_t>(r.Changed());
      }
      Exec("COMMIT");
      return stored;
    } catch (...) {
      // Also takes back the counter's increase, which is part of the same transaction. The result
      // is dropped so that the first error reaches the caller.
      PQclear(PQexec(conn_, "ROLLBACK"));
      throw;
    }
  }

  std::vector<StoredEvent> EventsOfUser(const std::string& userId, size_t limit) override {
    std::lock_guard lock(mutex_);
    // PostgreSQL's LIMIT is a signed 64-bit number, so a larger size_t is cut to INT64_MAX.
    Result q = Query(
        "SELECT seq, event_uuid, user_id, event_name, event_time, environment, "
        "received_at_ms, body FROM events WHERE user_id = ? ORDER BY seq LIMIT ?",
        {userId, std::to_string(std::min<size_t>(limit, INT64_MAX))});
    std::vector<StoredEvent> out;
    for (int i = 0; i < q.Rows(); ++i)
      out.push_back(StoredEvent{q.Int(i, 0), q.Text(i, 1), q.Text(i, 2), q.Text(i, 3), q.Text(i, 4),
                                q.Text(i, 5), q.Int(i, 6), q.Text(i, 7)});
    return out;
  }

  size_t EventCount() override {
    std::lock_guard lock(mutex_);
    // COUNT gives one row even for an empty table, so row 0 exists.
    return static_cast<size_t>(Query("SELECT COUNT(*) FROM events", {}).Int(0, 0));
  }

  void SetEngageRule(const std::string& decisionPoint, const std::string& parameters) override {
    std::lock_guard lock(mutex_);
    // `excluded` is the row the INSERT offered, so setting a decision point again replaces its
    // parameters.
    Query(
        "INSERT INTO engage_rules (decision_point, parameters, updated_at_ms) "
        "VALUES (?, ?, ?) ON CONFLICT (decision_point) DO UPDATE SET "
        "parameters = excluded.parameters, updated_at_ms = excluded.updated_at_ms",
        {decisionPoint, parameters, std::to_string(NowMs())});
  }

  std::optional<std::string> EngageRule(const std::string& decisionPoint) override {
    std::lock_guard lock(mutex_);
    Result q =
        Query("SELECT parameters FROM engage_rules WHERE decision_point = ?", {decisionPoint});
    if (q.Rows() == 0) return std::nullopt;
    return q.Text(0, 0);
  }

  std::optional<Player> FindPlayer(const std::string& username) override {
    std::lock_guard lock(mutex_);
    Result q = Query(
        "SELECT username, identity_id, salt, password_hash, iterations FROM players "
        "WHERE username = ?",
        {username});
    if (q.Rows() == 0) return std::nullopt;
    return Player{q.Text(0, 0), q.Text(0, 1), q.Text(0, 2), q.Text(0, 3), q.Int(0, 4)};
  }

  bool AddPlayer(const Player& p, int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    // No conflict column is named, so a taken identity_id answers false just like a taken
    // username.
    return Query(
               "INSERT INTO players (username, identity_id, salt, password_hash, iterations, "
               "created_at_ms) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
               {p.username, p.identityId, p.salt, p.passwordHash, std::to_string(p.iterations),
                std::to_string(nowMs)})
               .Changed() == 1;
  }

  void AddSession(const std::string& tokenHash, const std::string& identityId, int64_t expiresAtMs,
                  int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    // The "<" pairs with the ">=" of SessionIdentity: a session ending exactly at nowMs is still
    // valid and is kept.
    Query("DELETE FROM sessions WHERE expires_at_ms < ?", {std::to_string(nowMs)});
    Query("INSERT INTO sessions (token_hash, identity_id, expires_at_ms) VALUES (?, ?, ?)",
          {tokenHash, identityId, std::to_string(expiresAtMs)});
  }

  std::optional<std::string> SessionIdentity(const std::string& tokenHash, int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    Result q = Query("SELECT identity_id FROM sessions WHERE token_hash = ? AND expires_at_ms >= ?",
                     {tokenHash, std::to_string(nowMs)});
    if (q.Rows() == 0) return std::nullopt;
    return q.Text(0, 0);
  }

  std::optional<PlayerRecord> Record(const std::string& table, const std::string& id) override {
    std::lock_guard lock(mutex_);
    return RecordLocked(table, id);
  }

  PlayerRecord PutClientRecord(const std::string& table, const PlayerRecord& r,
                               int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    // A new row gets an empty server_json; the update branch does not name that column, so an
    // existing value survives. r.serverJson is not bound at all.
    Query(
        "INSERT INTO player_records (table_name, id, idfa, server_json, client_json, "
        "analytics_ids_json, updated_at_ms) VALUES (?, ?, ?, '', ?, ?, ?) "
        "ON CONFLICT (table_name, id) DO UPDATE SET idfa = excluded.idfa, "
        "client_json = excluded.client_json, "
        "analytics_ids_json = excluded.analytics_ids_json, "
        "updated_at_ms = excluded.updated_at_ms",
        {table, r.id, r.idfa, r.clientJson, r.analyticsIDsJson, std::to_string(nowMs)});
    // Read back to pick up the kept server_json; `r` stands in if the row is gone by then. Calling
    // Record here would lock mutex_ a second time.
    return RecordLocked(table, r.id).value_or(r);
  }

  void SetServerJson(const std::string& table, const std::string& id, const std::string& serverJson,
                     int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    // The mirror of PutClientRecord: a new row starts with empty client attributes, and an
    // existing one keeps its own.
    Query(
        "INSERT INTO player_records (table_name, id, idfa, server_json, client_json, "
        "analytics_ids_json, updated_at_ms) VALUES (?, ?, '', ?, '', '', ?) "
        "ON CONFLICT (table_name, id) DO UPDATE SET server_json = excluded.server_json, "
        "updated_at_ms = excluded.updated_at_ms",
        {table, id, serverJson, std::to_string(nowMs)});
  }

 private:
  std::optional<PlayerRecord> RecordLocked(const std::string& table, const std::string& id) {
    Result q = Query(
        "SELECT id, idfa, server_json, client_json, analytics_ids_json FROM "
        "player_records WHERE table_name = ? AND id = ?",
        {table, id});
    if (q.Rows() == 0) return std::nullopt;
    return PlayerRecord{q.Text(0, 0), q.Text(0, 1), q.Text(0, 2), q.Text(0, 3), q.Text(0, 4)};
  }

  // Runs one or more statements without values.
  void Exec(const char* sql) {
    // PQexec accepts several statements separated by ';', as the migrations have, while
    // PQexecParams takes just one.
    Result r(PQexec(conn_, sql));
    Check(r);
  }

  // One statement with its values bound as texts (never spliced into the statement).
  Result Query(const char* sql, const std::vector<std::string>& values) {
    std::vector<const char*> params;
    params.reserve(values.size());
    // The pointers borrow from `values`, which must stay unchanged until PQexecParams returns.
    for (const std::string& v : values) params.push_back(v.c_str());
    const std::string numbered = Numbered(sql);
    // Without given types the server infers them from the statement, so numbers can travel as
    // text. The last 0 asks for text results, which Text and Int rely on.
    Result r(PQexecParams(conn_, numbered.c_str(), static_cast<int>(params.size()), nullptr,
                          params.data(), nullptr, nullptr, 0));
    Check(r);
    return r;
  }

  void Check(const Result& r) {
    // TUPLES_OK covers statements that can return rows, even when they return none. A null result
    // reads as a fatal error, so it throws here too.
    const ExecStatusType status = r.Status();
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw std::runtime_error(std::string("database statement failed: ") + PQerrorMessage(conn_));
  }

  int Version() {
    // MAX over an empty table is NULL; COALESCE makes it 0, below the first step.
    Result q = Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
    return static_cast<int>(q.Int(0, 0));
  }

  void Migrate() {
    // Version() reads this table, so it has to exist first.
    Exec(kMigrationsTable);
    const int current = Version();
    const auto steps = Migrations();
    // Relies on the steps being in ascending order.
    const int newest = steps.empty() ? 0 : steps.back().version;
    if (current > newest)
      throw std::runtime_error("the database has schema version " + std::to_string(current) +
                               ", newer than this service knows (" + std::to_string(newest) + ")");
    for (const Migration& m : steps) {
      // At version 2, steps 1 and 2 are skipped and 3 runs.
      if (m.version <= current) continue;
      // PostgreSQL rolls back CREATE TABLE too, so a step and its row in schema_migrations are
      // kept or dropped together. Earlier steps stay committed, and the next start goes on after
      // them.
      Exec("BEGIN");
      try {
        Exec(m.sql);
        Query("INSERT INTO schema_migrations (version, name, applied_at_ms) VALUES (?, ?, ?)",
              {std::to_string(m.version), m.name, std::to_string(NowMs())});
        Exec("COMMIT");
      } catch (const std::exception& e) {
        // Check has already copied the error text into the exception, so this call cannot
        // overwrite it.
        PQclear(PQexec(conn_, "ROLLBACK"));
        throw std::runtime_error("migration " + std::to_string(m.version) + " (" + m.name +
                                 ") failed: " + e.what());
      }
    }
  }

  // Owned here: closed by the destructor, or by the constructor when it fails.
  PGconn* conn_ = nullptr;
  // Not recursive: a method that holds it must not call another that locks.
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& connection) {
  // Throws when connecting or migrating fails, so a returned store has its schema in place.
  return std::make_unique<PostgresStore>(connection);
}

}  // namespace server
