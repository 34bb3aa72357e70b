/*
 * Runs at most one timed change of the engine's time scale. Schedule records a target and a window
 * in real seconds; each frame Update compares the clock with that window, writes the target once
 * its start has passed and calls RestoreTime at its end. Slow motion uses the same window, but
 * RestoreTime returns early while isSlowMotion is set, so reaching the end does not stop it and
 * StopSlowMotion has to. Scale writes other than the one in OnDestroy go through SetEngineScale,
 * which drops them during a pause.
 */
#include "missions/runtime/timescaling.h"

#include "core/centinelas.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

namespace {
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { TIMESCALING::_instance = nullptr; });
  return true;
}();

float Now() {
  return engine::Time::realtimeSinceStartup();
}
}  // namespace

// RestoreTime and StopSlowMotion put this step back, so it has to be read before Schedule replaces
// it.
void TIMESCALING::Awake() {
  defaultFixedStep_ = engine::Time::fixedDeltaTime();
}

void TIMESCALING::Start() {
  _instance = this;
}

void TIMESCALING::OnDestroy() {
  if (_instance == this) _instance = nullptr;
  Centinelas::TIMESCALE_GLOBAL = 1.0f;
  engine::Time::setTimeScale(1.0f);
}

void TIMESCALING::SetEngineScale(float scale) const {
  SceneController* controller = SceneController::_instance;
  if (controller && controller->isPaused) return;
  engine::Time::setTimeScale(scale);
}

void TIMESCALING::ActivateSlowMotion(float TargetDelayScale, float durationToStart,
                                     float durationTimeGet) {
  if (isSlowMotion) return;
  isSlowMotion = true;
  factorSlowMotion = TargetDelayScale;
  // A scale of 0.2 gives a factor of 5; the scale must not be 0, as this divides by it.
  InvFactorSlowMotion = 1.0f / TargetDelayScale;
  Schedule(TargetDelayScale, durationToStart, durationTimeGet);
}

void TIMESCALING::StopSlowMotion() {
  if (!isSlowMotion) return;
  TimeProgramado = false;
  isSlowMotion = false;
  TargetScale = factorSlowMotion = InvFactorSlowMotion = 1.0f;
  SetEngineScale(Centinelas::TIMESCALE_GLOBAL);
  engine::Time::setFixedDeltaTime(defaultFixedStep_);
}

void TIMESCALING::ChangeTimeOn(float TargetDelayScale, float durationToStart,
                               float durationTimeGet) {
  if (isSlowMotion || TimeProgramado) return;
  Schedule(TargetDelayScale, durationToStart, durationTimeGet);
}

void TIMESCALING::Schedule(float TargetDelayScale, float durationToStart, float durationTimeGet) {
  TargetScale = TargetDelayScale;
  starttime = Now();
  durationTime = durationToStart + durationTimeGet;
  TimeToStart = durationToStart;
  TimeProgramado = true;
  engine::Time::setFixedDeltaTime(kChangeFixedStep);
}

void TIMESCALING::ChangeTimeOn(float TargetDelayScale, float durationTimeGet) {
  ChangeTimeOn(TargetDelayScale, 0.0f, durationTimeGet);
}

void TIMESCALING::RestoreTime() {
  if (isSlowMotion) return;
  TimeProgramado = false;
  TargetScale = factorSlowMotion = InvFactorSlowMotion = 1.0f;
  SetEngineScale(Centinelas::TIMESCALE_GLOBAL);
  engine::Time::setFixedDeltaTime(defaultFixedStep_);
}

void TIMESCALING::Update() {
  // Read before the write below, so it shows what other writers left since the last frame.
  ActualScale = engine::Time::timeScale();
  if (!TimeProgramado) return;
  const float now = Now();
  // Repeated every frame, so another writer's scale lasts only until the next Update. With a start
  // of 0.1 and a duration of 1.5, the target is written from 0.1 s and the change ends at 1.6 s.
  if (now >= starttime + TimeToStart) SetEngineScale(TargetScale);
  if (now >= starttime + durationTime) RestoreTime();
}

// A time of zero or less ends the routine without waiting a frame.
engine::Routine<> TIMESCALING::WaitForRealSeconds(float time) {
  const float start = Now();
  while (Now() < start + time) co_await engine::NextFrame();
}

void TIMESCALING::describe(engine::TypeBuilder<TIMESCALING>& /*t*/) {}

ENGINE_TYPE(TIMESCALING);
