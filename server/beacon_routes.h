#pragma once
// The backend's routes, as plain calls (the listener calls them; so do the tests):
//   GET  /<bucket>/beacon-<environment>/<version>/config.json   the remote configuration
//   POST /<environment>/players/login | signup                  {"username", "password"}
//   GET  /records/<table>/<id>, PUT /records/<table>/<id>       a player record
// A login answers {"id", "local": {"username"}, "cognitoIdentity": {"IdentityId", "Token"}}:
// the token is a fresh random 256-bit session token (the service keeps only its hash) that the
// record routes take as "Authorization: Bearer <token>" until the session ends; it reaches only
// its own identity's record. A login of a user name nobody signed up with answers 404 with a
// body holding "No user found" (the game's library signs up on that text). "serverJson" belongs
// to the server: what a client writes there is ignored. Neither a secret nor a token is logged.

#include <cstdint>
#include <string>

#include "server/service.h"

namespace server {

class PlayerStore;
struct Settings;

enum class LoginKind { Login, Signup };

Answer BeaconConfig(const Settings& settings, const std::string& bucket,
                    const std::string& environment, const std::string& version);
Answer Login(const Settings& settings, PlayerStore& store, LoginKind kind, const std::string& body,
             int64_t nowMs);
Answer GetRecord(PlayerStore& store, const std::string& authorization, const std::string& table,
                 const std::string& id, int64_t nowMs);
Answer PutRecord(const Settings& settings, PlayerStore& store, const std::string& authorization,
                 const std::string& table, const std::string& id, const std::string& body,
                 int64_t nowMs);

// A table or identity name the routes take: 1 to 128 letters, digits and . _ - : characters.
bool IsRecordName(const std::string& s);

}  // namespace server
