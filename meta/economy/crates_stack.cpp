#include "meta/economy/crates_stack.h"

#include <cmath>
#include <vector>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/runtime.h"
#include "engine/platform/date_time.h"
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

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { CratesStack::Reset(); });
  return true;
}();

constexpr int kCrateTypes[] = {0, 2, 0, 0, 1, 0, 0, 1, 0};

// Installs before build 161 keep the six-step table.
const std::vector<int>& CrateTimes() {
  static const std::vector<int> six = {300, 300, 900, 3600, 7200, 14400};
  static const std::vector<int> eight = {300, 300, 900, 3600, 7200, 14400, 21600, 28800};
  return Centinelas::InstallBuild() < 161 ? six : eight;
}

}  // namespace

void CratesStack::LoadStackData() {
  if (g_stack.data_loaded) return;
  g_stack.current_t_idx = SavedData::LoadInt(TIMES_KEY, 0);
  g_stack.current_c_idx = SavedData::LoadInt(FREQ_KEY, 0);
  g_stack.pending_crate = SavedData::LoadInt(PENDING_KEY, -1);
  const engine::DateTime now = engine::DeviceClock::Now();
  g_stack.start_time =
      engine::DateTime::FromFileTime(SavedData::LoadLong(START_TIME_KEY, now.ToFileTime()));
  g_stack.data_loaded = true;
  SaveStackData();
}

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
  // A step the table does not hold (a damaged save) waits as long as the longest of old.
  int base =
      step >= 0 && step < static_cast<int>(times.size()) ? times[static_cast<size_t>(step)] : 14400;
  if (Centinelas::IsPremiumSubscriptionActive())
    base = static_cast<int>(std::ceil(static_cast<float>(base) * 0.75f));
  const int multiplier = SavedData::LoadInt("mct", 1);
  const int divisor = SavedData::LoadInt("ctsm", 1);
  return divisor != 0 ? base * multiplier / divisor : base * multiplier;
}

bool CratesStack::NewCrateAvailable() {
  LoadStackData();
  if (g_stack.pending_crate >= 0) return true;
  const int steps = static_cast<int>(CrateTimes().size());
  const bool inside = g_stack.current_t_idx >= 0 && g_stack.current_t_idx < steps;
  const int wait = inside ? CurrentCrateTime() : 14400;
  const int position = g_stack.current_c_idx;
  const int type = position >= 0 && position < 9 ? kCrateTypes[position] : 0;
  if (engine::DeviceClock::Now() >= g_stack.start_time.AddSeconds(wait)) {
    g_stack.pending_crate = type;
    return true;
  }
  return false;
}

int CratesStack::PendingCrate() {
  LoadStackData();
  return g_stack.pending_crate;
}

void CratesStack::Reset() {
  g_stack = Stack{};
}
