/*
 * Obtains UTC time from the Date header of a web answer and falls back to the device clock.
 * Request performs the GET and keeps the last good answer; UtcTime sits on top with its own
 * longer-lived copy and turns any error into device time. Both copies live in one shared State and
 * are moved forward by elapsed real time when reused. Failures are not kept, so the next call
 * tries again.
 */
#include "core/internet_reachability.h"

#include <optional>

#include "core/game_dates.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/prefs.h"

namespace {

// A date paired with the real time at which it was current; Aged needs both.
struct Cached {
  double at = 0;  // real time of the answer
  engine::DateTime date;
};

struct State {
  std::optional<Cached> reach;  // last successful reachability answer
  std::optional<Cached> time;   // last internet time
  int requests = 0;
  std::optional<engine::RandomSource> rng;
};

State& S() {
  static State s;
  return s;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { InternetReachability::Reset(); });
  return true;
}();

double Now() {
  return engine::Time::realtimeSinceStartupAsDouble();
}

// A date of 12:00:00 stored at real time 100 and read at 103.5 gives 12:00:03.5.
engine::DateTime Aged(const Cached& c) {
  return c.date.AddSeconds(Now() - c.at);
}

std::string WithQuery(const std::string& url) {
  State& s = S();
  // The generator is seeded on first use. Folding the upper half of the ticks into the lower lets
  // both halves affect the 32-bit seed.
  if (!s.rng)
    s.rng.emplace(static_cast<uint32_t>(engine::DeviceClock::UtcNow().ticks ^
                                        (engine::DeviceClock::UtcNow().ticks >> 32)));
  // An address that already carries a query gets "&p=", since a second "?" would not start a new
  // parameter.
  std::string sep = url.find('?') == std::string::npos ? "?" : "&";
  return url + sep + "p=" + std::to_string(s.rng->Range(0, 1 << 30));
}

engine::Routine<WWWResponse> Request(bool forceCheck, float timeout) {
  State& s = S();
  WWWResponse out;
  // Setting the device time first means that each error exit below already carries a usable date.
  out.date = engine::DeviceClock::UtcNow();
  // `forceCheck` skips only this reuse; a forced request that succeeds still replaces the stored
  // answer.
  if (!forceCheck && s.reach &&
      Now() - s.reach->at < InternetReachability::kReachabilityReuseSeconds) {
    out.date = Aged(*s.reach);
    co_return out;
  }
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    out.error = "Not reachable";
    co_return out;
  }
  std::string url = InternetReachability::TimeUrl();
  if (url.empty()) {
    out.error = "No time host";
    co_return out;
  }
  engine::HttpRequestOptions options;
  options.timeoutSeconds = timeout;
  options.maxBodyBytes = 1 << 20;
  // Counted after the early exits, so reused answers, a missing network and an empty URL leave the
  // count alone.
  ++s.requests;
  auto req = engine::WebRequest::Get(WithQuery(url), options);
  double start = Now();
  // The request stays alive in this frame; the predicate only looks at it.
  engine::WebRequest* pending = req.get();
  // The wait has its own real-time limit besides the one in the request options, so the routine
  // goes on even if the request never reports completion.
  engine::WaitUntil answered([pending, start, timeout] {
    return pending->isDone() || Now() - start >= static_cast<double>(timeout);
  });
  co_await answered;
  // Tests completion rather than elapsed time, so an answer that is ready when the limit is
  // reached is still used.
  if (!req->isDone()) {
    req->Abort();
    out.error = "Timeout";
    engine::Debug::LogWarning("[InternetReachability:CheckReachabilityInternet] time-out");
    co_return out;
  }
  const engine::HttpResponse& r = req->response();
  if (!r.ok()) {
    out.error = r.errorText.empty() ? std::string(engine::HttpErrorName(r.error)) : r.errorText;
    engine::Debug::LogWarning("[InternetReachability:CheckReachabilityInternet] " + *out.error);
    co_return out;
  }
  // Filled before the date checks, so an answer without a usable date returns its body together
  // with the error.
  out.content = r.body;
  std::optional<engine::DateTime> date;
  if (auto h = r.header("Date")) date = engine::DateTime::ParseHttpDate(*h);
  if (!date) {
    out.error = "No Date header";
    engine::Debug::LogWarning("[InternetReachability:CheckReachabilityInternet] no Date header");
    co_return out;
  }
  if (!GameDates::IsUsableTime(*date)) {
    // Dates that far out would carry the game's own date arithmetic past what it can hold.
    out.error = "No Date header";
    engine::Debug::LogWarning(
        "[InternetReachability:CheckReachabilityInternet] the Date header \"" + *r.header("Date") +
        "\" lies outside the years " + std::to_string(GameDates::kFirstYear) + " to " +
        std::to_string(GameDates::kLastYear) + "; the device's time is used");
    co_return out;
  }
  out.date = *date;
  // Only this path stores an answer, and only after the year check, so a reused date has passed
  // that check as well.
  s.reach = Cached{Now(), *date};
  co_return out;
}

engine::Routine<TimeRequestResponse> UtcTime(float timeout) {
  State& s = S();
  if (s.time && Now() - s.time->at < InternetReachability::kTimeReuseSeconds)
    co_return TimeRequestResponse{true, Aged(*s.time)};
  // Passing false allows Request to answer from its own stored copy, in which case nothing is
  // sent.
  WWWResponse r = co_await Request(false, timeout);
  TimeRequestResponse out;
  out.internet = !r.error.has_value();
  out.time = out.internet ? r.date : engine::DeviceClock::UtcNow();
  // The date may come from Request's stored copy, but it was already moved forward to the present,
  // so pairing it with the current real time keeps Aged correct.
  if (out.internet) s.time = Cached{Now(), r.date};
  co_return out;
}

}  // namespace

std::string InternetReachability::TimeUrl() {
  return engine::Prefs::GetString(kTimeUrlPref, "");
}

void InternetReachability::setTimeUrl(const std::string& url) {
  engine::Prefs::SetString(kTimeUrlPref, url);
}

engine::Routine<WWWResponse> InternetReachability::CheckReachabilityInternet(bool forceCheck) {
  return Request(forceCheck, kDefaultTimeoutSeconds);
}

engine::Routine<TimeRequestResponse> InternetReachability::GetUTCTimeCoroutine() {
  return UtcTime(kDefaultTimeoutSeconds);
}

engine::Routine<TimeRequestResponse> InternetReachability::GetUTCTimeCoroutine(float timeout) {
  return UtcTime(timeout);
}

int InternetReachability::requestCount() {
  return S().requests;
}

void InternetReachability::Reset() {
  // Assigns into the same static object, so the State references held by suspended routines stay
  // valid.
  S() = State{};
}
