#pragma once
// Sdk: the game's door to the channel's SDK (platform/channel/), all static. showVideo asks the
// channel's ad service for a rewarded video, showBanner, showInter and showInterVideo for the
// other ads; their reports come back as AdState through the callback, always on the main
// thread: each request hands the bridge a NativeCallback, the bridge answers through it on a
// thread of its own, and every answer is posted to the engine's hand-off queue
// (engine/core/main_thread.h), so the callback runs in a later frame's step 1. A request's
// callback hears at most one SUCC, however often the channel reports success for it; an answer
// outside the AdState codes is dropped. showPrivacy shows the channel's privacy-policy dialog,
// showMoreGame its more-games page, getChannel the store channel the build runs in.
//
// This edition reaches the channel on every platform (its local bridge answers SUCC unless
// configured otherwise), so the buy buttons' video-first road runs off the phone too.

#include <atomic>
#include <functional>

// The channel ad service's reports.
enum class AdState { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };

// The store channel the build runs in.
enum class Channel { NO = 0, MI = 1, OPPO = 2 };

// The proxy a request hands the native side: it carries the game's callback (which may be
// empty) and takes the native side's integer answers, on whatever thread they come.
class NativeCallback {
 public:
  NativeCallback() = default;
  NativeCallback(const NativeCallback&) = delete;
  NativeCallback& operator=(const NativeCallback&) = delete;

  // Set before the proxy is handed over.
  void setListener(std::function<void(AdState)> callback);
  // Any thread: a code of AdState reaches the callback on the main thread in a later frame
  // (a second SUCC does not); any other number, or an answer without a callback, is dropped.
  void onResult(int adState);

 private:
  std::function<void(AdState)> callbackAction;
  std::atomic<bool> succeeded_{false};
};

class Sdk {
 public:
  static void showVideo(std::function<void(AdState)> callback);
  static void showBanner();
  static void showBanner(std::function<void(AdState)> callback);
  static void hideBanner();
  static void showInter();
  // On the OPPO channel the callback hears SUCC at once and nothing is shown.
  static void showInter(std::function<void(AdState)> callback);
  static void hideInter();
  static void showInterVideo();
  static void showInterVideo(std::function<void(AdState)> callback);
  static void showPrivacy();
  static void showMoreGame();
  static void clickBtnToAd();
  // Asked of the channel at every call, never kept.
  static Channel getChannel();

 private:
  Sdk() = delete;
};
