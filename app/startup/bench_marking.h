#pragma once
// BenchMarking: the first-run benchmark, the component of the scene "BenchMark" that a fresh
// install passes through on its way to the first mission. After a 2 s wait it samples the frame
// rate for 6 s of real time (samples of at least 0.1 s), turns the average into the graphics
// level (0 at 60 fps or more, 1 at 20 or more, else 2: "LevelGraphics" and the benchmark score),
// warns a device below 30 fps with the application manager's error dialog and 2 s more, then
// loads the scene of the mission the start-up selected. Its label shows the stage 0 to 5.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class BenchMarking : public engine::Behaviour {
 public:
  static constexpr const char* kScene = "BenchMark";

  bool isActive = true;
  engine::Ref<engine::Text> loading_text;
  float updateInterval = 0.1f;
  double initialTestInterval = 0;
  double lastInterval = 0;
  int frames = 0;
  float fps = 0;
  float acumulated_fps = 0;
  int counter_acumulated = 0;
  float initial_time_start = 2;
  float duration_test = 6;

  // The graphics level of an average frame rate.
  static int LevelOf(float averageFps);

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<BenchMarking>& t);

 private:
  void Finish(float average);
  engine::Routine<> SlowDeviceNotice();
  static void LoadMission();
};
