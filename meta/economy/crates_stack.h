#pragma once
// CratesStack: the cycle of free crates earned by waiting. A fixed cycle of crate types (0
// classic, 1 rare, 2 epic) comes one after another; each is ready once its wait has run out, the
// waits growing step by step (installs before build 161 keep six steps, later ones eight; the
// last step repeats). The state lives in the saved store: "CST" the step into the waits, "CSF"
// the position in the cycle, "CSP" the kind of the ready crate (-1 none) and "CSST" the start of
// the current wait as a local file time; it is read once per run. The wait is the step's time
// (three quarters, rounded up, with the premium subscription) times "mct" divided by "ctsm".
//
// A crate paid for with gold becomes pending and the stack is written with it at once, so the
// gold taken and the crate it bought reach the file in the same save.

#include <array>
#include <cstdint>

#include "engine/platform/date_time.h"

class CratesStack {
 public:
  static constexpr int STACK_SIZE = 3;
  static constexpr std::array<int, 3> GOLD_RECEIVE_NOW = {20, 75, 150};
  static constexpr std::array<int, 9> crate_types = {0, 2, 0, 0, 1, 0, 0, 1, 0};
  static constexpr const char* TIMES_KEY = "CST";
  static constexpr const char* FREQ_KEY = "CSF";
  static constexpr const char* PENDING_KEY = "CSP";
  static constexpr const char* START_TIME_KEY = "CSST";
  // Wait of a step outside the table (a damaged save).
  static constexpr int kStepOutsideWait = 14400;

  // Reads the four keys once per run, then writes them straight back.
  static void LoadStackData();
  static void SaveStackData();
  // Seconds of the current wait.
  static int CurrentCrateTime();
  static engine::DateTime CurrentCrateStartDate();
  // A crate is pending, or the current wait has run out (its kind then becomes the pending one,
  // in memory: after a restart it is found again from the saved start).
  static bool NewCrateAvailable();
  // The kind of the ready crate, -1 when none.
  static int PendingCrate();
  // After a claim: the next place in the cycle, the next step (the last repeats), a new wait
  // from now; saved. Nothing without a pending crate.
  static void ClaimPendingCrate();
  // The kind `offset` places after the current one in the cycle.
  static int NextCrateType(int offset);
  // The full gold price to receive the current crate at once.
  static int Gold_Needed();
  // The current crate becomes pending (bought with gold) and the stack is saved.
  static void ReduceTimebyGold();
  // Moves the start of the wait back by that fraction of what remains; only "CSST" is written.
  static void ReduceTime(double percentageToReduce);
  static engine::TimeSpan NextFreeCrateTimeLeft();

  static void Reset();
};
