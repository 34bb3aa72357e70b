#include "platform/channel/channel_ad_bridge.h"

#include <utility>

#include "engine/core/runtime.h"

namespace {

std::unique_ptr<ChannelAdBridge>& Installed() {
  static std::unique_ptr<ChannelAdBridge> bridge = std::make_unique<LocalChannelAdBridge>();
  return bridge;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Installed() = std::make_unique<LocalChannelAdBridge>(); });
  return true;
}();

}  // namespace

const char* ChannelAdMethod(ChannelAd ad) {
  switch (ad) {
    case ChannelAd::Video:
      return "showVideo";
    case ChannelAd::Banner:
      return "showBanner";
    case ChannelAd::Inter:
      return "showInter";
    case ChannelAd::InterVideo:
      return "showInterVideo";
  }
  return "showVideo";
}

ChannelAdBridge& ChannelAdBridge::Get() {
  return *Installed();
}

void ChannelAdBridge::Install(std::unique_ptr<ChannelAdBridge> bridge) {
  // A null bridge installs a fresh local one, so Get has an object to refer to.
  Installed() = bridge ? std::move(bridge) : std::make_unique<LocalChannelAdBridge>();
}

LocalChannelAdBridge::~LocalChannelAdBridge() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Run looks at stop_ only between requests, so this waits until a request in progress has heard
  // all its reports.
  if (thread_.joinable()) thread_.join();
}

void LocalChannelAdBridge::Show(ChannelAd ad, std::function<void(ChannelAdEvent)> report) {
  ++requests_;
  ++calls[ChannelAdMethod(ad)];
  Request r;
  if (!scripted.empty()) {
    r.reports = std::move(scripted.front());
    scripted.pop_front();
  } else {
    r.reports = sequence;
  }
  r.report = std::move(report);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(r));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void LocalChannelAdBridge::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
}

void LocalChannelAdBridge::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    Request r = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Unlocked while reporting, so Show can queue more meanwhile; busy_ holds WaitIdle back
    // although the queue may already be empty.
    lock.unlock();
    if (r.report)
      for (ChannelAdEvent e : r.reports) r.report(e);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}
