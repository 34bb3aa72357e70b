// The backend's half of the service: sign-up and login with a hashed secret, the session token
// that reaches only its own record and ends, the server's own "serverJson", the remote
// configuration files, and everything kept across a restart.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "server/beacon_routes.h"
#include "server/tests/test_server.h"

namespace server {
namespace {

using testing::TestServer;
using json = nlohmann::ordered_json;

// In milliseconds, the unit of the epoch time that GetRecord is given, so 61 * kMinute adds
// 3,660,000.
constexpr int64_t kMinute = 60 * 1000;

// Each test has its own server, and each helper call opens a new client at the server's current
// host and port. Nothing but the token passed in ties two requests together, so requests go on
// working after server_.Restart().
class BeaconServiceTest : public ::testing::Test {
 protected:
  // The Result is false only when no HTTP answer came at all; a 404 is still a true Result, which
  // is why tests check the Result first and the status after it.
  httplib::Result Post(const std::string& path, const std::string& body) {
    httplib::Client client(server_.host(), server_.port());
    return client.Post(path.c_str(), body, "application/json");
  }
  // An empty token sends no Authorization header, which is a different request from a header with
  // an unknown token.
  httplib::Result Get(const std::string& path, const std::string& token = {}) {
    httplib::Client client(server_.host(), server_.port());
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client.Get(path.c_str(), headers);
  }
  // A braced list of pairs becomes a JSON object here, so {{"id", mine}} is sent as one member
  // named id.
  httplib::Result Put(const std::string& path, const json& body, const std::string& token) {
    httplib::Client client(server_.host(), server_.port());
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    return client.Put(path.c_str(), headers, body.dump(), "application/json");
  }
  // Built through json so that quotes or backslashes in a name or secret would be escaped.
  static std::string Credentials(const std::string& user, const std::string& secret) {
    return json{{"username", user}, {"password", secret}}.dump();
  }
  // Signs up and answers the login's identity and token.
  std::pair<std::string, std::string> SignUp(const std::string& user, const std::string& secret) {
    auto r = Post("/dev/players/signup", Credentials(user, secret));
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    const json j = json::parse(r->body);
    // Identity first, token second: the structured bindings in the tests rely on this order, and
    // both are strings, so a swap would still compile.
    return {j["cognitoIdentity"]["IdentityId"], j["cognitoIdentity"]["Token"]};
  }
  TestServer server_;
};

TEST_F(BeaconServiceTest, ASignedUpPlayerLogsInWithItsSecretOnly) {
  const auto [identity, token] = SignUp("FAKE_IDFA_device-1", "s3cret-one");
  // 64 characters carry 256 bits at four bits each, as hex digits do.
  EXPECT_EQ(token.size(), 64u) << "256 random bits";
  auto login = Post("/dev/players/login", Credentials("FAKE_IDFA_device-1", "s3cret-one"));
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, 200);
  const json j = json::parse(login->body);
  EXPECT_EQ(j["id"], identity);
  EXPECT_EQ(j["local"]["username"], "FAKE_IDFA_device-1");
  EXPECT_EQ(j["cognitoIdentity"]["IdentityId"], identity);
  EXPECT_NE(j["cognitoIdentity"]["Token"], token) << "each login opens its own session";

  // `holds` is text the answer must contain, so a row also fails when the right status comes for
  // another reason. Both 400 rows need it: the body without a password must be told of the
  // password, the unparsable one of the username.
  const struct {
    const char* path;
    std::string body;
    int status;
    const char* holds;
  } refused[] = {
      {"/dev/players/login", Credentials("FAKE_IDFA_device-1", "s3cret-two"), 401, "wrong"},
      {"/dev/players/login", Credentials("nobody", "x"), 404, "No user found"},
      {"/dev/players/signup", Credentials("FAKE_IDFA_device-1", "other"), 409, "taken"},
      {"/dev/players/login", R"({"username": "a"})", 400, "password"},
      {"/dev/players/login", "not json", 400, "username"},
  };
  for (const auto& c : refused) {
    auto r = Post(c.path, c.body);
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(r->status, c.status) << c.body;
    EXPECT_NE(r->body.find(c.holds), std::string::npos) << r->body;
    EXPECT_EQ(r->body.find("cognitoIdentity"), std::string::npos) << "no identity";
  }
  // Read straight from the store, since no answer shows the hash. The search is for the start of
  // the secret, so a partial copy would be found too.
  const auto player = server_.store().FindPlayer("FAKE_IDFA_device-1");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->passwordHash.find("s3cret"), std::string::npos) << "never in the clear";
  EXPECT_EQ(player->passwordHash.size(), 64u);
}

