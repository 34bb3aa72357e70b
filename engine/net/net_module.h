#pragma once
// The frame's driver of web requests: one libcurl multi handle, pumped in step 1 of each frame.
// Runtime makes one per engine reset; a reset ends the requests still running with error Other.

#include <cstddef>
#include <memory>

#include "engine/core/runtime.h"

namespace engine {

class WebRequest;

class NetModule : public RuntimeModule {
 public:
  NetModule();
  ~NetModule() override;
  NetModule(const NetModule&) = delete;
  NetModule& operator=(const NetModule&) = delete;

  void PumpAsync(float unscaledDt) override;

  // Requests started and not finished yet, waiting ones included.
  size_t activeCount() const;
  // Requests waiting for a transfer slot.
  size_t waitingCount() const;
  // At most `maxActive` transfers run at once, and at most `maxStartsPerFrame` begin in one
  // frame (32 and 2 by default); later requests wait their turn in the order they were made.
  void SetLimits(size_t maxActive, size_t maxStartsPerFrame);

 private:
  friend class WebRequest;
  struct State;
  // Takes a prepared request (at once or queued); false (with the error filled) when refused.
  bool Add(const std::shared_ptr<WebRequest>& req);
  bool Hand(const std::shared_ptr<WebRequest>& req);  // into the multi handle
  void Remove(WebRequest* req);
  std::unique_ptr<State> s_;
};

}  // namespace engine
