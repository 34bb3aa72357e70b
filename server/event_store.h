#pragma once
// The service's storage, behind one interface so that a deployment can move from the embedded
// SQLite database to a database server without touching the routes. Every statement of the
// stores is plain SQL with bound parameters (ON CONFLICT ... DO NOTHING, UPDATE ... RETURNING)
// that SQLite and PostgreSQL both run, and the schema grows by the numbered migrations of
// migrations.h, recorded in the table schema_migrations.
//
// A store is used from the service's worker threads: implementations serialise what needs it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One event of a collect batch, checked and ready to store.
struct NewEvent {
  std::string uuid;  // the client's id of the event: a retried batch stores nothing twice
  std::string userId;
  std::string name;
  std::string time;         // the client's time of the event, as it sent it
  std::string environment;  // of the key that sent it
  std::string body;         // the event's JSON object as received
};

struct StoredEvent {
  int64_t seq = 0;  // order of arrival
  std::string uuid;
  std::string userId;
  std::string name;
  std::string time;
  std::string environment;
  int64_t receivedAtMs = 0;  // server's clock, milliseconds since 1970
  std::string body;
};

class EventStore {
 public:
  virtual ~EventStore() = default;

  // The version of the newest migration applied.
  virtual int SchemaVersion() = 0;

  // Stores the events whose UUID it does not hold yet, in their order, in one transaction;
  // answers how many it stored. Throws std::runtime_error when the database fails (nothing of
  // the batch is stored then).
  virtual size_t AddEvents(const std::vector<NewEvent>& events, int64_t receivedAtMs) = 0;
  // A user's events in order of arrival, at most `limit`.
  virtual std::vector<StoredEvent> EventsOfUser(const std::string& userId, size_t limit) = 0;
  virtual size_t EventCount() = 0;

  // The engagement rule of a decision point: the JSON object of the parameters it answers.
  virtual void SetEngageRule(const std::string& decisionPoint, const std::string& parameters) = 0;
  virtual std::optional<std::string> EngageRule(const std::string& decisionPoint) = 0;
};

}  // namespace server
