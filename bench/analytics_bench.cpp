// The analytics: recording and serialising events with the full base event beside building the
// same JSON with nlohmann directly; the service storing a batch of 1,000 events beside a bare
// SQLite insert of the same rows in one transaction.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "platform/analytics/analytics_event.h"
#include "platform/analytics/analytics_service_client.h"
#include "server/event_store.h"
#include "server/service.h"
#include "server/settings.h"
#include "server/sqlite_store.h"
#include "services/analytics/bulwark_tally_metrics.h"

namespace {

constexpr int kEvents = 10000;
// Stands where an event's UUID goes in the template. It must occur there, since replace throws
// when find gives npos.
constexpr const char* kUuidMark = "@UUID@";

// A fresh engine on the game's content, its data in a folder of its own.
void FreshEngine(const std::filesystem::path& data) {
  engine::Runtime::LoadProject(COVERLINE_CONTENT_DIR);
  engine::Runtime::Reset();
  engine::Application::setPersistentDataPath(data.string());
}

// The process id keeps benchmark programs running at the same time out of each other's folders.
std::filesystem::path Root() {
  return std::filesystem::temp_directory_path() /
         ("coverline-bench-analytics-" + std::to_string(::getpid()));
}

// The benchmarks' folders go with the program.
const struct RootCleanup {
  ~RootCleanup() {
    // An exception leaving a destructor would end the program, so a failure to remove the folders
    // is ignored.
    std::error_code ec;
    std::filesystem::remove_all(Root(), ec);
  }
} kRootCleanup;

// Empties the folder on every call, so whatever still uses an earlier folder of the same name must
// be closed first.
std::filesystem::path Folder(const char* leaf) {
  auto p = Root() / leaf;
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

// The same parameters as nlohmann builds them: each {"type", "value"} in the base event's order.
void AddTyped(nlohmann::ordered_json& params, const std::string& name, const char* type,
              nlohmann::ordered_json value) {
  params[name] = nlohmann::ordered_json{{"type", type}, {"value", std::move(value)}};
}

// Takes the values from an event already built, with a fixed UUID and time, so the comparison
// doesn't include the making of those two.
nlohmann::ordered_json NlohmannEvent(const AnalyticsEvent& base) {
  // ordered_json keeps the order of insertion, where plain json would sort the names.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [name, value] : base.entries()) {
    // The index is the place of the held type in the variant, so the cases must follow its order:
    // a mismatch makes std::get throw. A type without a case is left out of the JSON.
    switch (value.index()) {
      case 0:
        AddTyped(params, name, "string", std::get<std::string>(value));
        break;
      case 1:
        AddTyped(params, name, "int", std::get<int32_t>(value));
        break;
      case 2:
        AddTyped(params, name, "long", std::get<int64_t>(value));
        break;
      case 3:
        AddTyped(params, name, "bool", std::get<bool>(value));
        break;
      case 4:
        AddTyped(params, name, "float", std::get<float>(value));
        break;
      case 5:
        AddTyped(params, name, "datetime", FormatAnalyticsDate(std::get<AnalyticsDate>(value)));
        break;
      default:
        break;
    }
  }
  return nlohmann::ordered_json{{"eventName", base.name()},
                                {"eventUUID", "0b6f2c1e-8a41-4f7e-9c3a-1d2e3f405162"},
                                {"eventTimestamp", "2026-12-29T04:11:19.125Z"},
                                {"eventParams", std::move(params)}};
}

// The full path of a report: the base event read from the game's state, then recorded (written
// as the service reads it and queued; the frame's file append included).
void BM_Analytics_Record10kBaseEvents(benchmark::State& state) {
  FreshEngine(Folder("record"));
  AnalyticsSettings s;
  s.devKey = "bench";
  // Twice what one iteration records: 20,000 against 10,000.
  s.maxQueuedEvents = kEvents * 2;
  std::optional<AnalyticsServiceClient> client;
  for (auto _ : state) {
    // Ending the old client, emptying its folder and starting a new one are not timed. The reset
    // comes first because Folder deletes the directory that the old client was given.
    state.PauseTiming();
    client.reset();
    client.emplace(Folder("record-queue"));
    client->Start(s);
    state.ResumeTiming();
    for (int i = 0; i < kEvents; ++i) {
      AnalyticsEvent ev = BulwarkTallyMetrics::buildBaseEvent("navigation");
      ev.SetText("nextScreen", "main").SetText("previousScreen", "map");
      client->RecordEvent(ev);
    }
    // Inside the timed part, so the cost of writing the queue counts along with that of recording.
    client->WriteQueue();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Analytics_Record10kBaseEvents)->Unit(benchmark::kMillisecond);

// The same 10,000 events' values read the same way, built and written by nlohmann.
void BM_Analytics_Record10kBaseEvents_BareNlohmann(benchmark::State& state) {
  FreshEngine(Folder("bare"));
  std::vector<std::string> lines;
  // Reserved ahead so that growth of the vector isn't timed; clear keeps this capacity for later
  // iterations.
  lines.reserve(kEvents);
  for (auto _ : state) {
    for (int i = 0; i < kEvents; ++i) {
      AnalyticsEvent ev = BulwarkTallyMetrics::buildBaseEvent("navigation");
      ev.SetText("nextScreen", "main").SetText("previousScreen", "map");
      lines.push_back(NlohmannEvent(ev).dump());
    }
    benchmark::DoNotOptimize(lines.data());
    // Freeing the 10,000 strings is left out of the time.
    state.PauseTiming();
    lines.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Analytics_Record10kBaseEvents_BareNlohmann)->Unit(benchmark::kMillisecond);

// --- the service ---------------------------------------------------------------------------

constexpr int kBatch = 1000;

// Puts the bits above 32 in the first group and the low 48 bits in the last, so 1000 gives
// 00000000-0000-4000-8000-0000000003e8. The buffer holds these 36 characters and the closing zero.
std::string Uuid(uint64_t n) {
  char out[37];
  std::snprintf(out, sizeof out, "%08x-0000-4000-8000-%012llx", static_cast<unsigned>(n >> 32),
                static_cast<unsigned long long>(n & 0xffffffffffffULL));
  return out;
}

// A batch of 1,000 events as the client sends them, numbered from `first`.
std::string Batch(uint64_t first, const std::string& eventTemplate) {
  std::string body = "{\"userID\":\"bench-user\",\"clientVersion\":\"1.0\",\"events\":[";
  for (int i = 0; i < kBatch; ++i) {
    if (i) body += ',';
    std::string e = eventTemplate;
    // Only the UUID changes from event to event. With first = 1 the batch uses 1 to 1000, and the
    // next batch starts at 1001.
    e.replace(e.find(kUuidMark), std::strlen(kUuidMark), Uuid(first + static_cast<uint64_t>(i)));
    body += e;
  }
  return body + "]}";
}

// Serialises one base event with the mark in place of its UUID, so batches are made by text
// replacement alone. It resets the engine on the way.
std::string EventTemplate() {
  FreshEngine(Folder("template"));
  AnalyticsEvent ev = BulwarkTallyMetrics::buildBaseEvent("navigation");
  ev.SetText("nextScreen", "main").SetText("previousScreen", "map");
  std::string out;
  AppendEventJson(out, ev, kUuidMark, AnalyticsDate{1798518043587});
  return out;
}

void BM_Analytics_ServiceStoresABatchOf1000(benchmark::State& state) {
  const auto folder = Folder("service");
  server::Settings settings;
  settings.dataDir = folder;
  // The key "bench" belongs to the environment "dev"; it is the key passed to Collect below.
  settings.keys = {{"dev", "bench"}};
  auto store = server::OpenSqliteStore(settings.DatabaseFile());
  const std::string tmpl = EventTemplate();
  // Carries on over the iterations, so no batch repeats a UUID of an earlier one.
  uint64_t next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // The request's text is built while the clock is stopped; only Collect and the check of its
    // status are timed.
    const std::string body = Batch(next, tmpl);
    next += kBatch;
    state.ResumeTiming();
    const server::Answer a = server::Collect(settings, *store, "bench", body);
    // An answer other than 200 marks the run as failed, so the time of a refused batch isn't
    // reported as a result.
    if (a.status != 200) state.SkipWithError(a.body.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Analytics_ServiceStoresABatchOf1000)->Unit(benchmark::kMillisecond);

// The same rows (the events as the service keeps them) inserted by one prepared statement in one
// transaction, the database in the same mode.
void BM_Analytics_ServiceStoresABatchOf1000_BareSqlite(benchmark::State& state) {
  const auto folder = Folder("bare-sqlite");
  sqlite3* db = nullptr;
  sqlite3_open((folder / "bare.db").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
               nullptr);
  sqlite3_exec(db,
               "CREATE TABLE events (seq BIGINT PRIMARY KEY, event_uuid TEXT NOT NULL UNIQUE, "
               "user_id TEXT NOT NULL, event_name TEXT NOT NULL, event_time TEXT NOT NULL, "
               "environment TEXT NOT NULL, received_at_ms BIGINT NOT NULL, body TEXT NOT NULL)",
               nullptr, nullptr, nullptr);
  const std::string tmpl = EventTemplate();
  // Both counters run on over the iterations, because seq is the primary key and event_uuid is
  // unique: a restart would make the inserts fail.
  int64_t seq = 0;
  uint64_t next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> bodies;
    for (int i = 0; i < kBatch; ++i) {
      std::string e = tmpl;
      e.replace(e.find(kUuidMark), std::strlen(kUuidMark), Uuid(next + static_cast<uint64_t>(i)));
      bodies.push_back(std::move(e));
    }
    state.ResumeTiming();
    // Takes the write lock at once instead of at the first insert, and the single commit covers
    // all 1,000 rows.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO events VALUES (?, ?, 'bench-user', 'navigation', "
                       "'2026-12-29T04:11:19.125Z', 'dev', 0, ?)",
                       -1, &st, nullptr);
    for (int i = 0; i < kBatch; ++i) {
      const std::string uuid = Uuid(next + static_cast<uint64_t>(i));
      sqlite3_bind_int64(st, 1, ++seq);
      // SQLite copies the UUID, as its string ends with this pass of the loop. The body is bound
      // without a copy, because bodies outlives the statement.
      sqlite3_bind_text(st, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, bodies[static_cast<size_t>(i)].c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      // A statement that has been stepped must be reset before new values can be bound. The reset
      // keeps the old bindings, which the next pass overwrites.
      sqlite3_reset(st);
    }
    // The statement has to be finalised before the database is closed, or sqlite3_close would
    // refuse with SQLITE_BUSY.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    next += kBatch;
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Analytics_ServiceStoresABatchOf1000_BareSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
