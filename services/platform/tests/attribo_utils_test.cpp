// Install attribution: the plugin's callbacks reach the component by name; conversion data
// with an install status goes whole to analytics, other data and non-objects are only logged,
// and the advertising id never reaches a log line.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "services/platform/attribo_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

class AttriboUtilsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    // Added before the component exists, so that no event it posts can be missed.
    Metricas::AddMetricsSystem(metrics);
    // The tests call the component through its object with SendMessage and a method name, so
    // renaming a callback breaks them at run time, not when compiling.
    go = engine::GameObject::Create("AttriboUtils");
    go->AddComponent<AttriboUtils>();
  }
  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
  engine::GameObject* go = nullptr;
};

TEST_F(AttriboUtilsTest, ConversionDataReachesAnalyticsOnlyWithAnInstallStatus) {
  // Only the first two rows carry af_status, and its value makes no difference to the sending.
  // "[]" is valid JSON but not an object, so like the unreadable text it is logged whole and has
  // no fields to list.
  const struct {
    const char* data;
    bool sent;
    const char* line;  // a line the log must hold
  } cases[] = {
      {R"({"af_status":"Non-organic","campaign":"spring","af_keywords":"war"})", true,
       "[AttriboTrackerCallbacks] campaign:spring"},
      {R"({"af_status":"Organic"})", true, "[AttriboTrackerCallbacks] af_status:Organic"},
      {R"({"campaign":"spring"})", false, "[AttriboTrackerCallbacks] campaign:spring"},
      {"[]", false, "[AttriboTrackerCallbacks] conversion data: []"},
      {"not json", false, "[AttriboTrackerCallbacks] conversion data: not json"},
  };
  for (const auto& c : cases) {
    // Events are cleared for each row, so the count and index 0 below belong to this row's
    // message.
    metrics->events.clear();
    ClearLog();
    go->SendMessage("didReceiveConversionData", std::string(c.data));
    // Stops here on a wrong count, since the next lines read the first event.
    ASSERT_EQ(metrics->events.size(), c.sent ? 1u : 0u) << c.data;
    if (c.sent) {
      EXPECT_EQ(metrics->events[0].name, "PostAttriboAttributionEvent");
      // Compared with the text as received: parsing and writing it again could change spacing or
      // the order of keys and would fail here.
      EXPECT_EQ(std::get<std::string>(*metrics->events[0].Find("attrData")), c.data)
          << "the text goes unchanged";
    }
    EXPECT_TRUE(LogContains(c.line)) << c.data;
  }
}

TEST_F(AttriboUtilsTest, TheAdvertisingIdIsSentButNeverLogged) {
  const std::string data =
      R"({"af_status":"Organic","advertising_id":"38400000-8cf0-11bd-b23e-10b96e40000d"})";
  go->SendMessage("didReceiveConversionData", data);
  ASSERT_EQ(metrics->events.size(), 1u);
  EXPECT_EQ(std::get<std::string>(*metrics->events[0].Find("attrData")), data);
  // The whole-data line is written without the id, while the other field is kept.
  EXPECT_TRUE(LogContains(R"([AttriboTrackerCallbacks] conversion data: {"af_status":"Organic"})"));
  // The field still gets its own line, with the key but without the value.
  EXPECT_TRUE(LogContains("[AttriboTrackerCallbacks] advertising_id:"));
  // Searches every collected line for the beginning of the id, so a partly cut id would be found
  // too.
  EXPECT_EQ(CountLog("38400000"), 0u);
}

TEST_F(AttriboUtilsTest, ErrorsAndOpenAttributionsAreOnlyLogged) {
  go->SendMessage("didReceiveConversionDataWithError", std::string("timeout"));
  go->SendMessage("onAppOpenAttribution", std::string("{}"));
  go->SendMessage("onAppOpenAttributionFailure", std::string("refused"));
  // A static call that only writes a line. The three messages above go through the component.
  AttriboUtils::SendRevenue("gold_1", "0.99", "EUR");
  EXPECT_TRUE(LogContains("[AttriboTrackerCallbacks] got conversion data erro: timeout",
                          engine::LogLevel::Warning));
  EXPECT_TRUE(LogContains("AttriboTrackerCallbacks:: got onAppOpenAttribution  = {}"));
  EXPECT_TRUE(
      LogContains("AttriboTrackerCallbacks:: got onAppOpenAttributionFailure error = refused"));
  EXPECT_TRUE(LogContains("[AttriboUtils] SendRevenue:gold_1  Price:0.99  CurrencyCode:EUR"));
  // None of the four calls may post an event, the revenue included.
  EXPECT_TRUE(metrics->events.empty());
}

TEST_F(AttriboUtilsTest, TheSecondServicesTokensComeFromTheSettings) {
  // Written before the component is added, because its fields are checked right after that with no
  // frame in between.
  engine::Prefs::SetString("sorrel_android_token", "abcdef123456");
  engine::Prefs::SetString("sorrel_ios_event_token", "x1y2z3");
  SorrelInit* sorrel = engine::GameObject::Create("Sorrel")->AddComponent<SorrelInit>();
  EXPECT_EQ(sorrel->AndroidToken, "abcdef123456");
  EXPECT_EQ(sorrel->iOSEventToken, "x1y2z3");
  EXPECT_EQ(sorrel->iOSToken, "") << "none built in";
}

}  // namespace
