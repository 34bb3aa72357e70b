#pragma once

#include "engine/platform/date_time.h"

namespace engine {

// The clock that timed features read (daily rewards, timers, offers). In manual mode it stands at
// a set moment and moves only with Advance or with frames; with the system clock it follows the
// real time (plus whatever Advance added). Local time is UTC plus the offset.
class DeviceClock {
 public:
  static DateTime UtcNow();  // kind Utc
  static DateTime Now();     // kind Local
  // Manual mode from this moment on. A Local value is converted with the offset first.
  static void SetUtcNow(DateTime moment);
  static void Advance(TimeSpan span);
  static void Advance(double seconds);
  static void UseSystemClock();
  static bool IsManual();
  static void SetUtcOffset(TimeSpan offset);
  static TimeSpan UtcOffset();
  // Called by the Runtime once a frame with the frame's unscaled delta; moves a manual clock.
  static void OnFrame(double unscaledSeconds);

  // The moment a manual clock starts at: 2026-01-01 12:00:00 UTC.
  static DateTime DefaultMoment();
  // Manual mode at DefaultMoment(), offset 0.
  static void Reset();
};

}  // namespace engine
