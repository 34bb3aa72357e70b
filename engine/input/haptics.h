#pragma once
// Haptic feedback. A headless build has no motor, so every impulse is recorded in order; tests
// and the bot read them back. When the device has no haptics, calls do nothing.

#include <vector>

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

struct HapticPulse {
  enum class Kind { Impact, Success };
  Kind kind = Kind::Impact;
  HapticImpact strength = HapticImpact::Light;  // Impact only
  double realtime = 0;                          // Time::realtimeSinceStartup when played
  int frame = 0;                                // Time::frameCount when played
};

class Haptics {
 public:
  static void Impact(HapticImpact strength);
  static void Success();  // the "done" pattern

  static bool supported();                 // true unless a test says otherwise
  static void setSupported(bool on);
  static const std::vector<HapticPulse>& recorded();
  static void ClearRecorded();

  static void Reset();
};

}  // namespace engine
