/*
 * Keeps one process-wide clock that is either a stored manual moment or the system time plus a
 * skew. Reads start at UtcNow, and Now shifts its result by the stored offset. Advance and OnFrame
 * both end in Move, which changes the field that belongs to the current mode.
 */
#include "engine/platform/device_clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

struct State {
  bool manual = true;
  int64_t manualTicks = DeviceClock::DefaultMoment().ticks;
  double pendingTicks = 0.0;  // frame time below one tick, carried to the next frame
  int64_t systemSkew = 0;     // what Advance added while on the system clock
  TimeSpan offset{};
};

State& S() {
  static State state;
  return state;
}

int64_t SystemTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::UnixEpochTicks +
         std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
             since)
             .count();
}

void Move(int64_t ticks) {
  State& s = S();
  if (s.manual) {
    // Going through DateTime makes a result outside years 1 to 9999 throw before manualTicks
    // changes.
    s.manualTicks = DateTime(s.manualTicks).AddTicks(ticks).ticks;
  } else {
    s.systemSkew += ticks;
  }
}

}  // namespace

// State's initialiser calls this while S() is still being built, so it must not read S() itself.
DateTime DeviceClock::DefaultMoment() { return DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc); }

DateTime DeviceClock::UtcNow() {
  const State& s = S();
  return DateTime(s.manual ? s.manualTicks : SystemTicks() + s.systemSkew, DateTimeKind::Utc);
}

DateTime DeviceClock::Now() { return UtcNow().ToLocalTime(); }

void DeviceClock::SetUtcNow(DateTime moment) {
  State& s = S();
  s.manual = true;
  // Unspecified ticks are taken as UTC; ToUniversalTime would treat them as local.
  s.manualTicks = moment.kind == DateTimeKind::Local ? moment.ToUniversalTime().ticks : moment.ticks;
  s.pendingTicks = 0.0;
}

void DeviceClock::Advance(TimeSpan span) { Move(span.ticks); }

void DeviceClock::Advance(double seconds) { Move(TimeSpan::FromSeconds(seconds).ticks); }

void DeviceClock::UseSystemClock() {
  S().manual = false;
  S().systemSkew = 0;
}

bool DeviceClock::IsManual() { return S().manual; }

void DeviceClock::SetUtcOffset(TimeSpan offset) { S().offset = offset; }
TimeSpan DeviceClock::UtcOffset() { return S().offset; }

void DeviceClock::OnFrame(double unscaledSeconds) {
  State& s = S();
  if (!s.manual || !(unscaledSeconds > 0.0)) return;
  // Whole ticks move the clock; the remainder waits, so 60 frames of 1/60 s make one second.
  s.pendingTicks += unscaledSeconds * static_cast<double>(TimeSpan::TicksPerSecond);
  // Frames of 1/60 s give 166666, 166667 and 166667 ticks, 500000 in all; the small nudge keeps a
  // sum just under a whole number from losing a tick.
  const double whole = std::floor(s.pendingTicks + 1e-6);
  s.pendingTicks -= whole;
  if (s.pendingTicks < 0.0) s.pendingTicks = 0.0;
  Move(static_cast<int64_t>(whole));
}

void DeviceClock::Reset() { S() = State{}; }

}  // namespace engine
