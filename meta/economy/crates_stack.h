#pragma once
// CratesStack: the cycle of free crates earned by waiting. A fixed cycle of crate types (0
// classic, 1 rare, 2 epic) comes one after another; each is ready once its wait has run out, the
// waits growing step by step. The state lives in the saved store: "CST" the step into the waits,
// "CSF" the position in the cycle, "CSP" the kind of the ready crate (-1 none) and "CSST" the
// start of the current wait as a local file time; it is read once per run. What the upper bar
// asks: whether a crate is ready and its kind. Claiming and shortening come with the crate
// widget.

#include <cstdint>

class CratesStack {
 public:
  static constexpr int STACK_SIZE = 3;
  static constexpr const char* TIMES_KEY = "CST";
  static constexpr const char* FREQ_KEY = "CSF";
  static constexpr const char* PENDING_KEY = "CSP";
  static constexpr const char* START_TIME_KEY = "CSST";

  // Reads the four keys once per run, then writes them straight back.
  static void LoadStackData();
  static void SaveStackData();
  // Seconds of the current wait: the step's time (three quarters, rounded up, with the premium
  // subscription), times "mct", divided by "ctsm".
  static int CurrentCrateTime();
  // A crate is pending, or the current wait has run out (its kind then becomes the pending one,
  // in memory).
  static bool NewCrateAvailable();
  // The kind of the ready crate, -1 when none.
  static int PendingCrate();

  static void Reset();
};
