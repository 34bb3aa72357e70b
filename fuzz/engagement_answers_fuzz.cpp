// The analytics service's engagement answers, as the game's four questions read them (the videos
// switch, the daily bonus, the A/B and A/B/C/D groups): the first byte picks the question and
// whether the service flagged its answer as an error, the rest is the answer's body, read as the
// client reads it (an object, or no answer at all).

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/saved_data.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "fuzz/fuzz_support.h"
#include "platform/analytics/tests/recording_analytics_client.h"
#include "services/analytics/tally_requests_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  if (size == 0) return 0;
  const nlohmann::json body =
      nlohmann::json::parse(coverline::fuzz::Text(data + 1, size - 1), nullptr, false);
  RecordingAnalyticsClient::Reply reply;
  reply.error = (data[0] & 4) != 0;
  if (!body.is_discarded() && body.is_object()) reply.answer = body;
  auto& client = RecordingAnalyticsClient::InstallNew();
  client.replies.push_back(std::move(reply));
  SavedData::RemoveData("abcdtest");
  engine::Routine<> question;
  switch (data[0] & 3) {
    case 0:
      question = TallyRequestsUtils::VideoViewerRequest();
      break;
    case 1:
      question = TallyRequestsUtils::DailyBonusRequest();
      break;
    case 2:
      question = TallyRequestsUtils::ActionABTestRequest();
      break;
    default:
      question = TallyRequestsUtils::ActionABCDTestRequest();
      break;
  }
  auto handle = engine::Runtime::StartGlobalRoutine(std::move(question));
  for (int frame = 0; frame < 4 && !handle.done(); ++frame)
    engine::Runtime::StepFrames(1, 1.f / 30);
  if (!handle.done()) __builtin_trap();  // an answer must end its question
  return 0;
}
