#pragma once
// Idle motions of scene props on smooth noise: hovering (floating mines, the grenades a psychic
// boss keeps in the air), jitter around a point, and random jumps between positions. Each moves
// only its own transform (or one target transform) and touches no game state. Noise values run
// from 0 to 1; "approach by k" moves a value the fraction k of the remaining way each frame.
// Random draws come from the engine's seeded source.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

// Hovering on noise of game time, from the pose it has when it activates. A mine's smart object
// calls ActivateOn when it arms the mine; the mine's blast switches the component off.
class flyperlin : public engine::Behaviour {
 public:
  float activateTime = 1.6f;  // seconds from ActivateOn to the hover
  bool automaticActivate = false;
  engine::Vector3 FlyingNoiseWeights{0.02f, 1, 0.02f};
  bool enableflyRotation = false;
  engine::Vector3 FlyingNoiseWeightsRotation{0.02f, 1, 0.02f};
  float LerpSpeed = 0.03f;

  // Activates after activateTime seconds.
  void ActivateOn();
  // Takes the current local pose as the rest pose and starts hovering around it.
  void Activate();
  bool active() const { return active_; }
  const engine::Vector3& originalpos() const { return originalpos_; }

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<flyperlin>& t);

 private:
  bool active_ = false;
  engine::Vector3 originalpos_;
  engine::Vector3 originalrot_;  // local Euler angles
  engine::Vector3 rotation_;     // the current local Euler angles of the hover
};

// Hovering like flyperlin on `tr`, with the noise counted from the moment of activation so that
// every object starts its curve from the same point. The psychic boss switches it off when it
// throws or drops the grenade it carries. `delay` is kept for the scene objects that set it; the
// activation does not wait for it.
class PerlinFloatingObject : public engine::Behaviour {
 public:
  bool automaticActivate = false;
  engine::Vector3 FlyingNoiseWeights{0.02f, 1, 0.02f};
  bool enableflyRotation = false;
  engine::Vector3 FlyingNoiseWeightsRotation{0.02f, 1, 0.02f};
  float LerpSpeed = 0.03f;
  engine::Ref<engine::Transform> tr;  // the transform to move; its own when not set
  float delay = 1.6f;

  // At once while it has never been activated, else after as many seconds as the game time of
  // its last activation.
  void ActivateOn();
  void Activate();
  bool active() const { return active_; }
  float activateTime() const { return activateTime_; }

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<PerlinFloatingObject>& t);

 private:
  engine::Transform* Moved();

  bool active_ = false;
  float activateTime_ = 0;  // game time of the activation
  engine::Vector3 originalpos_;
  engine::Vector3 originalrot_;
  engine::Vector3 rotation_;
};

// Jitter around the parent's origin: each frame a fresh random offset within RandomMargin,
// scaled by noise of game time. By default the object removes itself after TimeToHide seconds;
// with isEnableOnTime the component switches itself off then instead.
class PerlinOffset : public engine::Behaviour {
 public:
  float Frecuency = 1;
  engine::Vector3 RandomMargin{1, 1, 1};
  bool isHideOnTime = true;
  bool isEnableOnTime = false;
  float TimeToHide = 2;

  void Start() override;
  void Update() override;
  void HideOnTime();
  void DisableOnTime();

  static void describe(engine::TypeBuilder<PerlinOffset>& t);
};

// Jitter as PerlinOffset, around the local position it starts at.
class PerlinRandOffset : public engine::Behaviour {
 public:
  float Frecuency = 1;
  engine::Vector3 RandomMargin{1, 1, 1};

  void Start() override;
  void Update() override;
  const engine::Vector3& Localpos() const { return localpos_; }

  static void describe(engine::TypeBuilder<PerlinRandOffset>& t);

 private:
  engine::Vector3 localpos_;
};

// While enabled, puts Target at a random point of the box `range` around the component's own
// starting local position every updateTime + up to maxRandomTime seconds (game time). Disabling
// it puts its own transform back.
class RandomRangePos : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> Target;  // its own transform when not set
  float updateTime = 1;
  float maxRandomTime = 1.5f;
  engine::Vector3 range;
  const engine::Vector3& startPosition() const { return startPosition_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void describe(engine::TypeBuilder<RandomRangePos>& t);

 private:
  engine::Routine<> Loop();

  engine::Vector3 startPosition_;
  engine::RoutineHandle loop_;
};
