/*
 * Sends ad requests to the channel bridge and brings the answers back to the game's thread. The
 * show methods share Request, which wraps the callback in a proxy; the proxy filters each answer
 * and posts what is left. The other calls go straight to the bridge.
 */
#include "services/platform/sdk.h"

#include <memory>
#include <utility>

#include "engine/core/main_thread.h"
#include "platform/channel/channel_ad_bridge.h"

void NativeCallback::setListener(std::function<void(AdState)> callback) {
  callbackAction = std::move(callback);
}

void NativeCallback::onResult(int adState) {
  if (!callbackAction) return;
  // The range is checked before the cast, so -1 or 5 never becomes an AdState.
  if (adState < static_cast<int>(AdState::ERROR) || adState > static_cast<int>(AdState::CLICK))
    return;
  // exchange() sets the flag and returns its old value in one step, so of two successes arriving
  // together on different threads just one is posted.
  const auto state = static_cast<AdState>(adState);
  // A second success of the same request is the channel repeating itself.
  if (state == AdState::SUCC && succeeded_.exchange(true)) return;
  // The callback is only read here, and set before the proxy was handed over.
  engine::MainThread::Post([callback = callbackAction, state] { callback(state); });
}

namespace {

// The bridge's callback shares ownership of the proxy, so the proxy lives as long as the bridge
// keeps that callback. A new proxy per request also gives each request its own success flag.
void Request(ChannelAd ad, std::function<void(AdState)> callback) {
  auto proxy = std::make_shared<NativeCallback>();
  // Must come before Show, because an answer may arrive on another thread at once and
  // callbackAction has no lock.
  proxy->setListener(std::move(callback));
  ChannelAdBridge::Get().Show(
      ad, [proxy](ChannelAdEvent event) { proxy->onResult(static_cast<int>(event)); });
}

}  // namespace

void Sdk::showVideo(std::function<void(AdState)> callback) {
  Request(ChannelAd::Video, std::move(callback));
}

void Sdk::showBanner() {
  // An empty callback is allowed: the request is still made, and onResult drops its answers.
  showBanner(nullptr);
}

void Sdk::showBanner(std::function<void(AdState)> callback) {
  Request(ChannelAd::Banner, std::move(callback));
}

void Sdk::hideBanner() {
  ChannelAdBridge::Get().HideBanner();
}

void Sdk::showInter() {
  showInter(nullptr);
}

void Sdk::showInter(std::function<void(AdState)> callback) {
  if (getChannel() == Channel::OPPO) {
    // This answer skips the proxy and the queue: the callback runs before showInter returns, so a
    // caller must be ready for it by then.
    if (callback) callback(AdState::SUCC);
    return;
  }
  Request(ChannelAd::Inter, std::move(callback));
}

void Sdk::hideInter() {
  ChannelAdBridge::Get().HideInter();
}

void Sdk::showInterVideo() {
  showInterVideo(nullptr);
}

void Sdk::showInterVideo(std::function<void(AdState)> callback) {
  Request(ChannelAd::InterVideo, std::move(callback));
}

void Sdk::showPrivacy() {
  ChannelAdBridge::Get().ShowPrivacy();
}

void Sdk::showMoreGame() {
  ChannelAdBridge::Get().JumpLeisureSubject();
}

void Sdk::clickBtnToAd() {
  ChannelAdBridge::Get().ClickBtnToAd();
}

Channel Sdk::getChannel() {
  switch (ChannelAdBridge::Get().JumpLeisureSubject()) {
    case 1:
      return Channel::MI;
    case 2:
      return Channel::OPPO;
    // Unlisted numbers count as no known channel, so showInter then makes a normal request.
    default:
      return Channel::NO;
  }
}
