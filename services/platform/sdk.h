#pragma once
// Sdk: the game's door to the channel's SDK (platform/channel/). showVideo asks the channel's ad
// service for a rewarded video; its reports come back as AdState through the callback, always
// on the main thread: the bridge reports on a thread of its own, and every report is posted to
// the engine's hand-off queue (engine/core/main_thread.h), so the callback runs in a later
// frame's step 1. A request's callback hears at most one SUCC, however often the channel
// reports success for it. showPrivacy shows the channel's privacy-policy dialog.
//
// This edition reaches the channel on every platform (its local bridge answers SUCC unless
// configured otherwise), so the buy buttons' video-first road runs off the phone too.

#include <functional>

// The channel ad service's reports.
enum class AdState { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };

class Sdk {
 public:
  static void showVideo(std::function<void(AdState)> callback);
  static void showPrivacy();

 private:
  Sdk() = delete;
};
