#pragma once
// The special events as far as the rest of the game asks them: the list of event definitions
// (each named by its EventKey) and whether any of them is running. An event's state is the
// saved int "<EventKey>_status"; 1 and 2 are the states of an event in play.

#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

struct DataEvent {
  std::string EventKey;

  static void describe(engine::TypeBuilder<DataEvent>& t);
};

struct DataEventsList {
  std::vector<DataEvent> list_events;

  static void describe(engine::TypeBuilder<DataEventsList>& t);
};

class CreateDataEventsList {
 public:
  // True when the saved "<EventKey>_status" of an event of the list is 1 or 2.
  static bool EventAvailable(const DataEventsList& events);
};
