#pragma once
// What a grenade-like object does when it goes off. A GrenadeController carries at most one
// Explosion behaviour (a grenade blast, a mine, a camera-shake blast) and calls it when it is
// taken, armed and set off.

#include "engine/math/layer_mask.h"

namespace engine {
struct Vector3;
}
class GrenadeController;

enum class ExplosionType : int {
  GRENADE = 0,
  MINE = 1,
  SHAKE_CAMERA = 2,
  ENEMY_EXPLOSION = 3,  // reported by no behaviour so far
};

class Explosion {
 public:
  virtual ~Explosion() = default;

  // The layers the blast hits, its kind, radius and damage.
  virtual engine::LayerMask LayerHit() const = 0;
  virtual ExplosionType Type() const = 0;
  virtual float ExplosionRadius() const = 0;
  virtual float ExplosionDamage() const = 0;
  // The grenade controller that carries this behaviour.
  virtual GrenadeController* Controller() const = 0;

  // Once, when the controller takes the behaviour.
  virtual void OnInit() = 0;
  // When the controller is armed or only shown.
  virtual void OnActive() = 0;
  // When the controller goes off at `position`; explodedByPlayer when the player's shot set it off.
  virtual void OnExplode(const engine::Vector3& position, bool explodedByPlayer) = 0;
};
