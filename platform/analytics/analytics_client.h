#pragma once
// The analytics service's client: what the game's analytics backend and engagement requests
// use of it. One process-wide instance, installed by the start-up (none until then: events
// recorded without an instance are dropped by their callers). Everything runs on the engine's
// main thread; the client does its work in the frames (an engine module pumps it in step 1),
// and answers engagement requests there.
//
// AnalyticsServiceClient (analytics_service_client.h) is the implementation that talks to the
// service; tests install recording ones.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class AnalyticsEvent;

class AnalyticsClient {
 public:
  // The answer to an engagement request: whether the service answered with an error, and its
  // JSON object, null when there is none.
  using EngageAnswer = std::function<void(bool error, const nlohmann::json* answer)>;
  // The request did not reach the service, or no answer came back.
  using EngageFailure = std::function<void(const std::string& reason)>;

  virtual ~AnalyticsClient() = default;

  // Started with its settings (an environment and its key); engagement needs it.
  virtual bool IsStarted() const = 0;
  virtual const std::string& UserID() const = 0;
  virtual const std::string& ClientVersion() const = 0;
  // Queues the event for upload.
  virtual void RecordEvent(const AnalyticsEvent& event) = 0;
  // Uploads the queued events now (in batches, as the service can be reached).
  virtual void Upload() = 0;
  // The periodic upload, off at start.
  virtual void StartBackgroundUpload() = 0;
  virtual void StopBackgroundUpload() = 0;
  virtual bool IsBackgroundUploading() const = 0;
  // Asks the decision point; exactly one of the handlers runs later, in a frame.
  virtual void RequestEngagement(const std::string& decisionPoint, EngageAnswer onAnswer,
                                 EngageFailure onFailure) = 0;
  // The frame's work (step 1 of a frame); `unscaledDt` in seconds of real time.
  virtual void Pump(float /*unscaledDt*/) {}

  // The process-wide instance, null when none is installed.
  static AnalyticsClient* Get();
  static bool Exists() { return Get() != nullptr; }
  static void Install(std::unique_ptr<AnalyticsClient> client);
  // Drops the instance (engine reset): it writes what it must keep first.
  static void Reset();
};
