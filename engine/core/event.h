#pragma once
// Event<Args...>: run-time listeners added from code, plus persistent listeners authored in data
// (a target object or component, a method name and an optional fixed argument).

#include <cstdint>
#include <functional>
#include <memory>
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

// Dispatch: persistent listeners first (as authored), then code listeners in order of addition.
// The listeners of a dispatch are fixed when it starts: a listener added from inside a listener
// is first called by the next dispatch, and one removed from inside a listener is still called
// by the dispatches already running (even when they have not reached it yet) and by no later
// one. A nested Invoke from inside a listener is a dispatch of its own and follows the same rule.
// Firing allocates nothing. Persistent listeners are authored data: edit them outside dispatch.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : persistent_(other.persistent_), nextId_(other.nextId_) {
    CopyListenersOf(other);
  }
  Event& operator=(const Event& other) {
    if (this == &other) return *this;
    listeners_.clear();
    CopyListenersOf(other);
    persistent_ = other.persistent_;
    nextId_ = other.nextId_;
    return *this;
  }

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back(
        std::make_unique<Entry>(Entry{nextId_, started_ + 1, kLive, std::move(fn)}));
    return nextId_++;
  }
  void RemoveListener(int id) {
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i]->id == id && listeners_[i]->until == kLive) {
        Retire(i);
        return;
      }
  }
  void RemoveAllListeners() {
    if (depth_ == 0) {
      listeners_.clear();
      return;
    }
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i]->until == kLive) Retire(i);
  }
  size_t listenerCount() const {
    size_t live = 0;
    for (const auto& e : listeners_) live += e->until == kLive;
    return live + persistent_.size();
  }

  void Invoke(Args... args) const {
    DispatchScope scope(*this);
    const uint64_t serial = scope.serial;
    if (!persistent_.empty()) {
      MethodArg first;
      if constexpr (sizeof...(Args) > 0) first = FirstArg(args...);
      const size_t count = persistent_.size();
      for (size_t i = 0; i < count && i < persistent_.size(); ++i)
        detail::CallPersistent(persistent_[i], first);
    }
    // Entries are held by pointer: a listener may add listeners (the list grows) while it runs.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = *listeners_[i];
      if (e.from <= serial && serial <= e.until) e.fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::vector<PersistentListener>& persistent() { return persistent_; }
  const std::vector<PersistentListener>& persistent() const { return persistent_; }

 private:
  static constexpr uint64_t kLive = ~uint64_t{0};
  // Called by the dispatches numbered from..until.
  struct Entry {
    int id;
    uint64_t from;
    uint64_t until;
    Listener fn;
  };
  struct DispatchScope {
    explicit DispatchScope(const Event& e) : event(e), serial(++e.started_) { ++e.depth_; }
    ~DispatchScope() {
      if (--event.depth_ == 0 && event.retired_) event.Sweep();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    const Event& event;
    uint64_t serial;
  };

  void Retire(size_t i) {
    if (depth_ == 0) {
      listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    listeners_[i]->until = started_;
    retired_ = true;
  }
  void Sweep() const {
    std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return e->until != kLive; });
    retired_ = false;
  }
  void CopyListenersOf(const Event& other) {
    for (const auto& e : other.listeners_)
      if (e->until == kLive)
        listeners_.push_back(std::make_unique<Entry>(Entry{e->id, started_ + 1, kLive, e->fn}));
  }
  template <class A, class... Rest>
  static MethodArg FirstArg(const A& a, const Rest&...) {
    return detail::ToMethodArg(a);
  }

  // Mutable: a dispatch (const) retires the listeners removed while it ran.
  mutable std::vector<std::unique_ptr<Entry>> listeners_;
  std::vector<PersistentListener> persistent_;
  int nextId_ = 1;
  mutable uint64_t started_ = 0;  // dispatches started so far
  mutable int depth_ = 0;         // dispatches running
  mutable bool retired_ = false;  // entries removed during a dispatch wait for its end
};

}  // namespace engine
