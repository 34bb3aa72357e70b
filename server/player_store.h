#pragma once
// The backend's storage: the players who signed up (a user name, the identity the service gave
// them and a salted hash of their secret), the sessions their logins opened (the hash of a
// token, its identity and its end) and the player records, one per identity in each named
// table. Same rules as the events' store: plain SQL with bound values, numbered migrations, and
// implementations serialise what needs it.

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct Player {
  std::string username;
  std::string identityId;
  std::string salt;          // hexadecimal
  std::string passwordHash;  // hexadecimal PBKDF2-HMAC-SHA256 of the secret with the salt
  int64_t iterations = 0;
};

// A player record as the game's backend library keeps it: every attribute a text.
struct PlayerRecord {
  std::string id;  // the identity
  std::string idfa;
  std::string serverJson;  // the server's: a client never writes it
  std::string clientJson;
  std::string analyticsIDsJson;
};

class PlayerStore {
 public:
  virtual ~PlayerStore() = default;

  virtual std::optional<Player> FindPlayer(const std::string& username) = 0;
  // False when the user name is taken (nothing is written then).
  virtual bool AddPlayer(const Player& player, int64_t nowMs) = 0;

  // Opens a session; sessions that ended before `nowMs` are dropped on the way.
  virtual void AddSession(const std::string& tokenHash, const std::string& identityId,
                          int64_t expiresAtMs, int64_t nowMs) = 0;
  // The identity of a session that has not ended at `nowMs`.
  virtual std::optional<std::string> SessionIdentity(const std::string& tokenHash,
                                                     int64_t nowMs) = 0;

  virtual std::optional<PlayerRecord> Record(const std::string& table, const std::string& id) = 0;
  // Writes a record whole, except its "serverJson": a new record starts with none, an existing
  // one keeps its own. Answers the record as stored.
  virtual PlayerRecord PutClientRecord(const std::string& table, const PlayerRecord& record,
                                       int64_t nowMs) = 0;
  // Sets a record's "serverJson" (making the record when there is none).
  virtual void SetServerJson(const std::string& table, const std::string& id,
                             const std::string& serverJson, int64_t nowMs) = 0;
};

}  // namespace server
