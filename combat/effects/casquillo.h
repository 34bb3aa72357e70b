#pragma once
// The ejected shell casing of a shot. `Play` throws it along the world axes (not the weapon's):
// a little to the right, up and forward, with a random strength; it then falls with `gravity`
// and tumbles about its own axes by a new random amount every frame, and hangs in the air while
// the mission is paused. One second of game time after `Play` it ends: destroyed when
// `DestroyAutomatically`, else deactivated so that its owner can play it again.

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"

class casquillo : public engine::Behaviour {
 public:
  static constexpr float kLifetime = 1;  // seconds of game time from Play to the end

  engine::Vector3 fuerza;  // velocity in metres per second, set by Play
  float gravity = -9.8f;
  bool DestroyAutomatically = true;  // destroyed at the end, else deactivated for reuse
  bool PlayAutomatically = true;     // played when it starts

  bool isActive = false;  // flying

  // Starts the flight (the player's projectile calls it after the shell delay).
  void Play();

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<casquillo>& t);

 private:
  void End();
};
