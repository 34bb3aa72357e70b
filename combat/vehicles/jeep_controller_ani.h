#pragma once
// An enemy vehicle (a jeep, a boat or a helicopter) that carries soldiers along a path under
// "JeepPaths/". The soldiers' builder makes one per path name of the mission document and copies
// the first record's vehicle values; the mission cleans it away with the soldiers. Riding, the
// riders and the destruction come with the vehicles' own work.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}
class DestructionSimple;
class EnemyController;

class JeepControllerAni : public engine::Behaviour {
 public:
  // Set by the builder from the record.
  std::string jeepPath;   // the path object under "JeepPaths/"
  float TimeCarPath = 3;  // seconds for the whole curve
  float TimeCarLag = 0;   // delay between activation and the start of the ride
  float TimeOffsetStart = 0;
  bool isWayLoop = false;
  bool isSincronizedToPlayer = false;     // start in step with the player's vehicle
  bool isSincronizedToPlayerPos = false;  // start next to the player and keep pace
  float isSincronizedToPlayerPos_offset = 0;
  bool isSincronizedToPlayerPos_instanciadesdeatras = false;  // start a little behind
  float boosterTime = 4.5f;
  bool JeepDestroyOnDieOnlyPassengers = false;
  bool JeepDesparentarEnemyOnDie = false;  // a rider that is killed leaves the vehicle at once
  bool JeepExplodeOnDieEnemies = true;
  bool hasTargetMark = false;
  bool JeepStopOnDieDriver = false;
  std::string JeepPrevioConvoy;  // scene name of the vehicle ahead in a convoy

  // Template: the damageable parts.
  std::vector<engine::Ref<DestructionSimple>> mydestructionContainers;
  // Template: the object riders are placed under and its seats (0 the driver's, 1 to 10).
  engine::Ref<engine::Transform> JeepRoot;
  std::vector<engine::Ref<engine::Transform>> posiciones_jeep;
  // Template: where the driver stands when it gets off.
  engine::Ref<engine::Transform> posicion_bajada_conductor;
  // The riders, who seat themselves when they are activated.
  engine::Ref<EnemyController> conductor;
  std::vector<engine::Ref<EnemyController>> pasajeros;
  // Started by its driver, once.
  bool isActivo = false;
  void Activar() { isActivo = true; }

  // The vehicle moved in its last frame.
  bool isInMovimiento = false;
  bool IsMoving() const { return isInMovimiento; }

  // Multiplies the full and the current health of every damageable part by the factor.
  void UpdateInitialDamage(float MultiplierTargetDamage);

  static void describe(engine::TypeBuilder<JeepControllerAni>& t);
};
