/*
 * Works out whether a system is alive and how many particles it holds from a few stored times. A
 * module advances the enabled systems, and Advance moves each system's own clock. Play, Stop,
 * Clear and Emit store moments on that clock, which IsAlive and particleCount compare with the
 * present. A stored time of -1e9 lies so far back that nothing counts as left from it.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"

namespace engine {

namespace {

class ParticleModule : public RuntimeModule {
 public:
  void Animate(float dt) override {
    iterating_ = true;
    // Indexing survives a push_back during the pass, and Remove only nulls a slot meanwhile, so no
    // system is skipped; the nulls are erased afterwards.
    for (size_t i = 0; i < systems_.size(); ++i)
      if (ParticleSystem* p = systems_[i])
        p->Advance(p->useUnscaledTime ? Time::unscaledDeltaTime() : dt);
    iterating_ = false;
    std::erase(systems_, nullptr);
  }
  void Add(ParticleSystem* p) {
    if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
  }
  void Remove(ParticleSystem* p) {
    auto it = std::find(systems_.begin(), systems_.end(), p);
    if (it == systems_.end()) return;
    if (iterating_) *it = nullptr;
    else systems_.erase(it);
  }

 private:
  std::vector<ParticleSystem*> systems_;
  bool iterating_ = false;
};

const bool kParticleModule = Runtime::RegisterModule(
    typeid(ParticleModule), 210, [] { return std::make_unique<ParticleModule>(); });

ParticleModule* Module() { return Runtime::GetModule<ParticleModule>(); }

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() {
  if (ParticleModule* m = Module()) m->Remove(this);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (p.paused_) {
      // Resuming keeps the old times: the clock stands still during a pause, so nothing has aged.
      p.paused_ = false;
      return;
    }
    if (p.playing_) return;
    p.playing_ = true;
    p.delayLeft_ = p.startDelay;
    p.time_ = 0;
    p.playStartedAt_ = p.clock_ + std::max(0.0f, p.startDelay);
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& p) {
    if (p.playing_ && p.delayLeft_ <= 0) p.emittedUntil_ = p.clock_;
    p.playing_ = false;
    p.paused_ = false;
    p.delayLeft_ = 0;
    p.time_ = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
      p.emittedUntil_ = -1e9;
      p.burst_ = 0;
      p.burstUntil_ = -1e9;
    }
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (p.playing_) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    p.emittedUntil_ = -1e9;
    p.burst_ = 0;
    p.burstUntil_ = -1e9;
    if (p.playing_) p.playStartedAt_ = p.clock_;
  });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  // An expired burst is dropped before adding. Live ones merge and share the newest end: 30 at
  // clock 0 and 20 at clock 3 with lifetime 5 count as 50 until clock 8.
  if (clock_ >= burstUntil_) burst_ = 0;
  burst_ = std::min(maxParticles, burst_ + count);
  burstUntil_ = clock_ + startLifetime;
  emittedUntil_ = std::max(emittedUntil_, clock_);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  auto alive = [](const ParticleSystem& p) {
    return p.playing_ || p.clock_ < p.emittedUntil_ + p.startLifetime || p.clock_ < p.burstUntil_;
  };
  if (!withChildren) return alive(*this);
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (alive(*p)) return true;
  return false;
}

int ParticleSystem::particleCount() const {
  double lifetime = std::max(0.0f, startLifetime);
  double end = isEmitting() ? clock_ : emittedUntil_;
  // The window is the last lifetime, cut at the start of play. With rate 10 and lifetime 5,
  // emission from 0 to 5 seen at clock 8 leaves the span 3 to 5, so 20 particles.
  double start = std::max(playStartedAt_, clock_ - lifetime);
  double span = std::max(0.0, end - start);
  int fromRate = static_cast<int>(std::floor(span * emissionRate));
  int fromBursts = clock_ < burstUntil_ ? burst_ : 0;
  return std::min(maxParticles, fromRate + fromBursts);
}

void ParticleSystem::Advance(float dt) {
  if (paused_) return;
  double step = static_cast<double>(dt) * simulationSpeed;
  // The clock also runs when the system is not playing, so that particles left after Stop can run
  // out.
  clock_ += step;
  if (!playing_) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= static_cast<float>(step);
    if (delayLeft_ > 0) return;
    // What the step has beyond the delay goes to play time: 0.1 left and a step of 0.25 give 0.15.
    step = -delayLeft_;
    delayLeft_ = 0;
  }
  time_ += static_cast<float>(step);
  emittedUntil_ = clock_;
  if (time_ >= duration) {
    // With duration 5, a time of 5.15 wraps to 0.15. The duration check avoids fmod by zero, so a
    // looping system of no length ends like a one-shot.
    if (loop && duration > 0) {
      time_ = std::fmod(time_, duration);
    } else {
      // The emission ended at the duration, part-way through this step.
      emittedUntil_ = clock_ - (time_ - duration);
      playing_ = false;
      time_ = duration;
    }
  }
}

void ParticleSystem::OnEnable() {
  if (ParticleModule* m = Module()) m->Add(this);
  if (playOnAwake) Play(true);
}

// The play state is kept, but the clock stops without the module, so enabling the system again
// continues from there.
void ParticleSystem::OnDisable() {
  if (ParticleModule* m = Module()) m->Remove(this);
}

// The methods registered are the wrappers without parameters, since a member pointer carries no
// default arguments.
void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startDelay", &ParticleSystem::startDelay)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .method("Play", &ParticleSystem::PlayAll)
      .method("Stop", &ParticleSystem::StopAll)
      .method("Clear", &ParticleSystem::ClearAll);
}
ENGINE_TYPE(ParticleSystem);

}  // namespace engine
