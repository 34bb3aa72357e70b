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

  // Requests handed to libcurl and not finished yet.
  size_t activeCount() const;

 private:
  friend class WebRequest;
  struct State;
  // Hands a prepared request to the multi handle; false (with the error filled) when refused.
  bool Add(const std::shared_ptr<WebRequest>& req);
  void Remove(WebRequest* req);
  std::unique_ptr<State> s_;
};

}  // namespace engine
