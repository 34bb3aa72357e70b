#include "engine/analytics/analytics.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {
namespace {
struct Sinks {
  int next = 1;
  std::vector<std::pair<int, Analytics::Sink>> list;
};
Sinks& sinks() {
  static Sinks s;
  return s;
}
const bool kResetHook = [] {
  Runtime::AddResetHook([] { sinks().list.clear(); });
  return true;
}();
}  // namespace

const Analytics::Value* Analytics::Event::Find(std::string_view key) const {
  for (const auto& [k, v] : parameters)
    if (k == key) return &v;
  return nullptr;
}

int Analytics::AddSink(Sink sink) {
  if (!sink) return 0;
  const int id = sinks().next++;
  sinks().list.emplace_back(id, std::move(sink));
  return id;
}

void Analytics::RemoveSink(int id) {
  auto& list = sinks().list;
  list.erase(
      std::remove_if(list.begin(), list.end(), [id](const auto& s) { return s.first == id; }),
      list.end());
}

size_t Analytics::SinkCount() {
  return sinks().list.size();
}

void Analytics::CustomEvent(const Event& event) {
  // A sink may remove itself (or another) while it runs: walk a copy of the ids.
  std::vector<int> ids;
  ids.reserve(sinks().list.size());
  for (const auto& s : sinks().list) ids.push_back(s.first);
  for (int id : ids) {
    auto& list = sinks().list;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& s) { return s.first == id; });
    if (it == list.end()) continue;
    Sink sink = it->second;
    sink(event);
  }
}

void Analytics::CustomEvent(std::string name,
                            std::vector<std::pair<std::string, Value>> parameters) {
  CustomEvent(Event{std::move(name), std::move(parameters)});
}

}  // namespace engine
