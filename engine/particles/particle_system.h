#pragma once
// ParticleSystem: no particles are simulated; the system is a small timed state machine on scaled
// time. Playing: from Play until the duration ends (never for a looping system) or Stop. Alive:
// playing, or within one start lifetime of the last emission. Play, Stop and Clear reach the
// systems of child objects too unless asked otherwise.

#include "engine/core/behaviour.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Behaviour {
 public:
  // --- authored ---
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  int maxParticles = 1000;
  float emissionRate = 10;  // particles per second while emitting
  float simulationSpeed = 1;
  bool useUnscaledTime = false;

  ParticleSystem();
  ~ParticleSystem() override;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits n particles now (also when stopped); they live one start lifetime.
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && delayLeft_ <= 0; }
  bool IsAlive(bool withChildren = true) const;
  // Seconds since the current play cycle began (after the start delay), wrapped for loops.
  float time() const { return time_; }
  // A count estimate: emission rate over the last lifetime plus what Emit added, capped.
  int particleCount() const;

  // Scaled-time step; the particle module calls it.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<ParticleSystem>& t);

 private:
  void PlayAll() { Play(true); }
  void StopAll() { Stop(true); }
  void ClearAll() { Clear(true); }
  template <class F>
  void ForTree(bool withChildren, F&& fn);

  bool playing_ = false;
  bool paused_ = false;
  float delayLeft_ = 0;
  float time_ = 0;
  double clock_ = 0;            // this system's own clock, seconds
  double emittedUntil_ = -1e9;  // the clock at the end of the last emission
  double playStartedAt_ = 0;    // the clock when emission began
  int burst_ = 0;               // particles from Emit still alive
  double burstUntil_ = -1e9;
};

}  // namespace engine
