// The store on PostgreSQL, on a throw-away cluster: the schema migrated once for services
// starting together, each event stored once with arrival numbers that services storing at the
// same time never share, the rules, players, sessions and records as the embedded store keeps
// them, and the service's logins and records over it. Skipped with a message where the
// PostgreSQL server package is missing.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/migrations.h"
#include "server/open_store.h"
#include "server/postgres_store.h"
#include "server/service.h"
#include "server/tests/postgres_cluster.h"
#include "server/tests/test_server.h"

namespace server {
namespace {

using testing::PostgresCluster;

// One cluster serves the suite, while each test works in a new database of its own, so no test
// sees another's rows.
class PostgresStoreTest : public ::testing::Test {
 protected:
  // A failed start is only noted here; SetUp then skips each test with the reason.
  static void SetUpTestSuite() {
    std::string why;
    if (auto started = PostgresCluster::Start(&why))
      cluster_.emplace(std::move(*started));
    else
      skipped_ = why;
  }
  // Destroys the cluster here, which stops the server and removes its folder before the program's
  // statics go.
  static void TearDownTestSuite() { cluster_.reset(); }
  void SetUp() override {
    // Has to come first: the skip leaves SetUp before the empty cluster_ is used, and the test
    // body does not run.
    if (!cluster_) GTEST_SKIP() << skipped_;
    // Databases are not dropped between tests, so each needs a new name: t1, t2 and so on.
    static int next = 0;
    database_ = "t" + std::to_string(++next);
    ASSERT_TRUE(cluster_->CreateDatabase(database_));
  }
  std::string Connection() const { return cluster_->Connection(database_); }

  static inline std::optional<PostgresCluster> cluster_;
  static inline std::string skipped_;
  std::string database_;
};

// The number fills the last twelve digits, so 7 ends in 000000000007 and equal numbers give the
// same event. The 36 characters and their terminator fit the 40 bytes.
NewEvent Event(int i, const std::string& user = "u1") {
  char uuid[40];
  std::snprintf(uuid, sizeof uuid, "00000000-0000-0000-0000-%012d", i);
  return NewEvent{
      uuid, user, "loadGame", "2026-12-29T04:11:19.125Z", "dev", R"({"eventName":"loadGame"})"};
}

TEST_F(PostgresStoreTest, TheSchemaIsMigratedOnceAndAReopenedStoreKeepsItsData) {
  {
    auto store = OpenPostgresStore(Connection());
    EXPECT_EQ(store->SchemaVersion(), Migrations().back().version);
    // The answer is the number of events newly stored.
    EXPECT_EQ(store->AddEvents({Event(1), Event(2)}, 100), 2u);
    store->SetEngageRule("VideoViewer", R"({"optionName":"True"})");
  }
  auto again = OpenPostgresStore(Connection());
  EXPECT_EQ(again->EventCount(), 2u);
  EXPECT_EQ(again->EngageRule("VideoViewer").value_or(""), R"({"optionName":"True"})");
  EXPECT_FALSE(again->EngageRule("Other"));
  EXPECT_THROW(OpenPostgresStore(cluster_->Connection("missing_database")), std::runtime_error);
}

TEST_F(PostgresStoreTest, ServicesStoringTogetherNeverShareAnArrivalNumberOrAnEvent) {
  // Four services over one database, each sending its batches (and one batch all send).
  constexpr int kServices = 4, kBatches = 10, kPerBatch = 5;
  std::vector<std::thread> services;
  for (int s = 0; s < kServices; ++s)
    services.emplace_back([this, s] {
      // Each thread has a store of its own, opened on a database without a schema, so the
      // migrations are raced as well as the inserts.
      auto store = OpenPostgresStore(Connection());
      for (int b = 0; b < kBatches; ++b) {
        std::vector<NewEvent> batch;
        // Service 2, batch 3, event 4 gives 2034. This stays unique while a batch has at most 10
        // events and a service at most 100 batches.
        for (int i = 0; i < kPerBatch; ++i) batch.push_back(Event(1000 * s + 10 * b + i));
        store->AddEvents(batch, 1);
      }
      // The same event from all four services, to be kept once.
      store->AddEvents({Event(999999)}, 1);
    });
  for (auto& t : services) t.join();
  auto store = OpenPostgresStore(Connection());
  const auto events = store->EventsOfUser("u1", 100000);
  // 4 * 10 * 5 + 1 = 201, the last one being the shared event.
  EXPECT_EQ(events.size(), static_cast<size_t>(kServices * kBatches * kPerBatch + 1));
  std::set<int64_t> seqs;
  for (const auto& e : events) seqs.insert(e.seq);
  // A set drops repeats, so equal sizes mean that no two events have the same number.
  EXPECT_EQ(seqs.size(), events.size());
  EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                             [](const auto& a, const auto& b) { return a.seq < b.seq; }));
}

