/*
 * Asks the analytics service for engagement decisions and turns the answers into global switches
 * and saved test groups. The public routines first check that a client has started, then hand Ask
 * a decision point, a parameter name and three captureless lambdas: value found, value absent,
 * request failed. Ask sends the request and yields frame by frame until a handler clears the
 * shared flag. Find screens the answer, while TextOf, IntOf and BoolOf level out the JSON types
 * the service may use for a value.
 */
#include "services/analytics/tally_requests_utils.h"

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "platform/analytics/analytics_client.h"

namespace {

// Shared by a request's routine and its two handlers; whichever handler runs first clears it.
struct RequestState {
  bool requesting = false;
};

bool ClientStarted() {
  AnalyticsClient* c = AnalyticsClient::Get();
  return c && c->IsStarted();
}

// The parameter of a usable answer; none (and nothing done) for an answer with an error, without
// an object or without "parameters". `present` tells whether the parameters hold it.
struct Lookup {
  bool usable = false;
  // Points into the answer, so it is valid only while the answer handler runs.
  const nlohmann::json* value = nullptr;
};
Lookup Find(bool error, const nlohmann::json* answer, const char* parameter) {
  Lookup l;
  if (error || !answer || !answer->is_object() || !answer->contains("parameters")) return l;
  l.usable = true;
  const nlohmann::json& params = (*answer)["parameters"];
  // Parameters that are not an object still count as usable but hold no value, so they take the
  // noParameter path.
  if (params.is_object() && params.contains(parameter)) l.value = &params[parameter];
  return l;
}

// A value as text and as an integer, whatever its JSON type (a number or a numeric text).
std::string TextOf(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}
int IntOf(const nlohmann::json& v) {
  if (v.is_number()) {
    // Beyond an int it reads as a text that does not read: 0.
    const double d = v.get<double>();
    // The range is checked before the cast, since casting a double outside an int's range is
    // undefined. 2.9 becomes 2; 3000000000 becomes 0.
    return d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()
               ? static_cast<int>(d)
               : 0;
  }
  if (v.is_string()) {
    try {
      // stoi reads a leading number and ignores the rest: "12b" gives 12, while "b" or a number
      // too large throws and gives 0.
      return std::stoi(v.get<std::string>());
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

bool BoolOf(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>();
  // Case does not matter, so "True" is true. Anything else is false, including the number 1, whose
  // text is "1".
  std::string s = TextOf(v);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s == "true";
}

void SetDailyBonusAvailable(bool available) {
  if (auto set = TallyRequestsUtils::hooks().setDailyBonusAvailable) set(available);
}

using Apply = void (*)(const nlohmann::json&);
using Handle = void (*)();

// Sends the request and waits until one of its handlers has run.
engine::Routine<> Ask(const char* decisionPoint, const char* parameter, Apply value,
                      Handle noParameter, Handle failure) {
  // The state is shared because the handlers may outlive this routine. They keep the bare
  // `parameter` pointer too, so pass a string literal.
  auto state = std::make_shared<RequestState>();
  state->requesting = true;
  // The client is used unchecked here: callers must have passed ClientStarted() first.
  AnalyticsClient::Get()->RequestEngagement(
      decisionPoint,
      [state, parameter, value, noParameter](bool error, const nlohmann::json* answer) {
        // Cleared before the answer is examined, so that an unusable answer, which returns early
        // and calls neither function, still ends the wait.
        state->requesting = false;
        const Lookup l = Find(error, answer, parameter);
        if (!l.usable) return;
        if (l.value)
          value(*l.value);
        else
          noParameter();
      },
      [state, failure](const std::string&) {
        failure();
        state->requesting = false;
      });
  while (state->requesting) co_await engine::NextFrame();
}

// A/B group values: "<prefix><value>" then "<prefix><value> <integer>".
int LogGroup(const char* prefix, const nlohmann::json& v) {
  const std::string text = TextOf(v);
  const int group = IntOf(v);
  engine::Debug::Log(prefix + text);
  engine::Debug::Log(prefix + text + " " + std::to_string(group));
  return group;
}

}  // namespace

TallyRequestsUtils::Hooks& TallyRequestsUtils::hooks() {
  static Hooks h;
  return h;
}

engine::Routine<> TallyRequestsUtils::VideoViewerRequest() {
  if (!ClientStarted()) {
    engine::Debug::Log(
        "[TallyRequestsUtils:VideoViewerRequest] the analytics client has not started: videos "
        "on");
    Centinelas::setShowVideos(true);
    co_return;
  }
  co_await Ask(
      "VideoViewer", "optionName",
      [](const nlohmann::json& v) {
        engine::Debug::Log("[TallyRequestsUtils:VideoViewerRequest] optionName" + TextOf(v));
        Centinelas::setShowVideos(BoolOf(v));
      },
      [] { engine::Debug::Log("[TallyRequestsUtils:VideoViewerRequest] No optionName"); },
      [] { engine::Debug::Log("[TallyRequestsUtils:VideoViewerRequest] failed"); });
}

engine::Routine<> TallyRequestsUtils::DailyBonusRequest() {
  if (!ClientStarted()) co_return;
  co_await Ask(
      "Start_Game", "actionABTest",
      [](const nlohmann::json& v) {
        LogGroup("[TallyRequestsUtils:DailyBonusRequest] ", v);
        SetDailyBonusAvailable(false);
      },
      [] {
        SetDailyBonusAvailable(false);
        engine::Debug::Log("[TallyRequestsUtils:DailyBonusRequest] No actionABTest");
      },
      [] {
        SetDailyBonusAvailable(false);
        engine::Debug::Log("[TallyRequestsUtils:DailyBonusRequest] failed");
      });
}

engine::Routine<> TallyRequestsUtils::ActionABTestRequest() {
  if (!ClientStarted()) {
    engine::Debug::Log(
        "[TallyRequestsUtils:ActionABTestRequest] the analytics client has not started: A/B "
        "group 0");
    // Without a client a group saved earlier is kept; 0 is written only when there is none.
    if (!SavedData::HasData("abtest")) SavedData::SaveInt("abtest", 0);
    co_return;
  }
  co_await Ask(
      "Start_Game", "actionABTest",
      [](const nlohmann::json& v) {
        SavedData::SaveInt("abtest", LogGroup("[TallyRequestsUtils:ActionABTestRequest] ", v));
      },
      [] {
        engine::Debug::Log("[TallyRequestsUtils:ActionABTestRequest] No actionABTest");
        SavedData::SaveInt("abtest", 0);
      },
      [] {
        SavedData::SaveInt("abtest", 0);
        engine::Debug::Log("[TallyRequestsUtils:ActionABTestRequest] failed");
      });
}

engine::Routine<> TallyRequestsUtils::ActionABCDTestRequest() {
  // A saved group is never asked again.
  if (SavedData::HasData("abcdtest") || !ClientStarted()) co_return;
  co_await Ask(
      "ABCD_TEST", "actionABTest",
      [](const nlohmann::json& v) {
        SavedData::SaveInt("abcdtest", LogGroup("[TallyRequestsUtils:ActionABCDTestRequest] ", v));
      },
      [] {
        engine::Debug::Log("[TallyRequestsUtils:ActionABCDTestRequest] No actionABCDTest");
        SavedData::SaveInt("abcdtest", 0);
      },
      [] { SavedData::SaveInt("abcdtest", 0); });
}
