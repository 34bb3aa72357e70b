#pragma once
// A small self-contained controller for a soldier that runs between cover points on its own: a
// short scripted sequence (run, raise the weapon, jump an obstacle, walk to a waypoint), runs to
// the Front, Left or Right neighbour of its cover point, feet kept on the ground by a downward
// ray, a slide into cover at the end of a long run, a muzzle flash, and the weapon raised through
// the animator and two solvers (aim and look-at). Nothing in the game creates it: it runs where a
// scene object carries it, driven by its own callbacks, the calls it schedules on itself by name
// and whatever the scene wires to its operations. It shares no state with the mission's player.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class AimIK;
class LookAtIK;
class SpawnPlayerValues;

class CentinelaControl : public engine::Behaviour {
 public:
  engine::Ref<AimIK> aimIK;
  engine::Ref<LookAtIK> lookAtIK;
  float posY = 0;  // ground height under the character
  engine::Ref<engine::Transform> actualtarget;
  std::vector<engine::Ref<engine::Transform>> waypoints;  // entry 2 ends the scripted sequence
  float actualspeed = 0;
  float multiplier_speed_transform = 1;
  float rapidezYaxis = 1;
  float sqrDistmax = 10;
  engine::LayerMask onlyRaycast;
  engine::Ref<engine::Transform> weapon_spawn;  // not read
  engine::Ref<engine::GameObject> weapon_object_primaria;
  engine::Ref<engine::GameObject> weapon_object_secundaria;
  engine::Ref<SpawnPlayerValues> ActualSpawnPlayer;
  engine::Ref<engine::Transform> muzzle_spawn;
  engine::Vector3 muzzle_pos;
  bool iscover = false;           // the animator is in its idle (cover) state
  int coverID = 0;                // not read
  bool isInverseLooking = false;  // not read
  engine::Ref<engine::Transform> targetLooking;
  engine::Ref<engine::GameObject> muzzleflash;
  bool muzzle_activo = false;
  bool admite_sliding = false;
  bool is_sliding = false;

  // The base-layer states it watches, by full path.
  static int idleState();
  static int runningState();
  static int emergingRightState();
  static int disparaLevantaState();
  static int recargaState();

  void Start() override;
  void Update() override;

  void rayYaxis();
  void paso1();
  void paso2();
  void paso3();
  void paso4();
  void disparar();
  void avanzaPosicion();
  void avanzaPosicion2();
  void avanzaPosicionLeft();
  void avanzaPosicionLeft2();
  void avanzaPosicionRight();
  void avanzaPosicionRight2();
  void OrientarAlDisparar(engine::Vector3 anguloTarget);
  void activa_muzzleflash();
  void cancel_muzzleflash();
  void levantarse();
  void end_levantarse();
  void end_disparar();
  void accion_recarga();
  void getWeapon(bool isPrimary);

  static void describe(engine::TypeBuilder<CentinelaControl>& t);

 private:
  void SetSpeed(float speed);
  void SolversOff();
  engine::Ref<engine::Animator> anim_;
};
