#pragma once
// Small decorative moves of level objects, configured on their objects: a sine bob, a tremble,
// a slow sway, following another object (rain over the camera, a kept offset) and facing a
// camera. Each acts on its own object (or the one it names) and is called by no other code.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

// Bobs about its start position: base + sin(game time x frecuency) x offset, with a small jitter
// (a random point within 0.025 m).
class OffsetPositionSin : public engine::Behaviour {
 public:
  engine::Vector3 offset{0, 0, 0};
  float frecuency = 0;  // radians per second

  // --- run time ---
  engine::Vector3 basePosition{0, 0, 0};  // local

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<OffsetPositionSin>& t);
};

// Trembles `target` late in every frame about the local pose it had at start: within 0.02 m and
// a tenth of a degree.
class vibrateObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // the component's own object when empty

  // --- run time ---
  engine::Vector3 basePosition{0, 0, 0};
  engine::Quaternion baseRotation;

  void Start() override;
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<vibrateObject>& t);
};

// Sways about its start position in world X and Z by sines of the level time, each axis at its
// own rate drawn from 0.75 to 1.5 when it starts, so two copies sway out of step.
class wintermove : public engine::Behaviour {
 public:
  // --- run time ---
  engine::Vector3 basePosition{0, 0, 0};  // world
  engine::Vector3 sesgo{5, 0, 5};         // the sway's reach on each axis
  float multiplicadorX = 1;
  float multiplicadorY = 1;

  void Start() override;
  void Update() override;
};

// Keeps over `objToFollow` (its x and z, its own height) turned with the object's heading only.
class rainfollow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> objToFollow;

  void Update() override;

  static void describe(engine::TypeBuilder<rainfollow>& t);
};

// Keeps the world offset it had from `objToFollow` when it started; its rotation is its own.
class followToObj : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> objToFollow;

  // --- run time ---
  engine::Vector3 initial_diference_pos{0, 0, 0};  // followed position - own position

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<followToObj>& t);
};

// Faces `cam` late in every frame.
class LookAt : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> cam;

  void LateUpdate() override;

  static void describe(engine::TypeBuilder<LookAt>& t);
};
