#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>

#include "server/migrations.h"

namespace server {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A prepared statement, finalised with its scope; values are always bound, never spliced in.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The text must outlive the statement's next step.
  Statement& Bind(int i, const std::string& text) {
    Check(sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
    return *this;
  }
  Statement& Bind(int, std::string&&) = delete;
  Statement& Bind(int i, int64_t v) {
    Check(sqlite3_bind_int64(stmt_, i, v));
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("database step failed: ") + sqlite3_errmsg(db_));
  }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK)
      throw std::runtime_error(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(const std::filesystem::path& file) : file_(file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.string().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error(file.string() + ": cannot open the database: " + why);
    }
    try {
      Exec("PRAGMA journal_mode=WAL");
      Exec("PRAGMA synchronous=NORMAL");
      sqlite3_busy_timeout(db_, 5000);
      Migrate();
    } catch (const std::exception& e) {
      sqlite3_close(db_);
      throw std::runtime_error(file.string() + ": " + e.what());
    }
  }
  ~SqliteStore() override { sqlite3_close(db_); }

  int SchemaVersion() override {
    std::lock_guard lock(mutex_);
    return Version();
  }

  size_t AddEvents(const std::vector<NewEvent>& events, int64_t receivedAtMs) override {
    if (events.empty()) return 0;
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
      Statement reserve(db_,
                        "UPDATE counters SET value = value + ? WHERE name = 'events' "
                        "RETURNING value");
      reserve.Bind(1, static_cast<int64_t>(events.size()));
      if (!reserve.Step()) throw std::runtime_error("the events counter is missing");
      int64_t seq = reserve.Int(0) - static_cast<int64_t>(events.size());
      while (reserve.Step()) {
      }
      Statement insert(db_,
                       "INSERT INTO events (seq, event_uuid, user_id, event_name, event_time, "
                       "environment, received_at_ms, body) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (event_uuid) DO NOTHING");
      size_t stored = 0;
      for (const NewEvent& e : events) {
        insert.Bind(1, ++seq)
            .Bind(2, e.uuid)
            .Bind(3, e.userId)
            .Bind(4, e.name)
            .Bind(5, e.time)
            .Bind(6, e.environment)
            .Bind(7, receivedAtMs)
            .Bind(8, e.body);
        insert.Step();
        stored += static_cast<size_t>(sqlite3_changes(db_));
        insert.Reset();
      }
      Exec("COMMIT");
      return stored;
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::vector<StoredEvent> EventsOfUser(const std::string& userId, size_t limit) override {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "SELECT seq, event_uuid, user_id, event_name, event_time, environment, "
                "received_at_ms, body FROM events WHERE user_id = ? ORDER BY seq LIMIT ?");
    q.Bind(1, userId).Bind(2, static_cast<int64_t>(std::min<size_t>(limit, INT64_MAX)));
    std::vector<StoredEvent> out;
    while (q.Step()) {
      out.push_back(StoredEvent{q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5),
                                q.Int(6), q.Text(7)});
    }
    return out;
  }

  size_t EventCount() override {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT COUNT(*) FROM events");
    q.Step();
    return static_cast<size_t>(q.Int(0));
  }

  void SetEngageRule(const std::string& decisionPoint, const std::string& parameters) override {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "INSERT INTO engage_rules (decision_point, parameters, updated_at_ms) "
                "VALUES (?, ?, ?) ON CONFLICT (decision_point) DO UPDATE SET "
                "parameters = excluded.parameters, updated_at_ms = excluded.updated_at_ms");
    q.Bind(1, decisionPoint).Bind(2, parameters).Bind(3, NowMs());
    q.Step();
  }

  std::optional<std::string> EngageRule(const std::string& decisionPoint) override {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT parameters FROM engage_rules WHERE decision_point = ?");
    q.Bind(1, decisionPoint);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
  }

  std::optional<Player> FindPlayer(const std::string& username) override {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "SELECT username, identity_id, salt, password_hash, iterations FROM players "
                "WHERE username = ?");
    q.Bind(1, username);
    if (!q.Step()) return std::nullopt;
    return Player{q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4)};
  }

  bool AddPlayer(const Player& p, int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "INSERT INTO players (username, identity_id, salt, password_hash, iterations, "
                "created_at_ms) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    q.Bind(1, p.username)
        .Bind(2, p.identityId)
        .Bind(3, p.salt)
        .Bind(4, p.passwordHash)
        .Bind(5, p.iterations)
        .Bind(6, nowMs);
    q.Step();
    return sqlite3_changes(db_) == 1;
  }

  void AddSession(const std::string& tokenHash, const std::string& identityId, int64_t expiresAtMs,
                  int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    Statement drop(db_, "DELETE FROM sessions WHERE expires_at_ms < ?");
    drop.Bind(1, nowMs);
    drop.Step();
    Statement q(db_,
                "INSERT INTO sessions (token_hash, identity_id, expires_at_ms) VALUES (?, ?, ?)");
    q.Bind(1, tokenHash).Bind(2, identityId).Bind(3, expiresAtMs);
    q.Step();
  }

  std::optional<std::string> SessionIdentity(const std::string& tokenHash, int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "SELECT identity_id FROM sessions WHERE token_hash = ? AND expires_at_ms >= ?");
    q.Bind(1, tokenHash).Bind(2, nowMs);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
  }

  std::optional<PlayerRecord> Record(const std::string& table, const std::string& id) override {
    std::lock_guard lock(mutex_);
    return RecordLocked(table, id);
  }

  PlayerRecord PutClientRecord(const std::string& table, const PlayerRecord& r,
                               int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "INSERT INTO player_records (table_name, id, idfa, server_json, client_json, "
                "analytics_ids_json, updated_at_ms) VALUES (?, ?, ?, '', ?, ?, ?) "
                "ON CONFLICT (table_name, id) DO UPDATE SET idfa = excluded.idfa, "
                "client_json = excluded.client_json, "
                "analytics_ids_json = excluded.analytics_ids_json, "
                "updated_at_ms = excluded.updated_at_ms");
    q.Bind(1, table)
        .Bind(2, r.id)
        .Bind(3, r.idfa)
        .Bind(4, r.clientJson)
        .Bind(5, r.analyticsIDsJson)
        .Bind(6, nowMs);
    q.Step();
    return RecordLocked(table, r.id).value_or(r);
  }

  void SetServerJson(const std::string& table, const std::string& id, const std::string& serverJson,
                     int64_t nowMs) override {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "INSERT INTO player_records (table_name, id, idfa, server_json, client_json, "
                "analytics_ids_json, updated_at_ms) VALUES (?, ?, '', ?, '', '', ?) "
                "ON CONFLICT (table_name, id) DO UPDATE SET server_json = excluded.server_json, "
                "updated_at_ms = excluded.updated_at_ms");
    q.Bind(1, table).Bind(2, id).Bind(3, serverJson).Bind(4, nowMs);
    q.Step();
  }

 private:
  std::optional<PlayerRecord> RecordLocked(const std::string& table, const std::string& id) {
    Statement q(db_,
                "SELECT id, idfa, server_json, client_json, analytics_ids_json FROM player_records "
                "WHERE table_name = ? AND id = ?");
    q.Bind(1, table).Bind(2, id);
    if (!q.Step()) return std::nullopt;
    return PlayerRecord{q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)};
  }

  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw std::runtime_error(why);
    }
  }

  int Version() {
    Statement q(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    q.Step();
    return static_cast<int>(q.Int(0));
  }

  void Migrate() {
    Exec(kMigrationsTable);
    const int current = Version();
    const auto steps = Migrations();
    const int newest = steps.empty() ? 0 : steps.back().version;
    if (current > newest)
      throw std::runtime_error("the database has schema version " + std::to_string(current) +
                               ", newer than this service knows (" + std::to_string(newest) + ")");
    for (const Migration& m : steps) {
      if (m.version <= current) continue;
      Exec("BEGIN IMMEDIATE");
      try {
        Exec(m.sql);
        Statement done(db_,
                       "INSERT INTO schema_migrations (version, name, applied_at_ms) "
                       "VALUES (?, ?, ?)");
        const std::string name = m.name;
        done.Bind(1, static_cast<int64_t>(m.version)).Bind(2, name).Bind(3, NowMs());
        done.Step();
        Exec("COMMIT");
      } catch (const std::exception& e) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw std::runtime_error("migration " + std::to_string(m.version) + " (" + m.name +
                                 ") failed: " + e.what());
      }
    }
  }

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file) {
  return std::make_unique<SqliteStore>(file);
}

}  // namespace server
