#pragma once
// Event<Args...>: run-time listeners added from code, plus persistent listeners authored in data
// (a target object or component, a method name and an optional fixed argument).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/registry/type_info.h"

namespace engine {

struct PersistentListener {
  ObjectHandle target;      // a component, or a game object for its built-in methods
  std::string method;       // "Begin", or "SetActive" on a game object
  MethodArg arg;            // monostate: the event's own argument, if any, is passed
};

namespace detail {
// Calls one persistent listener; `eventArg` is the event's first argument when it has one.
void CallPersistent(const PersistentListener& l, const MethodArg& eventArg);
template <class A>
MethodArg ToMethodArg(const A& a) {
  if constexpr (std::is_same_v<A, bool>) return MethodArg{a};
  else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return MethodArg{static_cast<int>(a)};
  else if constexpr (std::is_floating_point_v<A>) return MethodArg{static_cast<float>(a)};
  else if constexpr (std::is_convertible_v<A, std::string>) return MethodArg{std::string(a)};
  else return MethodArg{};
}
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size() + persistent_.size(); }

  void Invoke(Args... args) const {
    // Persistent listeners first (as authored), then code listeners in order of addition.
    if (!persistent_.empty()) {
      MethodArg first;
      if constexpr (sizeof...(Args) > 0) first = FirstArg(args...);
      for (const PersistentListener& l : std::vector<PersistentListener>(persistent_))
        detail::CallPersistent(l, first);
    }
    auto copy = listeners_;  // a listener may add or remove listeners
    for (auto& [id, fn] : copy) fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::vector<PersistentListener>& persistent() { return persistent_; }
  const std::vector<PersistentListener>& persistent() const { return persistent_; }

 private:
  template <class A, class... Rest>
  static MethodArg FirstArg(const A& a, const Rest&...) {
    return detail::ToMethodArg(a);
  }
  std::vector<std::pair<int, Listener>> listeners_;
  std::vector<PersistentListener> persistent_;
  int nextId_ = 1;
};

}  // namespace engine
