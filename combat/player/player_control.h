#pragma once
// The player's soldier in a mission, as the mission controller sets it up and reads it: the mode
// flags, the character, the camera settings of the mission, the first cover point, the life and
// direct damage. The cover moves, camera, weapon and death come with the player's own code.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

class DataCharacter;
class SceneController;
class SpawnPlayerValues;
class dronPlayerController;

class PlayerControl : public engine::Behaviour {
 public:
  // The source of a hit on the player.
  enum class origenDamage : int {
    enemigo = 0,
    torreta = 1,
    granada = 2,
    dron = 3,
    mech = 4,
    spider = 5,
    mina = 6,
    destruible = 7,
    explosion = 8,
    zombie = 9,
  };

  engine::Ref<SceneController> myscenecontroller;
  int characterPlayerID = 0;
  const DataCharacter* mydatacharacter = nullptr;
  bool hasbazooka = false;
  bool hasfrancotirador = false;
  bool hasdrone = false;
  engine::Ref<dronPlayerController> dronplayercontrol;

  // Camera settings of the mission.
  float defaultOffsetPlayerX = 0;
  float defaultOffsetPlayerY = 0;
  float defaultOffsetPlayerZ = 0;
  float ZoomCam = 0;
  float FollowCamMultiplier = 1;
  float multiplierDesplzamientoMission = 1;

  engine::Ref<SpawnPlayerValues> myspawnplayer;  // the current cover point
  bool isMovingBetweenSpawns = false;            // a cover move (or the intro flight) is running
  float initial_life = 500;
  float actual_life = 500;

  // The first cover point of the mission.
  void SetInitialSpawn(SpawnPlayerValues* spawn);
  // Damage that reaches the player whatever the cover: life down, never below 0.
  void ApplyDirectDamage(float damage, engine::Vector3 direccionDamage,
                         engine::Vector3 puntoImpactoFinal, origenDamage _origenDamage);

  static void describe(engine::TypeBuilder<PlayerControl>& t);
};
