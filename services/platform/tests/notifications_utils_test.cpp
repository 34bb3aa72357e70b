// Local notifications of this edition: building them only clears and logs, scheduling only
// reports the sent notification.

#include <memory>

#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "services/analytics/metricas.h"
#include "services/analytics/tests/recording_metrics.h"
#include "services/platform/notifications_utils.h"
#include "tests/support/engine_fixture.h"

namespace {

class NotificationsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    metrics = std::make_shared<coverline::testing::RecordingMetrics>();
    Metricas::AddMetricsSystem(metrics);
  }
  std::shared_ptr<coverline::testing::RecordingMetrics> metrics;
};

TEST_F(NotificationsTest, BuildingClearsFirstAndReportsNothing) {
  NotificationsUtils::CreateNotifications();
  const auto lines = LogLines();
  auto at = [&](const char* text) { return std::find(lines.begin(), lines.end(), text); };
  ASSERT_NE(at("Clearing notifications"), lines.end());
  ASSERT_NE(at("Creating notifications"), lines.end());
  EXPECT_LT(at("Clearing notifications"), at("Creating notifications"));
  EXPECT_TRUE(metrics->events.empty());
}

TEST_F(NotificationsTest, EveryScheduledNotificationReportsOneSentOfItsKind) {
  NotificationsUtils::AddScheduledLocalNotification(1, NotificationType::CRATE, "text",
                                                    engine::DateTime::MinValue(), false, "", 0);
  NotificationsUtils::AddScheduledLocalNotification(
      2, NotificationType::CHAPTER, "text", engine::DateTime(int64_t{1} << 60), false, "", 0);
  ASSERT_EQ(metrics->Names(),
            (std::vector<std::string>{"PostNotificationSent", "PostNotificationSent"}));
  EXPECT_EQ(std::get<int>(*metrics->events[0].Find("n_type")), 1);
  EXPECT_EQ(std::get<int>(*metrics->events[1].Find("n_type")), 8);
  NotificationsUtils::NotificationOpened(NotificationType::SKIRMISH);
  EXPECT_EQ(metrics->Names().back(), "PostNotificationOpened");
}

TEST_F(NotificationsTest, TheEditorServiceKeepsItsSwitchesInTheStore) {
  SavedData::LoadAllData();
  EditorNotificationsImpl impl;
  EXPECT_TRUE(impl.Enabled());
  impl.Init();
  EXPECT_TRUE(SavedData::LoadBool("NOTIFICATIONS_ASKED"));
  impl.EnableNotifications(false);
  EXPECT_FALSE(impl.Enabled());
  int opened = 0;
  const int id = impl.AddNotificationOpened([&](NotificationType) { ++opened; });
  impl.RaiseNotificationOpened(NotificationType::EVENT);
  impl.RemoveNotificationOpened(id);
  impl.RaiseNotificationOpened(NotificationType::EVENT);
  EXPECT_EQ(opened, 1);
}

}  // namespace
