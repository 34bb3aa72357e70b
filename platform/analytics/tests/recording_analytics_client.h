#pragma once
// An analytics client for tests: it keeps the recorded events in memory, counts the uploads,
// and answers engagement requests from a script, in the next frame as the real client does.

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/analytics_client.h"
#include "platform/analytics/analytics_event.h"

class RecordingAnalyticsClient : public AnalyticsClient {
 public:
  struct Reply {
    bool fails = false;  // a transport failure
    bool error = false;  // an answer with an error
    std::optional<nlohmann::json> answer;
  };

  // Installs a fresh one as the process-wide client and answers it.
  static RecordingAnalyticsClient& InstallNew() {
    auto client = std::make_unique<RecordingAnalyticsClient>();
    RecordingAnalyticsClient& ref = *client;
    AnalyticsClient::Install(std::move(client));
    return ref;
  }

  bool started = true;
  std::string userId = "test-user";
  std::string clientVersion = "9.9.9";
  std::vector<AnalyticsEvent> events;
  int uploads = 0;
  bool background = false;
  std::vector<std::string> decisionPoints;  // asked, in order
  std::deque<Reply> replies;                // one per request; none: a failure

  bool IsStarted() const override { return started; }
  const std::string& UserID() const override { return userId; }
  const std::string& ClientVersion() const override { return clientVersion; }
  void RecordEvent(const AnalyticsEvent& event) override { events.push_back(event); }
  void Upload() override { ++uploads; }
  void StartBackgroundUpload() override { background = true; }
  void StopBackgroundUpload() override { background = false; }
  bool IsBackgroundUploading() const override { return background; }
  void RequestEngagement(const std::string& decisionPoint, EngageAnswer onAnswer,
                         EngageFailure onFailure) override {
    decisionPoints.push_back(decisionPoint);
    Reply r;
    if (replies.empty()) {
      r.fails = true;
    } else {
      r = replies.front();
      replies.pop_front();
    }
    pending_.push_back(Pending{std::move(r), std::move(onAnswer), std::move(onFailure)});
  }
  void Pump(float) override {
    auto now = std::move(pending_);
    pending_.clear();
    for (auto& p : now) {
      if (p.reply.fails) {
        if (p.onFailure) p.onFailure("scripted failure");
      } else if (p.onAnswer) {
        p.onAnswer(p.reply.error, p.reply.answer ? &*p.reply.answer : nullptr);
      }
    }
  }

  // The events of that name, in order.
  std::vector<const AnalyticsEvent*> Named(const std::string& name) const {
    std::vector<const AnalyticsEvent*> out;
    for (const auto& e : events)
      if (e.name() == name) out.push_back(&e);
    return out;
  }

 private:
  struct Pending {
    Reply reply;
    EngageAnswer onAnswer;
    EngageFailure onFailure;
  };
  std::vector<Pending> pending_;
};
