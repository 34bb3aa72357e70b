/*
 * Keeps one listener list for the whole process, made on first use, so that sinks can be added
 * from static initialisers in other files whatever the order they run in; adding, removing,
 * counting and sending all go through it.
 */
#include "engine/analytics/analytics.h"

#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
Event<const Analytics::Event&>& sinks() {
  static Event<const Analytics::Event&> s;
  return s;
}
const bool kResetHook = [] {
  Runtime::AddResetHook([] { sinks().RemoveAllListeners(); });
  return true;
}();
}  // namespace

const Analytics::Value* Analytics::Event::Find(std::string_view key) const {
  for (const auto& [k, v] : parameters)
    if (k == key) return &v;
  return nullptr;
}

int Analytics::AddSink(Sink sink) {
  // An empty function is not registered and gives 0 in place of a listener id.
  return sink ? sinks().AddListener(std::move(sink)) : 0;
}

void Analytics::RemoveSink(int id) {
  sinks().RemoveListener(id);
}

size_t Analytics::SinkCount() {
  return sinks().listenerCount();
}

void Analytics::CustomEvent(const Event& event) {
  sinks().Invoke(event);
}

void Analytics::CustomEvent(std::string name,
                            std::vector<std::pair<std::string, Value>> parameters) {
  CustomEvent(Event{std::move(name), std::move(parameters)});
}

}  // namespace engine
