/*
 * Appends each requested impulse to one process-wide list, stamped with the clock and frame count
 * at the moment of the call, and hands that list back by reference. While support is switched off,
 * nothing is appended.
 */
#include "engine/input/haptics.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct State {
  bool supported = true;
  std::vector<HapticPulse> pulses;
};

State& S() {
  static State state;
  return state;
}

void Record(HapticPulse::Kind kind, HapticImpact strength) {
  if (!S().supported) return;
  S().pulses.push_back(HapticPulse{kind, strength, Time::realtimeSinceStartupAsDouble(),
                                   Time::frameCount()});
}

// Hooks Reset into the Runtime during static initialisation; it assigns a fresh State, which
// empties the list and turns support back on.
const bool kResetRegistered = (Runtime::AddResetHook(&Haptics::Reset), true);

}  // namespace

void Haptics::Impact(HapticImpact strength) { Record(HapticPulse::Kind::Impact, strength); }
void Haptics::Success() { Record(HapticPulse::Kind::Success, HapticImpact::Light); }
bool Haptics::supported() { return S().supported; }
void Haptics::setSupported(bool on) { S().supported = on; }
const std::vector<HapticPulse>& Haptics::recorded() { return S().pulses; }
void Haptics::ClearRecorded() { S().pulses.clear(); }
void Haptics::Reset() { S() = State{}; }

}  // namespace engine
