#pragma once
// The trusted clock: the UTC time of an HTTP GET of a one-pixel image on the game's storage host
// (a random "?p=" query defeats caches; the Date header of the answer gives the time). The URL
// is the setting Prefs "internet_time_url"; an empty setting means no time host, and the device
// time is answered. Offline (no network) the device's UTC time is answered with `internet` false.

#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

struct WWWResponse {
  std::string content;
  std::optional<std::string> error;  // none on success
  engine::DateTime date;             // UTC
};

struct TimeRequestResponse {
  bool internet = false;  // the time came from the time host
  engine::DateTime time;  // UTC
};

class InternetReachability {
 public:
  static constexpr const char* kTimeUrlPref = "internet_time_url";
  static constexpr double kReachabilityReuseSeconds = 5;
  static constexpr double kTimeReuseSeconds = 10;
  static constexpr float kDefaultTimeoutSeconds = 30;

  static std::string TimeUrl();
  static void setTimeUrl(const std::string& url);

  // A request of the time host; a successful answer less than 5 s old is given again (its date
  // moved on by the real time since) unless `forceCheck`. `error` is "Not reachable" without
  // network, the request's error text when it failed, "No Date header" when the answer has no
  // readable Date header or one outside the years the game can use (GameDates, logged with the
  // header); `date` is the device's UTC time on any error.
  static engine::Routine<WWWResponse> CheckReachabilityInternet(bool forceCheck);
  // `internet` true and the server's UTC time when the time host answered, else `internet` false
  // and the device's UTC time; an internet answer younger than 10 s is reused. Always ends with a
  // result; the second form gives up after `timeout` seconds of real time.
  static engine::Routine<TimeRequestResponse> GetUTCTimeCoroutine();
  static engine::Routine<TimeRequestResponse> GetUTCTimeCoroutine(float timeout);

  // Requests sent so far (tests and logs).
  static int requestCount();
  static void Reset();
};
