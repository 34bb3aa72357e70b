#pragma once
// The trail of the player's sniper shots, and of sniper lines that start by themselves: it flies
// along its facing at `speed` for `DistanceToTarget` metres and stops where it is. It moves from
// its first frame, does not wait for a paused mission and does nothing on arrival: no hole, no
// damage, no removal (it goes with its owner). With `IgnoreTimeScale` it keeps real-time pace in
// slow motion.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class ParticleSystem;
}

class bulletTrailFrancotirador : public engine::Behaviour {
 public:
  // --- template ---
  float speed = 200;                                // metres per second
  engine::Ref<engine::ParticleSystem> myparticles;  // played at launch, may be empty
  bool PlayOnStart = true;                          // launched along its facing when it starts
  float DistanceToTarget = 10000;  // metres still to fly; the launch toward a point sets it
  bool IgnoreTimeScale = false;    // real-time pace during slow motion

  // --- run time ---
  bool isActivo = false;  // flying
  bool particlesStarted = false;

  // Launches along the current facing for DistanceToTarget metres. The shot's damage, piercing
  // and explosive flags are the shot's; the flight does not depend on them.
  void ActivarBala(float DamageTotal, bool isperforante, bool explosiva);
  // Turns to face the target and launches for the distance to it.
  void ActivarBala(float DamageTotal, bool isperforante, bool explosiva,
                   const engine::Vector3& target);

  void Start() override;
  void Update() override;

  static void describe(engine::TypeBuilder<bulletTrailFrancotirador>& t);
};
