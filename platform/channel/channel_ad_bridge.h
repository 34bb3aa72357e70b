#pragma once
// The channel's ad service as the platform bridge reaches it: its native static methods. Ask for
// a rewarded video, a banner, an interstitial or an interstitial video, and hear what the
// channel's SDK reports of it (an error, success, shown, clicked, closed: several reports may
// come for one request) on the bridge's own reporting thread, never on the main thread; hide the
// banner or the interstitial; show the channel's privacy-policy dialog; open its more-games page
// ("jumpLeisureSubject", whose integer result also names the store channel); report a click on
// an ad button.
//
// This machine has no channel SDK: LocalChannelAdBridge stands in for it. Each request gets the
// configured sequence of reports (by default one success), in order, on a reporting thread of
// its own that the bridge starts on the first request and joins when it is destroyed; tests
// configure other sequences, or one per request, the channel number, and wait until everything
// asked so far has been reported. ChannelAdBridge::Get() is the installed bridge; every engine
// reset installs a fresh local one (requests not reported by then are dropped).

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The channel SDK's reports; the numbers are its codes (a native side may report any number).
enum class ChannelAdEvent { Error = 0, Succ = 1, Show = 2, Close = 3, Click = 4 };

// What a request with reports asks for; each is one native method ("showVideo", ...).
enum class ChannelAd { Video, Banner, Inter, InterVideo };
const char* ChannelAdMethod(ChannelAd ad);

class ChannelAdBridge {
 public:
  virtual ~ChannelAdBridge() = default;
  // Asks for an ad; `report` hears each report of it on the reporting thread.
  virtual void Show(ChannelAd ad, std::function<void(ChannelAdEvent)> report) = 0;
  void ShowRewardedVideo(std::function<void(ChannelAdEvent)> report) {
    Show(ChannelAd::Video, std::move(report));
  }
  virtual void HideBanner() = 0;
  virtual void HideInter() = 0;
  virtual void ShowPrivacy() = 0;
  // Opens the more-games page; its result is the store channel's number.
  virtual int JumpLeisureSubject() = 0;
  virtual void ClickBtnToAd() = 0;

  // The installed bridge.
  static ChannelAdBridge& Get();
  static void Install(std::unique_ptr<ChannelAdBridge> bridge);
};

class LocalChannelAdBridge : public ChannelAdBridge {
 public:
  LocalChannelAdBridge() = default;
  ~LocalChannelAdBridge() override;
  LocalChannelAdBridge(const LocalChannelAdBridge&) = delete;
  LocalChannelAdBridge& operator=(const LocalChannelAdBridge&) = delete;

  // The configuration, read on the caller's thread when a request is made: the reports of the
  // next requests, one sequence each, front first; without one, `sequence`.
  std::vector<ChannelAdEvent> sequence{ChannelAdEvent::Succ};
  std::deque<std::vector<ChannelAdEvent>> scripted;

  // The channel number "jumpLeisureSubject" answers (0: none).
  int channel = 0;

  void Show(ChannelAd ad, std::function<void(ChannelAdEvent)> report) override;
  void HideBanner() override { ++calls["hideBanner"]; }
  void HideInter() override { ++calls["hideInter"]; }
  void ShowPrivacy() override { ++privacyShown; }
  int JumpLeisureSubject() override {
    ++calls["jumpLeisureSubject"];
    return channel;
  }
  void ClickBtnToAd() override { ++calls["clickBtnToAd"]; }

  // Blocks until every request made so far has been reported.
  void WaitIdle();
  // Requests with reports, of every kind.
  int requests() const { return requests_; }
  int privacyShown = 0;
  // Native calls by method name (the requests with reports too), made on the caller's thread.
  std::map<std::string, int> calls;
  // The reporting thread (none before the first request).
  std::thread::id reportingThread() const { return thread_.get_id(); }

 private:
  struct Request {
    std::vector<ChannelAdEvent> reports;
    std::function<void(ChannelAdEvent)> report;
  };
  void Run();

  int requests_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Request> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
