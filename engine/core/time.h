#pragma once
// Time: the frame clock. Game time follows the time scale; unscaled and real time do not.
// Inside fixed steps deltaTime reads the fixed step and time the fixed time.

#include <cstdint>

namespace engine {

namespace detail {
struct ClockState {
  double time = 0;            // game time, accumulated in double
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtime = 0;
  double levelLoadTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
};
inline ClockState g_clock;
}  // namespace detail

class Time {
 public:
  static float deltaTime() {
    return detail::g_clock.inFixedStep ? detail::g_clock.fixedDeltaTime
                                       : detail::g_clock.deltaTime;
  }
  static float unscaledDeltaTime() { return detail::g_clock.unscaledDeltaTime; }
  static float time() {
    return static_cast<float>(detail::g_clock.inFixedStep ? detail::g_clock.fixedTime
                                                          : detail::g_clock.time);
  }
  static double timeAsDouble() { return detail::g_clock.time; }
  static float unscaledTime() { return static_cast<float>(detail::g_clock.unscaledTime); }
  static float fixedTime() { return static_cast<float>(detail::g_clock.fixedTime); }
  static float realtimeSinceStartup() { return static_cast<float>(detail::g_clock.realtime); }
  static double realtimeSinceStartupAsDouble() { return detail::g_clock.realtime; }
  static float timeSinceLevelLoad() {
    return static_cast<float>(detail::g_clock.time - detail::g_clock.levelLoadTime);
  }
  static int frameCount() { return static_cast<int>(detail::g_clock.frameCount); }
  static float timeScale() { return detail::g_clock.timeScale; }
  static void setTimeScale(float s) { detail::g_clock.timeScale = s < 0 ? 0 : s; }
  static float fixedDeltaTime() { return detail::g_clock.fixedDeltaTime; }
  // Applies from the next fixed step.
  static void setFixedDeltaTime(float s);
  static float maximumDeltaTime() { return detail::g_clock.maximumDeltaTime; }
  static void setMaximumDeltaTime(float s);
  static bool inFixedTimeStep() { return detail::g_clock.inFixedStep; }

  static void Reset() { detail::g_clock = detail::ClockState{}; }
};

}  // namespace engine
