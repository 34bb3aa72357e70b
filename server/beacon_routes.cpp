/*
 * Turns backend requests into an Answer of status and body and keeps no state of its own: players,
 * sessions and records live in the PlayerStore passed in. Login ends by storing a session under
 * the hash of a fresh token, and the record routes look that hash up through CheckAccess before
 * they touch a record. A store that throws becomes a 503 with a general message, while the detail
 * goes to the log. BeaconConfig stands apart and reads a file from disk.
 */
#include "server/beacon_routes.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "server/player_store.h"
#include "server/secrets.h"
#include "server/settings.h"

namespace server {

namespace {

constexpr size_t kMaxLoginBody = 4 * 1024;
// Counted in bytes, so a name of two-byte UTF-8 letters may have 128 of them.
constexpr size_t kMaxUsername = 256;
constexpr size_t kMaxSecret = 1024;

std::string ErrorBody(const std::string& message) {
  return nlohmann::json{{"error", message}}.dump();
}

// The identity of a valid session's bearer token; none when the header holds none.
std::optional<std::string> Bearer(PlayerStore& store, const std::string& authorization,
                                  int64_t nowMs) {
  constexpr std::string_view kScheme = "Bearer ";
  // The scheme must match in case and with its single space; the size test refuses a header with
  // nothing after it.
  if (authorization.size() <= kScheme.size() || authorization.compare(0, kScheme.size(), kScheme))
    return std::nullopt;
  const std::string token = authorization.substr(kScheme.size());
  // Login issues RandomHex(32), which is 64 digits, so another length is refused without asking
  // the store.
  if (token.size() != 64) return std::nullopt;
  return store.SessionIdentity(Sha256Hex(token), nowMs);
}

// 401 without a valid session, 403 for another identity's record, 400 for a bad name; none
// when the caller may go on.
std::optional<Answer> CheckAccess(PlayerStore& store, const std::string& authorization,
                                  const std::string& table, const std::string& id, int64_t nowMs) {
  // Names come before the session, so a bad one answers 400 even to a caller who has no session.
  if (!IsRecordName(table) || !IsRecordName(id))
    return Answer{400, ErrorBody("a table or record name is not valid")};
  std::optional<std::string> identity;
  try {
    identity = Bearer(store, authorization, nowMs);
  } catch (const std::exception& e) {
    // A failing store answers 503 and not 401, so a caller can tell it from a session that has
    // ended.
    spdlog::error("records: the store failed: {}", e.what());
    return Answer{503, ErrorBody("the sessions could not be read")};
  }
  if (!identity) return Answer{401, ErrorBody("no valid session")};
  if (*identity != id) return Answer{403, ErrorBody("a session reaches only its own record")};
  return std::nullopt;
}

// ordered_json keeps the attributes in the order written here, where plain json would sort them by
// name.
std::string RecordBody(const PlayerRecord& r) {
  return nlohmann::ordered_json{{"id", r.id},
                                {"idfa", r.idfa},
                                {"serverJson", r.serverJson},
                                {"clientJson", r.clientJson},
                                {"analyticsIDsJson", r.analyticsIDsJson}}
      .dump();
}

}  // namespace

bool IsRecordName(const std::string& s) {
  if (s.empty() || s.size() > 128) return false;
  // The ':' is needed because the identities made at sign-up begin with "local:".
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_' || c == '-' || c == ':'))
      return false;
  // Dots are allowed inside a name, as in "a.b", but these two alone mean folders in a path.
  return s != "." && s != "..";
}

Answer BeaconConfig(const Settings& settings, const std::string& bucket,
                    const std::string& environment, const std::string& version) {
  // The route's pattern lets only letters through as the environment and digits and single
  // dots as the version, so the path cannot leave the folder.
  if (settings.beaconBucket.empty() || bucket != settings.beaconBucket)
    return {404, ErrorBody("no such bucket")};
  // Environment "prod" and version "1.2" give beacon-prod/1.2/config.json under beaconConfigDir.
  const auto file = settings.beaconConfigDir / ("beacon-" + environment) / version / "config.json";
  std::ifstream in(file);
  if (!in) return {404, ErrorBody("no configuration for beacon-" + environment + "/" + version)};
  std::ostringstream text;
  text << in.rdbuf();
  return {200, text.str()};
}

Answer Login(const Settings& settings, PlayerStore& store, LoginKind kind, const std::string& body,
             int64_t nowMs) {
  if (body.size() > kMaxLoginBody) return {413, ErrorBody("the body is too large")};
  // With exceptions off, broken JSON yields a discarded value, which is_object() refuses just as
  // it does an array or a number.
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("username") || !j["username"].is_string() ||
      !j.contains("password") || !j["password"].is_string())
    return {400, ErrorBody("a login is {\"username\": text, \"password\": text}")};
  const std::string username = j["username"].get<std::string>();
  const std::string secret = j["password"].get<std::string>();
  if (username.empty() || username.size() > kMaxUsername || secret.empty() ||
      secret.size() > kMaxSecret)
    return {400, ErrorBody("the user name or the password is empty or too long")};
  try {
    std::optional<Player> player = store.FindPlayer(username);
    if (kind == LoginKind::Login) {
      // Keyed "message", unlike the other refusals, which use "error".
      if (!player) return {404, nlohmann::json{{"message", "No user found"}}.dump()};
      // Hashes with the player's stored salt and iterations, not the current setting, so a changed
      // passwordIterations does not lock out older players.
      if (!SameSecret(PasswordHash(secret, player->salt, player->iterations), player->passwordHash))
        return {401, ErrorBody("wrong user name or password")};
    } else {
      if (player) return {409, ErrorBody("the user name is taken")};
      Player fresh;
      fresh.username = username;
      fresh.identityId = "local:" + RandomHex(16);
      fresh.salt = RandomHex(16);
      fresh.iterations = settings.passwordIterations;
      fresh.passwordHash = PasswordHash(secret, fresh.salt, fresh.iterations);
      // AddPlayer decides, not the look-up above: two sign-ups at once can both find the name
      // free, and the later one gets its 409 here.
      if (!store.AddPlayer(fresh, nowMs)) return {409, ErrorBody("the user name is taken")};
      player = fresh;
    }
    const std::string token = RandomHex(32);
    // The token itself goes out only in the answer below. With sessionMinutes at 60 the session
    // ends at nowMs + 3600000.
    store.AddSession(Sha256Hex(token), player->identityId,
                     nowMs + settings.sessionMinutes * 60 * 1000, nowMs);
    nlohmann::ordered_json answer{{"id", player->identityId}};
    answer["local"] = {{"username", username}};
    answer["cognitoIdentity"] = {{"IdentityId", player->identityId}, {"Token", token}};
    return {200, answer.dump()};
  } catch (const std::exception& e) {
    spdlog::error("login: the store failed: {}", e.what());
    return {503, ErrorBody("the login could not be served")};
  }
}

