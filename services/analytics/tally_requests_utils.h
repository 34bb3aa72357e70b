#pragma once
// The questions the game asks the analytics service (engagement requests): whether to show
// rewarded videos to this player, whether to offer the daily bonus, and the player's groups in
// the A/B and A/B/C/D tests. Each is a routine the caller starts and that waits, a frame at a
// time, until the answer or the failure has been handled; the answer lands in global switches
// and saved keys ("abtest", "abcdtest"), where the rest of the game reads it. Every request has
// its own flag, so several may run at once. Without a started analytics client each routine
// applies its fallback and ends at once.

#include "engine/core/routine.h"

class TallyRequestsUtils {
 public:
  // "VideoViewer" -> "optionName": Centinelas::ShowVideos.
  static engine::Routine<> VideoViewerRequest();
  // "Start_Game" -> "actionABTest": only logged; every answer switches the daily bonus off.
  static engine::Routine<> DailyBonusRequest();
  // "Start_Game" -> "actionABTest": the saved "abtest".
  static engine::Routine<> ActionABTestRequest();
  // "ABCD_TEST" -> "actionABTest": the saved "abcdtest"; asked only while none is saved.
  static engine::Routine<> ActionABCDTestRequest();

  // The daily bonus lives above the analytics: its switch is installed from there (app/).
  struct Hooks {
    void (*setDailyBonusAvailable)(bool) = nullptr;
  };
  static Hooks& hooks();
};