TEST_F(PostgresStoreTest, PlayersSessionsAndRecordsAreKeptAsTheEmbeddedStoreKeepsThem) {
  auto store = OpenPostgresStore(Connection());
  const Player p{"FAKE_IDFA_1", "local:1", "salt", "hash", 1000};
  EXPECT_TRUE(store->AddPlayer(p, 1));
  EXPECT_FALSE(store->AddPlayer(p, 2)) << "the name is taken";
  EXPECT_EQ(store->FindPlayer("FAKE_IDFA_1")->identityId, "local:1");
  EXPECT_FALSE(store->FindPlayer("nobody"));

  // Ends at 1000, added at time 0. The checks take 999 and 1001, one on each side of the end.
  store->AddSession("h1", "local:1", 1000, 0);
  EXPECT_EQ(store->SessionIdentity("h1", 999).value_or(""), "local:1");
  EXPECT_FALSE(store->SessionIdentity("h1", 1001)) << "ended";
  store->AddSession("h2", "local:1", 5000, 2000);  // drops the ended one
  // Asked for time 0, when h1 would still be open if its row existed, so this shows that the row
  // was deleted and not merely out of date.
  EXPECT_FALSE(store->SessionIdentity("h1", 0));

  store->SetServerJson("beacon-dev", "local:1", R"({"numPayments":3})", 1);
  const PlayerRecord stored =
      store->PutClientRecord("beacon-dev", {"local:1", "FAKE_IDFA_1", "ignored", "{}", "[]"}, 2);
  // The "ignored" server part sent by the client gives way to the stored one; with nothing stored,
  // as for local:2 below, the result is empty.
  EXPECT_EQ(stored.serverJson, R"({"numPayments":3})");
  EXPECT_EQ(stored.clientJson, "{}");
  EXPECT_EQ(store->PutClientRecord("beacon-dev", {"local:2", "x", "ignored", "", ""}, 3).serverJson,
            "");
  // The same identity under another table name has no record.
  EXPECT_FALSE(store->Record("beacon-pro", "local:1"));
}

TEST_F(PostgresStoreTest, TheServiceChosenForPostgresqlSignsUpAndKeepsRecordsThere) {
  spdlog::set_level(spdlog::level::warn);
  Settings settings = testing::TestSettings(testing::MakeTempFolder());
  settings.storeKind = "postgresql";
  settings.postgresConnection = Connection();
  // Declared before the service, which works on this store, so it is destroyed after it.
  auto store = OpenStore(settings);
  Service service(settings, *store);
  service.Start();
  httplib::Client client("127.0.0.1", service.port());
  auto signup =
      client.Post("/dev/players/signup", R"({"username":"p","password":"s"})", "application/json");
  ASSERT_TRUE(signup);
  ASSERT_EQ(signup->status, 200) << signup->body;
  const auto answer = nlohmann::json::parse(signup->body);
  const std::string identity = answer["cognitoIdentity"]["IdentityId"];
  httplib::Headers bearer{
      {"Authorization", "Bearer " + answer["cognitoIdentity"]["Token"].get<std::string>()}};
  auto put = client.Put(("/records/beacon-dev/" + identity).c_str(), bearer,
                        R"({"idfa":"p","analyticsIDsJson":"[]"})", "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200);
  // Read from the store itself, which shows that the PUT over HTTP arrived in PostgreSQL.
  EXPECT_EQ(store->Record("beacon-dev", identity)->idfa, "p");
  service.Stop();
  std::error_code ec;
  // With an error_code a failed removal does not throw, so leftovers cannot fail the test.
  std::filesystem::remove_all(settings.dataDir, ec);
}

}  // namespace
}  // namespace server