Answer GetRecord(PlayerStore& store, const std::string& authorization, const std::string& table,
                 const std::string& id, int64_t nowMs) {
  if (auto refused = CheckAccess(store, authorization, table, id, nowMs)) return *refused;
  try {
    const std::optional<PlayerRecord> record = store.Record(table, id);
    if (!record) return {404, ErrorBody("not found")};
    return {200, RecordBody(*record)};
  } catch (const std::exception& e) {
    spdlog::error("records: the store failed: {}", e.what());
    return {503, ErrorBody("the record could not be read")};
  }
}

Answer PutRecord(const Settings& settings, PlayerStore& store, const std::string& authorization,
                 const std::string& table, const std::string& id, const std::string& body,
                 int64_t nowMs) {
  if (auto refused = CheckAccess(store, authorization, table, id, nowMs)) return *refused;
  // Tested after access, so a caller without a session gets 401 whatever the size of the body.
  if (body.size() > settings.maxRecordBytes) return {413, ErrorBody("the record is too large")};
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) return {400, ErrorBody("a record is a JSON object")};
  PlayerRecord record;
  record.id = id;
  // An absent attribute passes and leaves `out` as it was; one that is not a text, null included,
  // fails. The store replaces the client's attributes whole, so leaving out clientJson stores it
  // empty.
  const auto text = [&j](const char* name, std::string& out) {
    if (!j.contains(name)) return true;
    if (!j[name].is_string()) return false;
    out = j[name].get<std::string>();
    return true;
  };
  // Starts as the path's id, so a body without an id passes and one naming another id is refused.
  std::string bodyId = id;
  if (!text("id", bodyId) || bodyId != id || !text("idfa", record.idfa) ||
      !text("clientJson", record.clientJson) || !text("analyticsIDsJson", record.analyticsIDsJson))
    return {400, ErrorBody("a record's attributes are texts, and its id is the one of its path")};
  // "serverJson" is the server's own: whatever the client sent there is left out.
  try {
    // Answers what the store returns, so the client sees the serverJson that was kept and not the
    // one it sent.
    return {200, RecordBody(store.PutClientRecord(table, record, nowMs))};
  } catch (const std::exception& e) {
    spdlog::error("records: the store failed: {}", e.what());
    return {503, ErrorBody("the record could not be stored")};
  }
}

}  // namespace server
