#pragma once
// The client that talks to the analytics service (server/README.md has the wire format).
//
// Recorded events are written as one JSON line each to "analytics_queue.jsonl" in the data
// folder (appended once a frame), so that they survive a restart (a write that fails, as on a
// full disk, loses none of them: the whole queue is written again a second later and when the
// client closes; meanwhile the file keeps what it held, perhaps ending in a cut line a failed
// append left, which a read drops), and uploaded from the head of the queue in batches to the
// collect URL: when asked (Upload) and, while the background upload is on, every
// `backgroundIntervalSeconds`. A batch leaves the queue when the service has
// stored it; a failed upload is tried again after a back-off that doubles from
// `firstRetrySeconds` to `maxRetrySeconds`; a batch the service refuses as malformed or too
// large (400, 413) is dropped with a log line, since sending it again cannot help. Without a
// collect URL the events stay queued. The queue holds at most `maxQueuedEvents`: when it is
// full the oldest tenth is dropped, with one log line until an upload has made room again.
//
// Safe forms: the environment keys come from the settings, none is built in, and neither key
// nor body reaches a log; the engine's requests verify TLS peers and host names; a plain http
// URL is refused unless its host is this machine (loopback).

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/analytics/analytics_client.h"

namespace engine {
class WebRequest;
}

struct AnalyticsSettings {
  std::string environment = "dev";  // "dev" or "live": which key the requests carry
  std::string devKey;
  std::string liveKey;
  std::string collectUrl;  // empty: events stay queued
  std::string engageUrl;   // empty: engagement requests fail
  std::string clientVersion;
  size_t maxQueuedEvents = 5000;
  size_t maxBatchEvents = 100;
  size_t maxBatchBytes = 512 * 1024;
  float backgroundIntervalSeconds = 30;
  float firstRetrySeconds = 2;
  float maxRetrySeconds = 300;
  float requestTimeoutSeconds = 20;
  size_t maxEngagementsInFlight = 8;

  static constexpr const char* kFileName = "analytics.json";
  // {"environment", "keys": {"dev", "live"}, "collectUrl", "engageUrl", "clientVersion",
  // "limits": {...the counts above by name...}}; members optional. Throws std::runtime_error
  // naming the file and the member on bad input; a missing file gives the defaults.
  static AnalyticsSettings Load(const std::filesystem::path& file);
  // The key of the chosen environment, empty when none.
  const std::string& Key() const;
};

// Whether the URL may be used: https to any host, http only to a loopback host (localhost,
// 127.0.0.0/8, [::1]). `why` tells what is wrong otherwise.
bool AnalyticsUrlAllowed(const std::string& url, std::string* why = nullptr);

class AnalyticsServiceClient final : public AnalyticsClient {
 public:
  // `dataFolder` holds the queue file and the user id ("analytics_user_id"; made on first use).
  explicit AnalyticsServiceClient(std::filesystem::path dataFolder);
  ~AnalyticsServiceClient() override;

  // Takes the settings; started when the chosen environment has a key. A URL that is not
  // allowed is logged and left unset. Answers whether it started.
  bool Start(AnalyticsSettings settings);

  bool IsStarted() const override { return started_; }
  const std::string& UserID() const override { return userId_; }
  const std::string& ClientVersion() const override { return settings_.clientVersion; }
  void RecordEvent(const AnalyticsEvent& event) override;
  void Upload() override;
  void StartBackgroundUpload() override { background_ = true; }
  void StopBackgroundUpload() override { background_ = false; }
  bool IsBackgroundUploading() const override { return background_; }
  void RequestEngagement(const std::string& decisionPoint, EngageAnswer onAnswer,
                         EngageFailure onFailure) override;
  void Pump(float unscaledDt) override;

  size_t QueuedCount() const { return queue_.size(); }
  bool Uploading() const { return upload_ != nullptr; }
  // Seconds until the next try after a failure, 0 when none is waiting.
  float RetryIn() const;
  // Writes the events recorded since the last frame to the queue file (the whole queue again
  // after a write that failed).
  void WriteQueue();
  std::filesystem::path QueueFile() const { return folder_ / "analytics_queue.jsonl"; }

 private:
  struct Engagement;
  std::string NewUuid();
  void LoadQueue();
  void RewriteQueue();
  void QueueWriteFailed(const std::string& what);
  void Enqueue(std::string line);
  void DropOldest(size_t n);
  void StartUpload();
  void FinishUpload();
  void FinishEngagements();

  std::filesystem::path folder_;
  AnalyticsSettings settings_;
  bool started_ = false;
  bool background_ = false;
  std::string userId_;
  std::mt19937_64 ids_;
  std::deque<std::string> queue_;  // event lines, oldest first
  std::string appendBuffer_;       // recorded lines not yet in the file
  // A write of the file failed (a full disk): the file lacks some of the queue, which is written
  // whole at the first frame after `rewriteRetryAt_`; the failure is logged once until then.
  static constexpr double kRewriteRetrySeconds = 1;
  bool rewritePending_ = false;
  bool writeFailing_ = false;
  double rewriteRetryAt_ = 0;
  bool dropping_ = false;  // the queue is dropping its oldest (logged once)
  double clock_ = 0;       // real seconds pumped
  double nextBackground_ = 0;
  double retryAt_ = 0;
  float retryDelay_ = 0;
  bool uploadAsked_ = false;
  std::shared_ptr<engine::WebRequest> upload_;
  size_t uploadCount_ = 0;
  std::vector<std::unique_ptr<Engagement>> engagements_;
};
