#pragma once
// An operation that completes over frames (scene loads, web requests). The runtime pumps it at
// the start of every frame until it is done; routines can co_await it.

#include <concepts>
#include <memory>

#include "engine/core/routine.h"

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  virtual float progress() const { return done_ ? 1.0f : 0.0f; }
  int priority() const { return priority_; }
  void setPriority(int p) { priority_ = p; }

  // Called at the start of each frame while not done.
  virtual void Pump() {}

 protected:
  void MarkDone() { done_ = true; }

 private:
  bool done_ = false;
  int priority_ = 0;
};

// Starts pumping an operation every frame (the runtime keeps it alive until it is done).
void StartAsync(std::shared_ptr<AsyncOperation> op);

template <class T>
  requires std::derived_from<T, AsyncOperation>
WaitUntil operator co_await(const std::shared_ptr<T>& op) {
  std::shared_ptr<AsyncOperation> keep = op;
  return WaitUntil([keep] { return keep->isDone(); });
}

}  // namespace engine
