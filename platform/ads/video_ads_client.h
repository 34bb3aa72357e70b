#pragma once
// The platform's video-ads service as the game's ad handler drives it: initialised once with the
// game's id, asked whether a video of a placement ("rewardedVideo", "video") is ready, and told
// to show one, whose result comes back later on the main thread (failed, skipped or finished);
// it tells its version, which the analytics send with the ad events.
// This machine has no ads service: LocalVideoAdsClient stands in for it (supported, initialised
// when asked, every placement ready, a video ending `delayFrames` frames after it is shown with
// the configured `result`, finished after one frame unless set otherwise), and tests script its
// answers (unsupported device, no video ready, failed or skipped videos, a video held on screen
// until the test ends it). VideoAdsClient::Get() is the installed client; every engine reset
// installs a fresh local one.

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The service's show result; the numbers are the codes the game passes on.
enum class VideoAdResult { Failed = 0, Skipped = 1, Finished = 2 };

class VideoAdsClient {
 public:
  virtual ~VideoAdsClient() = default;
  // Whether the device can show ads at all.
  virtual bool isSupported() const = 0;
  virtual bool isInitialized() const = 0;
  virtual void setDebugMode(bool on) = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // A video of the placement is loaded and can be shown now.
  virtual bool IsReady(const std::string& placement) const = 0;
  // A video is on screen.
  virtual bool isShowing() const = 0;
  // Shows a video of the placement; `result` is called once, when it closes. Without a ready
  // video the result is Failed at once.
  virtual void Show(const std::string& placement, std::function<void(VideoAdResult)> result) = 0;
  // The version text of the service's client, which the analytics send with every ad event.
  virtual std::string version() const = 0;

  // The installed client.
  static VideoAdsClient& Get();
  static void Install(std::unique_ptr<VideoAdsClient> client);
};

class LocalVideoAdsClient : public VideoAdsClient {
 public:
  static constexpr const char* kLocalVersion = "local-1.0";

  // An answer of the script: a result given `delayFrames` frames after the show (the
  // configured delay when negative), or a video held on screen until Finish.
  struct ShowAnswer {
    enum class Kind { Answer, Hold } kind = Kind::Answer;
    VideoAdResult result = VideoAdResult::Finished;
    int delayFrames = -1;
  };

  // The configuration: every video ends with `result` after `delayFrames` frames (at least 1).
  VideoAdResult result = VideoAdResult::Finished;
  int delayFrames = 1;
  // The script.
  bool supported = true;
  std::set<std::string> notReady;  // placements without a video
  bool noneReady = false;          // no placement has a video
  std::deque<ShowAnswer> answers;  // one per show, front first; none: the configuration
  std::string versionText = kLocalVersion;

  // What was asked.
  std::vector<std::string> shown;  // placements, in order
  std::string gameId;
  bool testMode = false;
  bool debugMode = false;
  int initializations = 0;

  // Ends the video on screen with `result` (nothing when none shows).
  void Finish(VideoAdResult result);

  bool isSupported() const override { return supported; }
  bool isInitialized() const override { return initialized_; }
  void setDebugMode(bool on) override { debugMode = on; }
  void Initialize(const std::string& id, bool test) override;
  bool IsReady(const std::string& placement) const override;
  bool isShowing() const override { return static_cast<bool>(pending_); }
  void Show(const std::string& placement, std::function<void(VideoAdResult)> result) override;
  std::string version() const override { return versionText; }

 private:
  friend struct LocalVideoAdsAccess;
  bool initialized_ = false;
  int serial_ = 0;                              // moves at every show and every end
  std::function<void(VideoAdResult)> pending_;  // the result callback of the video on screen
};
