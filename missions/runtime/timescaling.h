#pragma once
// The mission scene's owner of the engine time scale during play: slow motion that lasts until
// it is stopped, and short scheduled scale changes that end by themselves. Both are timed in
// real seconds. The published factor and its inverse let the player, projectiles and waits keep
// their own pace while the world is slowed. The normal speed is Centinelas::TIMESCALE_GLOBAL.
//
// While the mission controller is paused no time scale is written (the pause menu holds the
// game at scale 0); the timers go on in real time.

#include "engine/core/behaviour.h"

class TIMESCALING : public engine::Behaviour {
 public:
  static constexpr float kChangeFixedStep = 0.005f;

  // The live instance of the scene: set when it starts; a newer one replaces it; cleared only
  // by the referenced instance.
  static inline TIMESCALING* _instance = nullptr;

  float TargetScale = 1;
  bool isSlowMotion = false;
  float factorSlowMotion = 1;
  float InvFactorSlowMotion = 1;
  bool TimeProgramado = false;
  float ActualScale = 0;

  // Slow motion at `TargetDelayScale` after `durationToStart` real seconds; it holds past its
  // duration until StopSlowMotion. Ignored while slow motion is on.
  void ActivateSlowMotion(float TargetDelayScale, float durationToStart, float durationTimeGet);
  void StopSlowMotion();
  // Scale `TargetDelayScale` from `durationToStart` to `durationToStart + durationTimeGet` real
  // seconds from now; ignored during slow motion or another scheduled change.
  void ChangeTimeOn(float TargetDelayScale, float durationToStart, float durationTimeGet);
  void ChangeTimeOn(float TargetDelayScale, float durationTimeGet);
  // Cancels a scheduled change and returns to normal speed; nothing during slow motion.
  void RestoreTime();
  // Resumes every frame until `time` real seconds have passed.
  static engine::Routine<> WaitForRealSeconds(float time);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<TIMESCALING>& t);

 private:
  void SetEngineScale(float scale) const;
  // Times a change to `TargetDelayScale` from now, with the finer fixed step; slow motion and
  // the short changes share it.
  void Schedule(float TargetDelayScale, float durationToStart, float durationTimeGet);

  float durationTime = 0;
  float TimeToStart = 0;
  float starttime = 0;
  float defaultFixedStep_ = 0.02f;
};
