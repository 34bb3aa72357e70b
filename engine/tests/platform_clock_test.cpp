/*
 * Checks DeviceClock in its two modes: a manual clock moved by frames, Advance or SetUtcNow, and
 * one that follows the system time. The clock is static, so the fixture resets it around each
 * test, which also brings back manual mode. UtcNow is the base value and Now adds the UTC offset
 * to it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/device_clock.h"

namespace engine {
namespace {

class DeviceClockTest : public ::testing::Test {
 protected:
  void SetUp() override { DeviceClock::Reset(); }
  void TearDown() override { DeviceClock::Reset(); }
};

TEST_F(DeviceClockTest, StartsManualAtTheDefaultMoment) {
  EXPECT_TRUE(DeviceClock::IsManual());
  EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2026, 1, 1, 12, 0, 0));
  EXPECT_EQ(DeviceClock::UtcNow().kind, DateTimeKind::Utc);
  // The two moments differ in kind, as the lines around this show, so equality compares the time
  // and ignores the kind.
  EXPECT_EQ(DeviceClock::Now(), DeviceClock::UtcNow());
  EXPECT_EQ(DeviceClock::Now().kind, DateTimeKind::Local);
  EXPECT_EQ(DeviceClock::UtcOffset(), TimeSpan());
}

// 5400 frames of 1/60 make 90 seconds, then 30 frames of 1/30 add one more. Rounding each frame by
// itself would drift over that many steps, and the exact comparison would fail.
TEST_F(DeviceClockTest, FramesMoveAManualClockExactly) {
  const DateTime start = DeviceClock::UtcNow();
  for (int i = 0; i < 60 * 90; ++i) DeviceClock::OnFrame(1.0 / 60.0);
  EXPECT_EQ(DeviceClock::UtcNow() - start, TimeSpan(0, 1, 30));
  for (int i = 0; i < 30; ++i) DeviceClock::OnFrame(1.0 / 30.0);
  EXPECT_EQ(DeviceClock::UtcNow() - start, TimeSpan(0, 1, 31));
  DeviceClock::OnFrame(0.0);
  // A negative frame time is ignored like zero and does not wind the clock back.
  DeviceClock::OnFrame(-1.0);
  EXPECT_EQ(DeviceClock::UtcNow() - start, TimeSpan(0, 1, 31));
}

TEST_F(DeviceClockTest, SetAdvanceAndOffset) {
  DeviceClock::SetUtcOffset(TimeSpan(-8, 0, 0));
  DeviceClock::SetUtcNow(DateTime(2026, 6, 30, 23, 0, 0, DateTimeKind::Utc));
  DeviceClock::Advance(TimeSpan(2, 0, 0));
  EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2026, 7, 1, 1, 0, 0));
  // 01:00 UTC on 1 July less eight hours is 17:00 on 30 June, so the local date lags a day behind.
  EXPECT_EQ(DeviceClock::Now(), DateTime(2026, 6, 30, 17, 0, 0));
  DeviceClock::Advance(90.0);
  EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2026, 7, 1, 1, 1, 30));

  // A local moment is taken as local.
  DeviceClock::SetUtcNow(DateTime(2026, 1, 1, 4, 0, 0, DateTimeKind::Local));
  // 04:00 local at an offset of -8 hours is 12:00 UTC.
  EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2026, 1, 1, 12, 0, 0));
}

TEST_F(DeviceClockTest, SystemClockFollowsRealTimeUntilReset) {
  DeviceClock::UseSystemClock();
  EXPECT_FALSE(DeviceClock::IsManual());
  const auto unixNow = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  EXPECT_NEAR(static_cast<double>(DeviceClock::UtcNow().ToUnixSeconds()),
              static_cast<double>(unixNow), 60.0);
  // Advance also works on the system clock, as a shift on top of real time. The first of the four
  // arguments is days, hence 86400 seconds.
  DeviceClock::Advance(TimeSpan(1, 0, 0, 0));
  EXPECT_NEAR(static_cast<double>(DeviceClock::UtcNow().ToUnixSeconds()),
              static_cast<double>(unixNow + 86400), 60.0);

  DeviceClock::Reset();
  EXPECT_TRUE(DeviceClock::IsManual());
  EXPECT_EQ(DeviceClock::UtcNow(), DeviceClock::DefaultMoment());
}

}  // namespace
}  // namespace engine