TEST_F(BeaconServiceTest, ATokenReachesOnlyItsOwnRecordUntilItsSessionEnds) {
  const auto [mine, token] = SignUp("player-a", "a-secret");
  const auto [theirs, theirToken] = SignUp("player-b", "b-secret");
  const std::string myPath = "/records/beacon-dev/" + mine;
  // The token is good and the path is its own, so the 404 speaks of the record alone.
  auto missing = Get(myPath, token);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404) << "no record yet";
  auto put = Put(myPath, {{"id", mine}, {"idfa", "player-a"}, {"analyticsIDsJson", "[]"}}, token);
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200);
  auto got = Get(myPath, token);
  ASSERT_TRUE(got);
  EXPECT_EQ(json::parse(got->body)["idfa"], "player-a");

  // 403 is for a live session of another identity; 401 is for no session at all, whether the token
  // is absent or unknown.
  EXPECT_EQ(Get(myPath, theirToken)->status, 403);
  EXPECT_EQ(Put(myPath, {{"id", mine}}, theirToken)->status, 403);
  EXPECT_EQ(Get(myPath)->status, 401);
  // As long as a real token, so it is refused for having no session and not for its length.
  EXPECT_EQ(Get(myPath, std::string(64, 'a'))->status, 401);
  EXPECT_EQ(Put(myPath, {{"id", theirs}}, token)->status, 400) << "the body names another";

  // The session ends after its minutes (60 in these settings).
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Called directly because the time is a parameter here, which spares the test an hour's wait.
  // `now` is taken after the sign-up, so the session is still open at `now` and over 61 minutes
  // later.
  EXPECT_EQ(GetRecord(server_.store(), "Bearer " + token, "beacon-dev", mine, now).status, 200);
  EXPECT_EQ(
      GetRecord(server_.store(), "Bearer " + token, "beacon-dev", mine, now + 61 * kMinute).status,
      401);
}

TEST_F(BeaconServiceTest, TheServersJsonIsKeptAgainstAClientsWrite) {
  const auto [identity, token] = SignUp("payer", "p-secret");
  const std::string path = "/records/beacon-dev/" + identity;
  // Set before the client has written anything, so the PUT below has to merge with a server part
  // that is already there.
  server_.store().SetServerJson("beacon-dev", identity, R"({"numPayments":3})", 0);
  auto put = Put(path,
                 {{"id", identity},
                  {"idfa", "payer"},
                  {"serverJson", R"({"numPayments":0})"},
                  {"clientJson", "{\"level\":4}"}},
                 token);
  ASSERT_TRUE(put);
  ASSERT_EQ(put->status, 200);
  const json stored = json::parse(Get(path, token)->body);
  // The member is a string that holds JSON, so it is compared as text and not as an object.
  EXPECT_EQ(stored["serverJson"], R"({"numPayments":3})");
  EXPECT_EQ(stored["clientJson"], "{\"level\":4}");

  // A client's first write of a record starts it without the server's part.
  const auto [other, otherToken] = SignUp("fresh", "f-secret");
  // The body may leave out the id; the path names the record.
  Put("/records/beacon-dev/" + other, {{"serverJson", R"({"numPayments":9})"}}, otherToken);
  EXPECT_EQ(json::parse(Get("/records/beacon-dev/" + other, otherToken)->body)["serverJson"], "");
}

TEST_F(BeaconServiceTest, PlayersSessionsAndRecordsOutliveARestart) {
  const auto [identity, token] = SignUp("keeper", "k-secret");
  Put("/records/beacon-dev/" + identity, {{"idfa", "keeper"}}, token);
  server_.Restart();
  // The token from before the restart still opens the record, so sessions are stored and not just
  // held in memory.
  EXPECT_EQ(Get("/records/beacon-dev/" + identity, token)->status, 200);
  EXPECT_EQ(Post("/dev/players/login", Credentials("keeper", "k-secret"))->status, 200);
}

TEST_F(BeaconServiceTest, TheRemoteConfigurationIsServedFromTheSettingsFolderOnly) {
  const auto folder = server_.settings().beaconConfigDir / "beacon-dev" / "0.1";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "config.json") << R"({"_logsEnabled": true})";
  // A real file for the two ".." rows to hit: both paths resolve to it, so their 404 shows a
  // refusal and not a missing file.
  std::ofstream(server_.settings().beaconConfigDir / "config.json") << "{}";
  const struct {
    const char* path;
    int status;
  } cases[] = {
      {"/coverline-tests/beacon-dev/0.1/config.json", 200},
      {"/coverline-tests/beacon-pro/0.1/config.json", 404},
      {"/another-bucket/beacon-dev/0.1/config.json", 404},
      {"/coverline-tests/beacon-dev/../config.json", 404},
      {"/coverline-tests/beacon-dev/0.1/../../config.json", 404},
  };
  for (const auto& c : cases) {
    auto r = Get(c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    if (c.status == 200) EXPECT_EQ(r->body, R"({"_logsEnabled": true})");
  }
}

TEST(BeaconSeedTest, TheSeedConfigurationHasEveryKeyWithItsDefault) {
  std::ifstream in(std::filesystem::path(COVERLINE_CONTENT_DIR) / ".." /
                   "server/seed/beacon-dev/0.1/config.json");
  ASSERT_TRUE(in);
  const json j = json::parse(in);
  // Whole objects are compared, so an extra key fails as well as a missing one; with ordered_json
  // the order of the keys counts too.
  EXPECT_EQ(j, json::parse(R"({"_beaconEnabled": true, "_AWSIdentityPoolId": "", "_region": 13,
      "_loginServiceUrl": "", "_logsEnabled": false, "_cacheExpiredTimeInMinutes": 30,
      "_ddbTableName": "beacon-dev"})"));
}

}  // namespace
}  // namespace server
