/*
 * Keeps the crate cycle in one static Stack that is read from the saved store on first use. A
 * crate becomes pending either by time, in NewCrateAvailable, or by gold, in ReduceTimebyGold;
 * ClaimPendingCrate then clears it, moves both indices on and starts the next wait. The cycle
 * position decides the kind and the price, while the separate step index decides the length of the
 * wait.
 */
#include "meta/economy/crates_stack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/platform/device_clock.h"

namespace {

struct Stack {
  int current_t_idx = 0;
  int current_c_idx = 0;
  int pending_crate = -1;
  engine::DateTime start_time;
  bool data_loaded = false;
};
Stack g_stack;

// Runs during static initialisation, so the hook is in place without a call from elsewhere.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { CratesStack::Reset(); });
  return true;
}();

// Installs before build 161 keep the six-step table.
const std::vector<int>& CrateTimes() {
  static const std::vector<int> six = {300, 300, 900, 3600, 7200, 14400};
  static const std::vector<int> eight = {300, 300, 900, 3600, 7200, 14400, 21600, 28800};
  return Centinelas::InstallBuild() < 161 ? six : eight;
}

// A position outside the cycle, as a saved value may be, gives kind 0.
int CycleType(int position) {
  const int n = static_cast<int>(CratesStack::crate_types.size());
  return position >= 0 && position < n ? CratesStack::crate_types[static_cast<size_t>(position)]
                                       : 0;
}

}  // namespace

void CratesStack::LoadStackData() {
  if (g_stack.data_loaded) return;
  g_stack.current_t_idx = SavedData::LoadInt(TIMES_KEY, 0);
  g_stack.current_c_idx = SavedData::LoadInt(FREQ_KEY, 0);
  g_stack.pending_crate = SavedData::LoadInt(PENDING_KEY, -1);
  const engine::DateTime now = engine::DeviceClock::Now();
  // Without a saved start the first wait begins now. The save below fixes that moment in the
  // store; otherwise the next run could begin the wait again.
  g_stack.start_time = SavedData::LoadFileTime(START_TIME_KEY, now.ToFileTime());
  g_stack.data_loaded = true;
  SaveStackData();
}

// Call it only after LoadStackData: on a fresh Stack it would write step 0, position 0 and no
// pending crate over the saved values.
void CratesStack::SaveStackData() {
  SavedData::SaveInt(TIMES_KEY, g_stack.current_t_idx);
  SavedData::SaveInt(FREQ_KEY, g_stack.current_c_idx);
  SavedData::SaveInt(PENDING_KEY, g_stack.pending_crate);
  SavedData::SaveLong(START_TIME_KEY, g_stack.start_time.ToFileTime());
}

int CratesStack::CurrentCrateTime() {
  LoadStackData();
  const std::vector<int>& times = CrateTimes();
  const int step = g_stack.current_t_idx;
  int base = step >= 0 && step < static_cast<int>(times.size()) ? times[static_cast<size_t>(step)]
                                                                : kStepOutsideWait;
  if (Centinelas::IsPremiumSubscriptionActive())
    base = static_cast<int>(std::ceil(static_cast<float>(base) * 0.75f));
  // Applied after the premium cut, in whole numbers: a 300 s step becomes 225 s with premium, and
  // a divisor of 2 then gives 112. A divisor of 0 is ignored.
  const int multiplier = SavedData::LoadInt("mct", 1);
  const int divisor = SavedData::LoadInt("ctsm", 1);
  return divisor != 0 ? base * multiplier / divisor : base * multiplier;
}

engine::DateTime CratesStack::CurrentCrateStartDate() {
  LoadStackData();
  return g_stack.start_time;
}

bool CratesStack::NewCrateAvailable() {
  LoadStackData();
  if (g_stack.pending_crate >= 0) return true;
  const int steps = static_cast<int>(CrateTimes().size());
  const bool inside = g_stack.current_t_idx >= 0 && g_stack.current_t_idx < steps;
  const int wait = inside ? CurrentCrateTime() : kStepOutsideWait;
  if (engine::DeviceClock::Now() >= g_stack.start_time.AddSeconds(wait)) {
    g_stack.pending_crate = CycleType(g_stack.current_c_idx);
    return true;
  }
  return false;
}

int CratesStack::PendingCrate() {
  LoadStackData();
  return g_stack.pending_crate;
}

void CratesStack::ClaimPendingCrate() {
  LoadStackData();
  if (g_stack.pending_crate < 0) return;
  const int cycle = static_cast<int>(crate_types.size());
  // The second modulo brings a negative saved position back into range: -5 gives (-4 + 9) % 9 = 5,
  // and 8 wraps to 0.
  g_stack.current_c_idx = ((g_stack.current_c_idx + 1) % cycle + cycle) % cycle;
  const int last = static_cast<int>(CrateTimes().size()) - 1;
  g_stack.current_t_idx = std::min(g_stack.current_t_idx + 1, last);
  // The next wait counts from the claim, so time a ready crate spent unclaimed earns nothing.
  g_stack.start_time = engine::DeviceClock::Now();
  g_stack.pending_crate = -1;
  SaveStackData();
}

int CratesStack::NextCrateType(int offset) {
  LoadStackData();
  const int cycle = static_cast<int>(crate_types.size());
  return CycleType(((g_stack.current_c_idx + offset) % cycle + cycle) % cycle);
}

int CratesStack::Gold_Needed() {
  LoadStackData();
  // The kind indexes the price table directly, so each value in crate_types needs an entry there.
  // Position 1 holds kind 2 and costs 150.
  return GOLD_RECEIVE_NOW[static_cast<size_t>(CycleType(g_stack.current_c_idx))];
}

void CratesStack::ReduceTimebyGold() {
  LoadStackData();
  g_stack.pending_crate = CycleType(g_stack.current_c_idx);
  SaveStackData();
}

void CratesStack::ReduceTime(double percentageToReduce) {
  LoadStackData();
  const engine::DateTime end = g_stack.start_time.AddSeconds(CurrentCrateTime());
  const double remaining = (end - engine::DeviceClock::Now()).TotalSeconds();
  // An earlier start brings the end nearer: 0.25 with 1000 s left moves it back 250 s and leaves
  // 750.
  g_stack.start_time = g_stack.start_time.AddSeconds(-percentageToReduce * remaining);
  SavedData::SaveLong(START_TIME_KEY, g_stack.start_time.ToFileTime());
}

engine::TimeSpan CratesStack::NextFreeCrateTimeLeft() {
  LoadStackData();
  // Negative once the wait has run out.
  return g_stack.start_time.AddSeconds(CurrentCrateTime()) - engine::DeviceClock::Now();
}

void CratesStack::Reset() {
  // Clears data_loaded too, so the next call reads the store again.
  g_stack = Stack{};
}
