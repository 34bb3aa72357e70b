#pragma once
// The wire format of the analytics routes (server/README.md has it in full): what a collect
// batch and an engagement request must hold, checked before anything is stored. A check
// answers the first fault it finds as a short text for the 400 answer.

#include <string>
#include <variant>
#include <vector>

#include "server/event_store.h"

namespace server {

struct Settings;

struct WireError {
  int status;  // 400 malformed, 413 too large
  std::string message;
};

// A collect batch: {"userID", "clientVersion"?, "events": [{"eventName", "eventUUID",
// "eventTimestamp", "eventParams": {name: {"type", "value"}}}]}.
std::variant<std::vector<NewEvent>, WireError> ReadCollectBatch(const std::string& body,
                                                                const std::string& environment,
                                                                const Settings& settings);

struct EngageQuestion {
  std::string userId;
  std::string decisionPoint;
};
// An engagement request: {"userID", "decisionPoint", "clientVersion"?}.
std::variant<EngageQuestion, WireError> ReadEngageQuestion(const std::string& body);

}  // namespace server
