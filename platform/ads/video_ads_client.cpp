/*
 * Keeps the installed video-ads client and plays out the local one's videos. Show stores the
 * callback in pending_, which also marks the screen as busy, and starts a global routine that
 * waits its frames and then calls Finish. Each show and each end moves serial_, so a routine whose
 * video has already ended recognises that and does nothing.
 */
#include "platform/ads/video_ads_client.h"

#include <algorithm>
#include <utility>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"

namespace {

// Built on first use and never left null: Install turns a null client into a fresh local one, so
// Get can dereference it.
std::unique_ptr<VideoAdsClient>& Installed() {
  static std::unique_ptr<VideoAdsClient> client = std::make_unique<LocalVideoAdsClient>();
  return client;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Installed() = std::make_unique<LocalVideoAdsClient>(); });
  return true;
}();

}  // namespace

// The configured answer, given after its frames to the video still on screen.
struct LocalVideoAdsAccess {
  static engine::Routine<> AnswerLater(LocalVideoAdsClient* client, int serial, int frames,
                                       VideoAdResult result) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    // This comparison must come before any member is read, because a replaced client has already
    // been destroyed.
    if (&VideoAdsClient::Get() != client) co_return;  // replaced meanwhile
    if (client->serial_ != serial) co_return;         // that video was ended otherwise
    client->Finish(result);
  }
};

VideoAdsClient& VideoAdsClient::Get() {
  return *Installed();
}

void VideoAdsClient::Install(std::unique_ptr<VideoAdsClient> client) {
  Installed() = client ? std::move(client) : std::make_unique<LocalVideoAdsClient>();
}

void LocalVideoAdsClient::Initialize(const std::string& id, bool test) {
  ++initializations;
  gameId = id;
  testMode = test;
  initialized_ = supported;
}

bool LocalVideoAdsClient::IsReady(const std::string& placement) const {
  return supported && initialized_ && !noneReady && !notReady.count(placement) && !pending_;
}

void LocalVideoAdsClient::Show(const std::string& placement,
                               std::function<void(VideoAdResult)> callback) {
  if (!IsReady(placement)) {
    if (callback) callback(VideoAdResult::Failed);
    return;
  }
  shown.push_back(placement);
  ShowAnswer answer{ShowAnswer::Kind::Answer, result, delayFrames};
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  // An empty callback becomes a function that does nothing, as an empty pending_ would mean that
  // no video is on screen.
  pending_ = callback ? std::move(callback) : [](VideoAdResult) {};
  ++serial_;
  if (answer.kind == ShowAnswer::Kind::Hold) return;
  // A scripted -1 with a configured delay of 3 waits 3 frames; a scripted 0 waits 1.
  const int frames = std::max(1, answer.delayFrames < 0 ? delayFrames : answer.delayFrames);
  engine::Runtime::StartGlobalRoutine(
      LocalVideoAdsAccess::AnswerLater(this, serial_, frames, answer.result));
}

void LocalVideoAdsClient::Finish(VideoAdResult end) {
  if (!pending_) return;
  ++serial_;
  // Moved out and cleared before the call, so the callback can already show the next video.
  std::function<void(VideoAdResult)> callback = std::move(pending_);
  pending_ = nullptr;
  callback(end);
}
