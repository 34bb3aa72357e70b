#include "services/platform/sdk.h"

#include <atomic>
#include <memory>
#include <utility>

#include "engine/core/main_thread.h"
#include "platform/channel/channel_ad_bridge.h"

void Sdk::showVideo(std::function<void(AdState)> callback) {
  // Shared by the request's reports: its callback and whether a success was passed on.
  struct Request {
    std::function<void(AdState)> callback;
    std::atomic<bool> succeeded{false};
  };
  auto request = std::make_shared<Request>();
  request->callback = std::move(callback);
  ChannelAdBridge::Get().ShowRewardedVideo([request](ChannelAdEvent event) {
    const auto state = static_cast<AdState>(event);
    // A second success of the same request is the channel repeating itself.
    if (state == AdState::SUCC && request->succeeded.exchange(true)) return;
    engine::MainThread::Post([request, state] {
      if (request->callback) request->callback(state);
    });
  });
}

void Sdk::showPrivacy() {
  ChannelAdBridge::Get().ShowPrivacy();
}
