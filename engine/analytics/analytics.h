#pragma once
// Custom analytics events: a name and named values, handed at once to every registered sink in
// registration order. A sink added or removed while an event runs counts from the next event.
// With no sink an event goes nowhere. The engine reset drops every sink.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Analytics {
 public:
  using Value = std::variant<int, float, bool, std::string>;
  struct Event {
    std::string name;
    std::vector<std::pair<std::string, Value>> parameters;
    // The value of a parameter, or null.
    const Value* Find(std::string_view key) const;
  };
  using Sink = std::function<void(const Event&)>;

  // Returns the id that removes the sink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static size_t SinkCount();

  static void CustomEvent(const Event& event);
  static void CustomEvent(std::string name, std::vector<std::pair<std::string, Value>> parameters);
};

}  // namespace engine
