#pragma once
// A player cover point under "SpawnsPlayer". A cover point with a carrier (`ObjetoPadre`) rides
// it: the mission build parents it and records the initial positions.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class SpawnPlayerValues : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> ObjetoPadre;  // the carrier, may be empty
  engine::Vector3 initialPosSpawn;
  engine::Vector3 initialPosObjetoPadre;

  // Parents the cover point to its carrier, keeping its world pose (nothing without one).
  void Emparentar();
  // Records the cover point's world position and, with a carrier, the carrier's.
  void CalculaPosPadreInitial();

  static void describe(engine::TypeBuilder<SpawnPlayerValues>& t);
};
