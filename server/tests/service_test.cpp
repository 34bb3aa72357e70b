/*
 * Sends event batches and decision requests to the analytics service and checks both the answer
 * and what the store then holds. Event and Batch build a valid body, and most refusal tests spoil
 * one thing in it, so that the refusal can have only that cause. Tests of keys, limits and health
 * go over HTTP, while those of the body's format mostly call Collect directly with the server's
 * settings and store. The last tests leave the server out: they open the SQLite store and load or
 * check settings on temporary folders. JSON is ordered throughout, because the order of members is
 * part of what is tested.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/analytics/analytics_event.h"
#include "server/migrations.h"
#include "server/tests/test_server.h"

namespace server {
namespace {

using testing::kDevKey;
using testing::kLiveKey;
using testing::TestServer;
using json = nlohmann::ordered_json;

// A valid event with two typed parameters. In each parameter "type" stands before "value", as the
// collector requires; the ValueBeforeType row below shows the reverse being refused.
json Event(const std::string& uuid, const std::string& name = "loadGame") {
  return json{{"eventName", name},
              {"eventUUID", uuid},
              {"eventTimestamp", "2026-12-29T04:11:19.125Z"},
              {"eventParams",
               {{"userLevel", {{"type", "int"}, {"value", 3}}},
                {"clientVersion", {{"type", "string"}, {"value", "1.0"}}}}}};
}

// The events are pushed one by one into an explicit array, so a single event still gives a list
// and json cannot take the braces for an object.
json Batch(std::initializer_list<json> events, const std::string& user = "user-1") {
  json b{{"userID", user}, {"clientVersion", "1.0"}, {"events", json::array()}};
  for (const json& e : events) b["events"].push_back(e);
  return b;
}

// Events are told apart by these ids alone, so using one again in a later batch makes that event a
// repeat.
const char* kUuid1 = "0b6f2c1e-8a41-4f7e-9c3a-1d2e3f405162";
const char* kUuid2 = "1c7a3d2f-9b52-4a8f-8d4b-2e3f40516273";

class ServiceTest : public ::testing::Test {
 protected:
  // An empty key sends no X-Analytics-Key header, which is how a request without a key is tested.
  httplib::Result Post(const std::string& path, const std::string& body,
                       const std::string& key = kDevKey) {
    httplib::Client client(server_.host(), server_.port());
    httplib::Headers headers;
    if (!key.empty()) headers.emplace("X-Analytics-Key", key);
    return client.Post(path.c_str(), headers, body, "application/json");
  }
  TestServer server_;
};

// A repeated batch is a success that stores nothing, so a client that missed the first answer can
// send it again.
TEST_F(ServiceTest, ABatchSentTwiceIsStoredOnce) {
  const std::string body = Batch({Event(kUuid1), Event(kUuid2, "navigation")}).dump();
  auto first = Post("/analytics/collect", body);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(json::parse(first->body)["stored"], 2);
  auto again = Post("/analytics/collect", body);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(json::parse(again->body)["stored"], 0);
  // "received" counts what the batch held and "stored" only what was new, hence 2 and 0 for the
  // repeat.
  EXPECT_EQ(json::parse(again->body)["received"], 2);

  const auto events = server_.store().EventsOfUser("user-1", 100);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "loadGame");
  EXPECT_EQ(events[1].name, "navigation");
  EXPECT_EQ(events[0].environment, "dev");
  // Arrival numbers follow the order within the batch.
  EXPECT_LT(events[0].seq, events[1].seq);
  // The event is kept as sent, its parameters in their order.
  EXPECT_EQ(json::parse(events[0].body)["eventParams"].begin().key(), "userLevel");
}

TEST_F(ServiceTest, TheLiveKeyStoresInTheLiveEnvironment) {
  auto r = Post("/analytics/collect", Batch({Event(kUuid1)}).dump(), kLiveKey);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // The body is the same as under the other key, so the environment comes from the key and not
  // from anything the client writes.
  EXPECT_EQ(server_.store().EventsOfUser("user-1", 10).at(0).environment, "live");
}

TEST_F(ServiceTest, RequestsWithoutAKnownKeyAreRefused) {
  const std::string body = Batch({Event(kUuid1)}).dump();
  // No header, a wrong key, the first five characters of the real key, and the real key with one
  // more. The last two would pass a comparison that looked only at a common beginning.
  for (const std::string& key : {std::string(), std::string("wrong"),
                                 std::string(kDevKey).substr(0, 5), std::string(kDevKey) + "x"}) {
    SCOPED_TRACE(key);
    auto collect = Post("/analytics/collect", body, key);
    ASSERT_TRUE(collect);
    EXPECT_EQ(collect->status, 401);
    auto engage = Post("/analytics/engage", R"({"userID":"u","decisionPoint":"VideoViewer"})", key);
    ASSERT_TRUE(engage);
    EXPECT_EQ(engage->status, 401);
  }
  // Checked after all the keys, so none of the refused batches left an event behind.
  EXPECT_EQ(server_.store().EventCount(), 0u);
}

// One refused body; `name` becomes the ending of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct Malformed {
  const char* name;
  std::string body;
};

class MalformedBatchTest : public ::testing::TestWithParam<Malformed> {};

// Each row has a server of its own, so the zero count belongs to that body alone. Collect is
// called without HTTP, which leaves only the body to be refused.
TEST_P(MalformedBatchTest, IsRefusedWithABadRequestAndStoresNothing) {
  TestServer server;
  const Answer a = Collect(server.settings(), server.store(), kDevKey, GetParam().body);
  EXPECT_EQ(a.status, 400) << a.body;
  EXPECT_TRUE(json::parse(a.body).contains("error"));
  EXPECT_EQ(server.store().EventCount(), 0u);
}

// The event keeps its two good parameters, so a refusal can only come from "bad".
json WithParam(const json& param) {
  json e = Event(kUuid1);
  e["eventParams"]["bad"] = param;
  return Batch({e});
}

// Wraps an int in `depth` object parameters: Nested(0) is the bare int, Nested(1) an object whose
// "inner" is that int, and Nested(9) has nine objects around it.
json Nested(int depth) {
  json p{{"type", "int"}, {"value", 1}};
  for (int i = 0; i < depth; ++i) p = json{{"type", "object"}, {"value", {{"inner", p}}}};
  return p;
}

// The rows go from the whole body down to single values. 4294967296 is 2^32, which would become 0
// if cut to 32 bits, so the int has to be refused and not shortened. The product rows each leave
// out an amount: one in an item, one in the real currency.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MalformedBatchTest,
    ::
        testing::
            Values(
                Malformed{"NotJson", "{\"userID\": "}, Malformed{"NotAnObject", "[1, 2]"},
                Malformed{"NoUser", json{{"events", {Event(kUuid1)}}}.dump()},
                Malformed{"EmptyUser", Batch({Event(kUuid1)}, "").dump()},
                Malformed{"NoEvents", json{{"userID", "u"}, {"events", json::array()}}.dump()},
                Malformed{"EventsNotAList", json{{"userID", "u"}, {"events", "x"}}.dump()},
                Malformed{"BadUuid", Batch({Event("not-a-uuid")}).dump()},
                Malformed{"NameWithSpaces", Batch({Event(kUuid1, "load game")}).dump()},
                Malformed{"NoParams",
                          [] {
                            json e = Event(kUuid1);
                            // Removed from a finished event, so everything else in it stays valid.
                            e.erase("eventParams");
                            return Batch({e}).dump();
                          }()},
                Malformed{"UntypedParam", WithParam(json{{"value", 1}}).dump()},
                Malformed{"UnknownType", WithParam(json{{"type", "blob"}, {"value", 1}}).dump()},
                Malformed{"IntBeyond32Bits",
                          WithParam(json{{"type", "int"}, {"value", 4294967296LL}}).dump()},
                Malformed{"TextAsBool",
                          WithParam(json{{"type", "bool"}, {"value", "true"}}).dump()},
                Malformed{
                    "ProductLineWithoutAmount",
                    WithParam(
                        json{{"type", "product"},
                             {"value", {{"items", {{{"name", "Gold"}, {"type", "X"}}}}}}})
                        .dump()},
                Malformed{"NestedTooDeep", WithParam(Nested(9)).dump()},
                Malformed{
                    "ValueBeforeType",
                    [] {
                      json e = Event(kUuid1);
                      // Can be written only because ordered_json keeps members as given; a sorting
                      // json would put "type" first again and the body would be valid.
                      e["eventParams"]["late"] = json{{"value", 1}, {"type", "int"}};
                      return Batch({e}).dump();
                    }()},
                Malformed{"ObjectWhereATextGoes",
                          WithParam(json{{"type", "string"}, {"value", {{"a", 1}}}}).dump()},
                Malformed{"RealCurrencyWithoutAmount",
                          WithParam(json{{"type", "product"},
                                         {"value", {{"realCurrency", {{"currencyType", "EUR"}}}}}})
                              .dump()}),
    [](const auto& info) { return std::string(info.param.name); });

// The event is written by the game's own code and read by the service's, so a change of format on
// one side alone fails here.
TEST_F(ServiceTest, EveryTypeTheGameWritesIsAccepted) {
  AnalyticsEvent e("transaction");
  AnalyticsParams nested;
  // The quotes check that the writer's escaping is understood by the service's parser.
  nested.SetText("rewardName", "a \"quoted\" name");
  AnalyticsProduct product;
  product.AddItem("VIPPoints", "VIP", 10).AddVirtualCurrency("Gold", "PREMIUM", 160);
  product.SetRealCurrency("EUR", 1.99);
  // One parameter for each setter. 1LL << 40 is 1,099,511,627,776, too large for an int but
  // accepted as a long, and the product named "empty" has no items or currencies.
  e.SetText("t", "x")
      .SetInt("i", -3)
      .SetLong("l", 1LL << 40)
      .SetBool("b", false)
      .SetFloat("f", 0.5f)
      .SetDate("d", AnalyticsDate{1798518043587})
      .SetParams("n", nested)
      .SetProduct("p", product)
      .SetProduct("empty", AnalyticsProduct());
  std::string line;
  AppendEventJson(line, e, kUuid1, AnalyticsDate{1798518043587});
  // Joined as text and not parsed and dumped again, so the comparison below is byte for byte with
  // what the game wrote.
  const std::string body = R"({"userID":"u","events":[)" + line + "]}";
  const Answer a = Collect(server_.settings(), server_.store(), kDevKey, body);
  EXPECT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(server_.store().EventsOfUser("u", 1).at(0).body, line) << "kept as sent";
}

TEST_F(ServiceTest, UnknownMembersAreSkippedButNotToAnyDepth) {
  json e = Event(kUuid1);
  // An unknown member with an object, a list and another object inside: it is skipped, and the
  // batch is still stored.
  e["extra"] = json{{"a", {1, 2, {{"b", true}}}}};
  EXPECT_EQ(Collect(server_.settings(), server_.store(), kDevKey, Batch({e}).dump()).status, 200);
  // 100,000 open brackets would exhaust the stack of a parser that recursed without a limit. They
  // sit in an unknown member, so skipping must count depth as well.
  const std::string deep =
      R"({"userID":"u","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const Answer a = Collect(server_.settings(), server_.store(), kDevKey, deep);
  EXPECT_EQ(a.status, 400);
  // The text is checked because a missing events list would also give a 400.
  EXPECT_NE(a.body.find("nested too deep"), std::string::npos) << a.body;
}

TEST_F(ServiceTest, ABatchBeyondTheLimitsIsTooLarge) {
  // A server of its own with small limits, set by the lambda before the server is built; the
  // fixture's server keeps the usual ones.
  testing::TestServer small([] {
    Settings s = testing::TestSettings(testing::MakeTempFolder());
    s.maxBatchEvents = 2;
    s.maxBodyBytes = 2000;
    return s;
  }());
  httplib::Client client(small.host(), small.port());
  httplib::Headers headers{{"X-Analytics-Key", kDevKey}};
  // Three events against a limit of two. The body is roughly 700 bytes, well below 2000, so only
  // the count can refuse it.
  auto many = client.Post(
      "/analytics/collect", headers,
      Batch({Event(kUuid1), Event(kUuid2), Event("2d8b4e30-ac63-4b90-9e5c-3f4051627384")}).dump(),
      "application/json");
  ASSERT_TRUE(many);
  EXPECT_EQ(many->status, 413);
  json big = Event(kUuid1);
  // The reverse case: one event, whose 3000 characters alone pass the 2000 bytes.
  big["eventParams"]["text"] = json{{"type", "string"}, {"value", std::string(3000, 'x')}};
  auto heavy = client.Post("/analytics/collect", headers, Batch({big}).dump(), "application/json");
  ASSERT_TRUE(heavy);
  EXPECT_EQ(heavy->status, 413);
  // A batch over the limit is refused whole; its first two events are not kept either.
  EXPECT_EQ(small.store().EventCount(), 0u);
  std::error_code ec;
  std::filesystem::remove_all(small.settings().dataDir, ec);
}

TEST_F(ServiceTest, EngageAnswersTheRuleOfItsDecisionPointAndTheDefaultWithout) {
  server_.store().SetEngageRule("VideoViewer", R"({"optionName":"True"})");
  auto ruled = Post("/analytics/engage", R"({"userID":"u","decisionPoint":"VideoViewer"})");
  ASSERT_TRUE(ruled);
  EXPECT_EQ(ruled->status, 200);
  // Compared as parsed JSON, so spacing does not matter. The stored rule is text, but it must
  // arrive as an object under "parameters" and not as a string.
  EXPECT_EQ(json::parse(ruled->body),
            json::parse(R"({"decisionPoint":"VideoViewer","parameters":{"optionName":"True"}})"));
  auto unruled = Post("/analytics/engage", R"({"userID":"u","decisionPoint":"Nobody"})");
  ASSERT_TRUE(unruled);
  EXPECT_EQ(unruled->status, 200);
  // A decision point without a rule is no error: the answer is 200 with an empty object.
  EXPECT_EQ(json::parse(unruled->body)["parameters"], json::object());
  auto bad = Post("/analytics/engage", R"({"userID":"u"})");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  // A newer rule replaces the older.
  server_.store().SetEngageRule("VideoViewer", R"({"optionName":"False"})");
  EXPECT_EQ(*server_.store().EngageRule("VideoViewer"), R"({"optionName":"False"})");
}

TEST_F(ServiceTest, HealthAnswersWithoutAKeyAndNamesTheSchema) {
  // Uses a plain client because the Post helper would add the key.
  httplib::Client client(server_.host(), server_.port());
  auto r = client.Get("/health");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // Compared with the last migration, so a new migration needs no change here.
  EXPECT_EQ(json::parse(r->body)["schemaVersion"], Migrations().back().version);
}

TEST_F(ServiceTest, EventsAndRulesSurviveARestartOnTheSameFolder) {
  // Stored before the restart, so that the later batch can repeat it.
  ASSERT_EQ(Post("/analytics/collect", Batch({Event(kUuid1)}).dump())->status, 200);
  server_.store().SetEngageRule("ABCD_TEST", R"({"actionABTest":2})");
  server_.Restart();
  EXPECT_EQ(server_.store().EventsOfUser("user-1", 10).size(), 1u);
  EXPECT_EQ(*server_.store().EngageRule("ABCD_TEST"), R"({"actionABTest":2})");
  // The numbering goes on after the restart, and the batch is still known.
  ASSERT_EQ(
      json::parse(
          Post("/analytics/collect", Batch({Event(kUuid1), Event(kUuid2)}).dump())->body)["stored"],
      1);
  const auto events = server_.store().EventsOfUser("user-1", 10);
  ASSERT_EQ(events.size(), 2u);
  // Had the numbering begun again, the new event's number would not be above the old one's.
  EXPECT_GT(events[1].seq, events[0].seq);
}

TEST(SqliteStoreTest, ADatabaseOfANewerServiceIsRefused) {
  const auto folder = testing::MakeTempFolder();
  // The temporary store is closed at the end of this statement, leaving a migrated file for the
  // next opening to find.
  OpenSqliteStore(folder / "a.db")->SchemaVersion();
  {
    auto store = OpenSqliteStore(folder / "a.db");
    EXPECT_EQ(store->SchemaVersion(), Migrations().back().version);
  }
  {
    // What a later service would have left.
    auto store = OpenSqliteStore(folder / "a.db");
  }
  // Adds a migration numbered 999, above the last one this service knows, through the sqlite3
  // shell while no store has the file open.
  std::string sql = "sqlite3 '" + (folder / "a.db").string() +
                    "' \"INSERT INTO schema_migrations VALUES (999, 'future', 0)\"";
  if (std::system(sql.c_str()) != 0) GTEST_SKIP() << "no sqlite3 shell";
  // Refused on opening, before anything is read or written under a schema the service does not
  // know.
  EXPECT_THROW(OpenSqliteStore(folder / "a.db"), std::runtime_error);
  std::filesystem::remove_all(folder);
}

// Each case starts from settings that pass and changes one thing, so the throw has one cause.
TEST(SettingsTest, SettingsThatCannotServeAreRefused) {
  const auto folder = testing::MakeTempFolder();
  Settings none = testing::TestSettings(folder);
  none.keys.clear();
  EXPECT_THROW(CheckSettings(none), std::runtime_error);
  Settings empty = testing::TestSettings(folder);
  // An environment with an empty key is refused even though the map itself is not empty.
  empty.keys["dev"] = "";
  EXPECT_THROW(CheckSettings(empty), std::runtime_error);
  Settings half = testing::TestSettings(folder);
  // A certificate without its private key; TLS needs both.
  half.tlsCertificate = folder / "cert.pem";
  EXPECT_THROW(CheckSettings(half), std::runtime_error);
  // The control: the unchanged settings pass, so none of the throws above came from the base.
  EXPECT_NO_THROW(CheckSettings(testing::TestSettings(folder)));
  std::filesystem::remove_all(folder);
}

TEST(SettingsTest, AFileIsReadWithItsPathsBesideItAndItsFaultsNamed) {
  const auto folder = testing::MakeTempFolder();
  const auto file = folder / "settings.json";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // LoadSettings reads it.
  std::ofstream(file) << R"({"port": 9000, "dataDir": "data", "keys": {"dev": "k1"},
    "tls": {"certificate": "c.pem", "key": "/abs/k.pem"}, "limits": {"maxBatchEvents": 10}})";
  const Settings s = LoadSettings(file);
  EXPECT_EQ(s.port, 9000);
  // A relative path is taken from the settings file's folder and not from the working directory;
  // an absolute one, like the key's below, stays as it is.
  EXPECT_EQ(s.dataDir, folder / "data");
  EXPECT_EQ(s.tlsCertificate, folder / "c.pem");
  EXPECT_EQ(s.tlsKey, "/abs/k.pem");
  EXPECT_EQ(s.maxBatchEvents, 10u);
  EXPECT_EQ(s.EnvironmentOfKey("k1"), "dev");
  // An unknown key gives an empty name and no exception, so callers test for emptiness.
  EXPECT_EQ(s.EnvironmentOfKey("k2"), "");
  // Opening the file again empties it first, so the settings above are gone and only the faulty
  // key is left.
  std::ofstream(file) << R"({"keys": {"dev": 5}})";
  // Caught by hand, since EXPECT_THROW would not show the message, which has to name the faulty
  // member by its path.
  try {
    LoadSettings(file);
    // Reached only if nothing was thrown.
    ADD_FAILURE() << "a key that is no text was read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("keys.dev"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace server
